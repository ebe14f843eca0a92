// Feeds arbitrary bytes to the INI reader and writer and to the number readers, and checks
// what must hold for any input: a written key reads back, the other keys keep their values,
// and every number that is read can be written and read again.
#include <QLocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "settings/IniText.h"
#include "settings/NumberText.h"

using namespace tenvara;

namespace {

const char* const keys[][2] = {
    {"LastValues", "CurrentRent"},     {"LastValues", "AnnualRentIncrease"},
    {"LastValues", "PurchasePrice"},   {"LastValues", "DownPaymentPercentage"},
    {"LastValues", "TermInYears"},     {"LastValues", "InterestRate"},
    {"LastValues", "YearsUntilSell"},  {"LastValues", "HomeAppreciationPercentage"},
    {"LastValues", "PropertyTaxRate"}, {"LastValues", "IncomeTaxRate"},
    {"GeneralValues", "Run"},
};
constexpr int kKeyCount = sizeof keys / sizeof keys[0];

void check(bool condition) {
    if (!condition) std::abort();
}

void checkNumbers(const QString& text) {
    static const QLocale locales[] = {QLocale("en_US"), QLocale("de_DE")};
    for (const QLocale& locale : locales) {
        if (const std::optional<double> value = parseDecimal(text, locale)) {
            check(std::isfinite(*value));
            // Rounded to 15 digits, values next to the largest double go beyond it.
            if (std::fabs(*value) <= 1.79769313486231e308) {
                const std::optional<double> back =
                    parseDecimal(formatDecimal(*value, locale), locale);
                check(back.has_value());
                check(*value == 0 ? *back == 0
                                  : std::fabs(*back - *value) <= std::fabs(*value) * 1e-14);
            }
        }
    }
    const qint32 whole = wholeNumberFromText(text, 30);
    check(wholeNumberFromText(formatWholeNumber(whole), 7) == whole);
    flagFromText(text, false);
}

// What the reader gives back for a written value.
QString storedForm(QString value) {
    value = QString::fromLatin1(value.toLatin1()).replace(u'\r', u' ').replace(u'\n', u' ');
    qsizetype from = 0, to = value.size();
    while (from < to && (value[from] == u' ' || value[from] == u'\t')) ++from;
    while (to > from && (value[to - 1] == u' ' || value[to - 1] == u'\t')) --to;
    return value.mid(from, to - from).left(IniText::kMaxValueLength);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const IniText ini(bytes);

    std::optional<QString> before[kKeyCount];
    for (int i = 0; i < kKeyCount; ++i) {
        before[i] = ini.value(keys[i][0], keys[i][1]);
        if (before[i]) checkNumbers(*before[i]);
    }
    checkNumbers(QString::fromLatin1(bytes.left(4096)));

    // Write one key, chosen and valued by the input's last bytes.
    if (size == 0) return 0;
    const int target = data[size - 1] % kKeyCount;
    const QString value = QString::fromLatin1(bytes.right(qMin<qsizetype>(qsizetype(size), 40)));
    const IniText after(ini.withValue(keys[target][0], keys[target][1], value));
    for (int i = 0; i < kKeyCount; ++i) {
        if (i == target) {
            check(after.value(keys[i][0], keys[i][1]) == storedForm(value));
        } else {
            check(after.value(keys[i][0], keys[i][1]) == before[i]);
        }
    }
    return 0;
}
