// The last inputs of the calculator page and the first-run flag, and the settings file
// "FreeTNV.ini" in the program's folder that carries them from one run to the next.
#pragma once

#include <QString>

namespace tenvara {

struct SavedValues {
    double CurrentRent = 0;
    double AnnualRentIncrease = 0;
    double PurchasePrice = 0;
    double DownPaymentPercentage = 0;
    qint32 TermInYears = 0;
    double InterestRate = 0;
    qint32 YearsUntilSell = 0;
    double HomeAppreciationPercentage = 0;
    double PropertyTaxRate = 0;
    QString IncomeTaxRate = QStringLiteral("25");  // the tax-bracket box's text, unconverted
    bool Run = false;                              // the first-run help has been offered

    friend bool operator==(const SavedValues&, const SavedValues&) = default;
};

inline constexpr char settingsFileName[] = "FreeTNV.ini";

// The settings file in the given folder.
QString settingsFilePath(const QString& programFolder);

// Fills the record from the settings file; missing keys give their defaults and loading never
// creates the file. A stored decimal value that does not convert under the default locale
// throws EConvertError; the fields read before it keep their new values, the rest stay as
// they were.
void LoadSavedValues(const QString& programFolder, SavedValues& values);

// Writes the record, with taxBracketText as IncomeTaxRate, key by key. A key that cannot be
// written throws IniWriteError "Unable to write to <file>"; the keys before it stay written.
void SaveValuesAtExit(const QString& programFolder, const SavedValues& values, const QString& taxBracketText);

}  // namespace tenvara
