// The last inputs of the calculator page and the first-run flag, and the settings file
// "FreeTNV.ini" in the program's folder that carries them from one run to the next.
#pragma once

#include <QString>
#include <array>
#include <vector>

#include "calc/AllCosts.h"
#include "calc/Comparison.h"
#include "calc/Exceptions.h"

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
    AllCostsInputs AllCosts;  // the "All costs" page's four percentages, section AllCosts

    friend bool operator==(const SavedValues&, const SavedValues&) = default;
};

inline constexpr char kSettingsFileName[] = "FreeTNV.ini";

// A numeric key of section LastValues: the record's field and the comparison input it carries.
// The calculator page's default of that input is the key's default.
struct SavedKey {
    const char* key;
    double SavedValues::*decimal = nullptr;  // a decimal key
    qint32 SavedValues::*whole = nullptr;    // a whole-number key
    double ComparisonInputs::*input = nullptr;
    int32_t ComparisonInputs::*count = nullptr;
};

// The numeric keys, in the order they are read and written.
extern const std::array<SavedKey, 9> kSavedKeys;
// The key that carries the input.
const SavedKey& savedKeyOf(double ComparisonInputs::*input);

// A key of section AllCosts, named after its field; a missing key is 0.
struct AllCostsKey {
    const char* key;
    double AllCostsInputs::*value;
};

// The all-costs keys, in the order they are read and written.
extern const std::array<AllCostsKey, 4> kAllCostsKeys;

// The calculator page's default scenario, with the first-run flag cleared and no costs.
SavedValues DefaultSavedValues();
// The record's numeric fields as comparison inputs; the bracket is the default one.
ComparisonInputs InputsOf(const SavedValues& values);
// Copies the inputs into the record's numeric fields; the bracket text and the flag stay.
void RecordInputs(const ComparisonInputs& inputs, SavedValues& values);

// The settings file in the given folder.
QString settingsFilePath(const QString& programFolder);

// A stored value that cannot be used; its field took the key's default.
struct KeyProblem {
    QString key;
    QString message;     // for instance "'2.5x' is not a valid floating point value"
    bool named = false;  // named even when it is the only problem
};

// One text for a start-up's problems: the message alone for one that need not be named,
// otherwise a line per key that names it.
QString problemsMessage(const std::vector<KeyProblem>& problems);

// Decimals in the settings file that do not convert; every other key was loaded.
class ESavedValuesError : public EConvertError {
public:
    explicit ESavedValuesError(std::vector<KeyProblem> problems);
    const std::vector<KeyProblem>& problems() const { return problems_; }

private:
    std::vector<KeyProblem> problems_;
};

// Fills the record from the settings file; missing keys give their defaults (0 for the
// all-costs keys) and loading never creates the file. Each key loads on its own: a stored
// decimal that does not convert takes its default, and once every key is read
// ESavedValuesError names them all. A decimal separator "." or "," reads under any locale.
void LoadSavedValues(const QString& programFolder, SavedValues& values);

// Writes the record, with taxBracketText as IncomeTaxRate, key by key, the all-costs keys after
// Run. A key that cannot be written throws IniWriteError "Unable to write to <file>"; the keys
// before it stay written.
void SaveValuesAtExit(const QString& programFolder, const SavedValues& values,
                      const QString& taxBracketText);

}  // namespace tenvara
