/*
 * Carries the saved record between the settings file and the calculator inputs through two tables.
 * kSavedKeys ties each LastValues key to a SavedValues field and a ComparisonInputs member,
 * decimal or whole-number; kAllCostsKeys ties each AllCosts key to an AllCostsInputs member.
 * InputsOf, RecordInputs and DefaultSavedValues copy through the first table. LoadSavedValues
 * reads key by key and collects the decimals that do not convert; SaveValuesAtExit writes in table
 * order.
 */
#include "settings/SavedValues.h"

#include <QDir>
#include <QLocale>
#include <QStringList>

#include "settings/IniFile.h"
#include "settings/NumberText.h"

namespace tenvara {

namespace {

const QString kLastValues = QStringLiteral("LastValues");
const QString kGeneralValues = QStringLiteral("GeneralValues");
const QString kAllCostsSection = QStringLiteral("AllCosts");

}  // namespace

using In = ComparisonInputs;
using Saved = SavedValues;

// The loops branch on decimal alone, so a row pairs decimal with input or whole with count, as
// each row here does.
const std::array<SavedKey, 9> kSavedKeys = {{
    {"CurrentRent", &Saved::CurrentRent, nullptr, &In::CurrentRent, nullptr},
    {"AnnualRentIncrease", &Saved::AnnualRentIncrease, nullptr, &In::AnnualRentIncrease, nullptr},
    {"PurchasePrice", &Saved::PurchasePrice, nullptr, &In::PurchasePrice, nullptr},
    {"DownPaymentPercentage", &Saved::DownPaymentPercentage, nullptr, &In::DownPaymentPercentage,
     nullptr},
    {"TermInYears", nullptr, &Saved::TermInYears, nullptr, &In::TermInYears},
    {"InterestRate", &Saved::InterestRate, nullptr, &In::InterestRate, nullptr},
    {"YearsUntilSell", nullptr, &Saved::YearsUntilSell, nullptr, &In::YearsUntilSell},
    {"HomeAppreciationPercentage", &Saved::HomeAppreciationPercentage, nullptr,
     &In::HomeAppreciationPercentage, nullptr},
    {"PropertyTaxRate", &Saved::PropertyTaxRate, nullptr, &In::PropertyTaxRate, nullptr},
}};

const std::array<AllCostsKey, 4> kAllCostsKeys = {{
    {"ClosingCostsPercentage", &AllCostsInputs::ClosingCostsPercentage},
    {"SellingCostsPercentage", &AllCostsInputs::SellingCostsPercentage},
    {"UpkeepPercentage", &AllCostsInputs::UpkeepPercentage},
    {"InvestmentReturnPercentage", &AllCostsInputs::InvestmentReturnPercentage},
}};

// A member that no row carries throws Exception.
const SavedKey& savedKeyOf(double ComparisonInputs::*input) {
    for (const SavedKey& key : kSavedKeys)
        if (key.input == input) return key;
    throw Exception("no settings key carries this input");
}

ComparisonInputs InputsOf(const SavedValues& values) {
    // Starting from DefaultInputs keeps members outside the table, such as the tax bracket, at
    // their defaults.
    ComparisonInputs inputs = DefaultInputs();
    for (const SavedKey& key : kSavedKeys) {
        if (key.decimal)
            inputs.*key.input = values.*key.decimal;
        else
            inputs.*key.count = values.*key.whole;
    }
    return inputs;
}

void RecordInputs(const ComparisonInputs& inputs, SavedValues& values) {
    for (const SavedKey& key : kSavedKeys) {
        if (key.decimal)
            values.*key.decimal = inputs.*key.input;
        else
            values.*key.whole = inputs.*key.count;
    }
}

SavedValues DefaultSavedValues() {
    const ComparisonInputs defaults = DefaultInputs();
    SavedValues values;
    RecordInputs(defaults, values);
    // The bracket stays text; QString::number writes it with '.', whatever the locale.
    values.IncomeTaxRate = QString::number(defaults.IncomeTaxRate);
    values.Run = false;
    values.AllCosts = {};
    return values;
}

QString problemsMessage(const std::vector<KeyProblem>& problems) {
    // A lone LastValues problem shows just "'2.5x' is not a valid floating point value"; two, or
    // one AllCosts problem, give lines such as "CurrentRent: '2.5x' is not a valid floating point
    // value.".
    if (problems.size() == 1 && !problems.front().named) return problems.front().message;
    QStringList lines;
    for (const KeyProblem& problem : problems)
        lines << problem.key + QStringLiteral(": ") + problem.message + u'.';
    return lines.join(u'\n');
}

// The base is built before the member, so problemsMessage reads problems before it is moved.
ESavedValuesError::ESavedValuesError(std::vector<KeyProblem> problems)
    : EConvertError(problemsMessage(problems).toStdString()), problems_(std::move(problems)) {}

QString settingsFilePath(const QString& programFolder) {
    return QDir(programFolder).filePath(QString::fromLatin1(kSettingsFileName));
}

void LoadSavedValues(const QString& programFolder, SavedValues& values) {
    const IniFile ini(settingsFilePath(programFolder));
    const QLocale locale;

    // The defaults are values: a default text written with '.' would not convert where the
    // decimal separator is ','. A key that does not convert costs only its own value.
    const SavedValues defaults = DefaultSavedValues();
    std::vector<KeyProblem> problems;
    for (const SavedKey& saved : kSavedKeys) {
        const QString key = QString::fromLatin1(saved.key);
        // A whole-number key never reports a problem: missing or not converting, it takes its
        // default.
        if (saved.whole) {
            values.*saved.whole = wholeNumberFromText(ini.readString(kLastValues, key, QString()),
                                                      defaults.*saved.whole);
            continue;
        }
        // Set first, so a missing key and one that does not convert both leave the default.
        values.*saved.decimal = defaults.*saved.decimal;
        const std::optional<QString> text = ini.value(kLastValues, key);
        if (!text) continue;
        // "7,5" and "7.5" read alike, so a file saved under another locale still loads.
        if (const std::optional<double> value = parseStoredDecimal(*text, locale))
            values.*saved.decimal = *value;
        else
            problems.push_back({key, invalidDecimalMessage(*text)});
    }
    values.IncomeTaxRate =
        ini.readString(kLastValues, QStringLiteral("IncomeTaxRate"), defaults.IncomeTaxRate);
    values.Run =
        flagFromText(ini.readString(kGeneralValues, QStringLiteral("Run"), QString()), false);
    for (const AllCostsKey& cost : kAllCostsKeys) {
        const QString key = QString::fromLatin1(cost.key);
        values.AllCosts.*cost.value = 0;
        const std::optional<QString> text = ini.value(kAllCostsSection, key);
        if (!text) continue;
        if (const std::optional<double> value = parseStoredDecimal(*text, locale))
            values.AllCosts.*cost.value = *value;
        else
            problems.push_back({key, invalidDecimalMessage(*text), true});
    }
    // Thrown last, so a caller that catches it still has every field filled.
    if (!problems.empty()) throw ESavedValuesError(std::move(problems));
}

void SaveValuesAtExit(const QString& programFolder, const SavedValues& values,
                      const QString& taxBracketText) {
    IniFile ini(settingsFilePath(programFolder));
    const QLocale locale;

    // Decimals use the current locale's separator, which LoadSavedValues reads back under any
    // locale.
    for (const SavedKey& saved : kSavedKeys) {
        ini.writeString(kLastValues, QString::fromLatin1(saved.key),
                        saved.decimal ? formatDecimal(values.*saved.decimal, locale)
                                      : formatWholeNumber(values.*saved.whole));
    }
    // The bracket comes from taxBracketText, not values.IncomeTaxRate.
    ini.writeString(kLastValues, QStringLiteral("IncomeTaxRate"), taxBracketText);
    // Each write above was flushed to disk and renamed into place before the next one began.
    ini.writeString(kGeneralValues, QStringLiteral("Run"), formatFlag(values.Run));
    for (const AllCostsKey& cost : kAllCostsKeys) {
        ini.writeString(kAllCostsSection, QString::fromLatin1(cost.key),
                        formatDecimal(values.AllCosts.*cost.value, locale));
    }
}

}  // namespace tenvara
