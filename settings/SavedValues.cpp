#include "SavedValues.h"

#include "IniFile.h"
#include "NumberText.h"

#include <QDir>
#include <QLocale>
#include <QStringList>

namespace tenvara {

namespace {

const QString lastValues = QStringLiteral("LastValues");
const QString generalValues = QStringLiteral("GeneralValues");

}  // namespace

QString problemsMessage(const std::vector<KeyProblem>& problems) {
    if (problems.size() == 1) return problems.front().message;
    QStringList lines;
    for (const KeyProblem& problem : problems) lines << problem.key + QStringLiteral(": ") + problem.message + u'.';
    return lines.join(u'\n');
}

ESavedValuesError::ESavedValuesError(std::vector<KeyProblem> problems)
    : EConvertError(problemsMessage(problems).toStdString()), problems_(std::move(problems)) {}

QString settingsFilePath(const QString& programFolder) {
    return QDir(programFolder).filePath(QString::fromLatin1(settingsFileName));
}

void LoadSavedValues(const QString& programFolder, SavedValues& values) {
    const IniFile ini(settingsFilePath(programFolder));
    const QLocale locale;

    // The defaults are values: a default text written with '.' would not convert where the
    // decimal separator is ','. A key that does not convert costs only its own value.
    std::vector<KeyProblem> problems;
    const auto decimal = [&](const QString& key, double fallback) {
        const std::optional<QString> text = ini.value(lastValues, key);
        if (!text) return fallback;
        if (const std::optional<double> value = parseStoredDecimal(*text, locale)) return *value;
        problems.push_back({key, invalidDecimalMessage(*text)});
        return fallback;
    };
    const auto whole = [&](const QString& key, qint32 fallback) {
        return wholeNumberFromText(ini.readString(lastValues, key, QString()), fallback);
    };

    values.CurrentRent = decimal(QStringLiteral("CurrentRent"), 750.0);
    values.AnnualRentIncrease = decimal(QStringLiteral("AnnualRentIncrease"), 2.0);
    values.PurchasePrice = decimal(QStringLiteral("PurchasePrice"), 150000.0);
    values.DownPaymentPercentage = decimal(QStringLiteral("DownPaymentPercentage"), 10.0);
    values.TermInYears = whole(QStringLiteral("TermInYears"), 30);
    values.InterestRate = decimal(QStringLiteral("InterestRate"), 7.5);
    values.YearsUntilSell = whole(QStringLiteral("YearsUntilSell"), 10);
    values.HomeAppreciationPercentage = decimal(QStringLiteral("HomeAppreciationPercentage"), 2.0);
    values.PropertyTaxRate = decimal(QStringLiteral("PropertyTaxRate"), 1.0);
    values.IncomeTaxRate = ini.readString(lastValues, QStringLiteral("IncomeTaxRate"), QStringLiteral("25"));
    values.Run = flagFromText(ini.readString(generalValues, QStringLiteral("Run"), QString()), false);
    if (!problems.empty()) throw ESavedValuesError(std::move(problems));
}

void SaveValuesAtExit(const QString& programFolder, const SavedValues& values, const QString& taxBracketText) {
    IniFile ini(settingsFilePath(programFolder));
    const QLocale locale;

    const auto decimal = [&](const QString& key, double value) {
        ini.writeString(lastValues, key, formatDecimal(value, locale));
    };
    const auto whole = [&](const QString& key, qint32 value) {
        ini.writeString(lastValues, key, formatWholeNumber(value));
    };

    decimal(QStringLiteral("CurrentRent"), values.CurrentRent);
    decimal(QStringLiteral("AnnualRentIncrease"), values.AnnualRentIncrease);
    decimal(QStringLiteral("PurchasePrice"), values.PurchasePrice);
    decimal(QStringLiteral("DownPaymentPercentage"), values.DownPaymentPercentage);
    whole(QStringLiteral("TermInYears"), values.TermInYears);
    decimal(QStringLiteral("InterestRate"), values.InterestRate);
    whole(QStringLiteral("YearsUntilSell"), values.YearsUntilSell);
    decimal(QStringLiteral("HomeAppreciationPercentage"), values.HomeAppreciationPercentage);
    decimal(QStringLiteral("PropertyTaxRate"), values.PropertyTaxRate);
    ini.writeString(lastValues, QStringLiteral("IncomeTaxRate"), taxBracketText);
    // Each write above was flushed to disk and renamed into place before the next one began.
    ini.writeString(generalValues, QStringLiteral("Run"), formatFlag(values.Run));
}

}  // namespace tenvara
