/*
 * Tests how the SavedValues record is stored in FreeTNV.ini inside a temporary folder:
 * LoadSavedValues fills a record from the file, and SaveValuesAtExit writes it back under the ini
 * writing rules. The tests fix the defaults for a missing file and the byte layout of a first
 * save. They cover round trips under both decimal separators, per-key recovery with one error
 * naming every failed decimal, and how failed writes are reported. Each test sets its locale with
 * a LocaleGuard, since the separator written depends on it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>

#include "calc/Exceptions.h"
#include "settings/IniFile.h"
#include "settings/SavedValues.h"
#include "tests/settings/TestFiles.h"
#include "tests/support/LocaleGuard.h"

using namespace tenvara;
using namespace tenvara::test;

namespace tenvara {

// Declared ahead because the SavedValues printer below calls it before its definition. gtest finds
// both printers in namespace tenvara through argument lookup and uses them to print records in
// failure messages.
void PrintTo(const AllCostsInputs& c, std::ostream* os);

void PrintTo(const SavedValues& v, std::ostream* os) {
    *os << "{" << v.CurrentRent << ", " << v.AnnualRentIncrease << ", " << v.PurchasePrice << ", "
        << v.DownPaymentPercentage << ", " << v.TermInYears << ", " << v.InterestRate << ", "
        << v.YearsUntilSell << ", " << v.HomeAppreciationPercentage << ", " << v.PropertyTaxRate
        << ", \"" << v.IncomeTaxRate.toStdString() << "\", " << v.Run << ", ";
    PrintTo(v.AllCosts, os);
    *os << "}";
}

void PrintTo(const AllCostsInputs& c, std::ostream* os) {
    *os << "[" << c.ClosingCostsPercentage << ", " << c.SellingCostsPercentage << ", "
        << c.UpkeepPercentage << ", " << c.InvestmentReturnPercentage << "]";
}

}  // namespace tenvara

namespace {

// The values a load gives when the file or a key is missing, as the first-start test checks.
// IncomeTaxRate is text, not a number.
const SavedValues defaults{.CurrentRent = 750,
                           .AnnualRentIncrease = 2,
                           .PurchasePrice = 150000,
                           .DownPaymentPercentage = 10,
                           .TermInYears = 30,
                           .InterestRate = 7.5,
                           .YearsUntilSell = 10,
                           .HomeAppreciationPercentage = 2,
                           .PropertyTaxRate = 1,
                           .IncomeTaxRate = "25",
                           .Run = false,
                           .AllCosts = {}};

class SavedValuesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // folder() ends in "/", and settingsFilePath of it gives dir/FreeTNV.ini, as
    // InitialStateBeforeLoading checks.
    QString folder() const { return dir.path() + '/'; }
    QString file() const { return settingsFilePath(folder()); }

    // Loads into a fresh record each call, so nothing from an earlier load can show through.
    SavedValues load() {
        SavedValues values;
        LoadSavedValues(folder(), values);
        return values;
    }

    // The conversion error's message, or an empty text when loading succeeds.
    std::string loadExpectingError(SavedValues& values) {
        // The record is filled by reference, so values loaded before the throw stay in the
        // caller's record, and the tests inspect them afterwards.
        try {
            LoadSavedValues(folder(), values);
        } catch (const EConvertError& error) {
            return error.what();
        }
        return {};
    }

    QTemporaryDir dir;
};

TEST_F(SavedValuesTest, InitialStateBeforeLoading) {
    // A default-built record is all zeros except IncomeTaxRate "25", so the other defaults come
    // from LoadSavedValues, not from the constructor.
    const SavedValues fresh;
    EXPECT_EQ(fresh, (SavedValues{.CurrentRent = 0,
                                  .AnnualRentIncrease = 0,
                                  .PurchasePrice = 0,
                                  .DownPaymentPercentage = 0,
                                  .TermInYears = 0,
                                  .InterestRate = 0,
                                  .YearsUntilSell = 0,
                                  .HomeAppreciationPercentage = 0,
                                  .PropertyTaxRate = 0,
                                  .IncomeTaxRate = "25",
                                  .Run = false,
                                  .AllCosts = {}}));
    EXPECT_EQ(file(), dir.path() + "/FreeTNV.ini");
}

// A first start loads the defaults under any decimal separator and creates no file; the first
// save then writes the eleven keys in order, in that locale's number form.
TEST_F(SavedValuesTest, FirstStartAndFirstSave) {
    struct Case {
        const char* locale;
        const char* interestRate;
    };
    // The file is removed at the start of each pass, so the second locale also starts with no
    // file.
    for (const Case& c : {Case{"en_US", "7.5"}, Case{"de_DE", "7,5"}}) {
        LocaleGuard locale(c.locale);
        QFile::remove(file());

        SavedValues values = load();
        EXPECT_EQ(values, defaults) << c.locale;
        EXPECT_FALSE(QFile::exists(file())) << "loading created the file";

        // Run is set so the save must write the flag as "1".
        values.Run = true;
        SaveValuesAtExit(folder(), values, "25");
        // LastValues holds the nine numbers and IncomeTaxRate in a fixed order, then GeneralValues
        // and AllCosts follow, each after one blank line. Only InterestRate differs between the
        // locales, because every other default is whole.
        EXPECT_EQ(readBytes(file()), QByteArray("[LastValues]\n"
                                                "CurrentRent=750\n"
                                                "AnnualRentIncrease=2\n"
                                                "PurchasePrice=150000\n"
                                                "DownPaymentPercentage=10\n"
                                                "TermInYears=30\n"
                                                "InterestRate=") +
                                         c.interestRate +
                                         "\n"
                                         "YearsUntilSell=10\n"
                                         "HomeAppreciationPercentage=2\n"
                                         "PropertyTaxRate=1\n"
                                         "IncomeTaxRate=25\n"
                                         "\n"
                                         "[GeneralValues]\n"
                                         "Run=1\n"
                                         "\n"
                                         "[AllCosts]\n"
                                         "ClosingCostsPercentage=0\n"
                                         "SellingCostsPercentage=0\n"
                                         "UpkeepPercentage=0\n"
                                         "InvestmentReturnPercentage=0\n")
            << c.locale;
        EXPECT_EQ(folderEntries(dir.path()), QStringList{"FreeTNV.ini"});
    }
}

TEST_F(SavedValuesTest, WhatIsSavedLoadsBackUnderTheSameLocale) {
    // The samples push the edges: 1.5e20 and 5e-5 need exponent form, 1e-300 lies near the bottom
    // of the range, the term takes the qint32 limits and a negative value, and IncomeTaxRate is
    // empty in one sample. Each sample must load back equal.
    const SavedValues samples[] = {
        {.CurrentRent = 750.125,
         .AnnualRentIncrease = -2.5,
         .PurchasePrice = 1.5e20,
         .DownPaymentPercentage = 5e-5,
         .TermInYears = -7,
         .InterestRate = 7.12345,
         .YearsUntilSell = 2147483647,
         .HomeAppreciationPercentage = 0,
         .PropertyTaxRate = 123456789012345,
         .IncomeTaxRate = "27.5",
         .Run = true,
         .AllCosts = {.ClosingCostsPercentage = 1e-300,
                      .SellingCostsPercentage = -6.125,
                      .UpkeepPercentage = 1.5e20,
                      .InvestmentReturnPercentage = 7.12345}},
        {.CurrentRent = 0,
         .AnnualRentIncrease = 0.1,
         .PurchasePrice = 99999.99,
         .DownPaymentPercentage = 100,
         .TermInYears = 0,
         .InterestRate = 1.0 / 8,
         .YearsUntilSell = -2147483647 - 1,
         .HomeAppreciationPercentage = -0.0001,
         .PropertyTaxRate = 1e-300,
         .IncomeTaxRate = "",
         .Run = false,
         .AllCosts = {}},
    };
    for (const char* localeName : {"en_US", "de_DE"}) {
        LocaleGuard locale(localeName);
        for (const SavedValues& saved : samples) {
            // The third argument is what gets stored as IncomeTaxRate, as the hand-edited test
            // shows, so the record's own text is passed for the round trip to hold.
            SaveValuesAtExit(folder(), saved, saved.IncomeTaxRate);
            EXPECT_EQ(load(), saved) << localeName;
        }
    }
}

TEST_F(SavedValuesTest, CommaSeparatorInBothDirections) {
    LocaleGuard locale("de_DE");
    SavedValues values = defaults;
    values.InterestRate = 7.12345;
    SaveValuesAtExit(folder(), values, "25");
    // The "\n" on both sides makes each match a whole line, not part of a longer value.
    EXPECT_TRUE(readBytes(file()).contains("\nInterestRate=7,12345\n"));
    EXPECT_TRUE(readBytes(file()).contains("\nCurrentRent=750\n"));
    EXPECT_EQ(load().InterestRate, 7.12345);

    writeBytes(file(), "[LastValues]\nCurrentRent=1234,5\n");
    EXPECT_EQ(load().CurrentRent, 1234.5);
}

// A file written under one decimal separator loads in full under the other, and the next
// save writes the user's own separator.
TEST_F(SavedValuesTest, FileWrittenUnderTheOtherSeparatorLoadsInFull) {
    const SavedValues figures{.CurrentRent = 950.5,
                              .AnnualRentIncrease = 3.25,
                              .PurchasePrice = 1.5e20,
                              .DownPaymentPercentage = 12.5,
                              .TermInYears = 25,
                              .InterestRate = 6.125,
                              .YearsUntilSell = 12,
                              .HomeAppreciationPercentage = 3.5,
                              .PropertyTaxRate = 1.25,
                              .IncomeTaxRate = "28",
                              .Run = true,
                              .AllCosts = {.ClosingCostsPercentage = 2.75,
                                           .SellingCostsPercentage = 5.5,
                                           .UpkeepPercentage = 1.125,
                                           .InvestmentReturnPercentage = 4.25}};
    const struct {
        const char* writer;
        const char* reader;
        const char* rewritten;
    } cases[] = {{"en_US", "de_DE", "UpkeepPercentage=1,125"},
                 {"de_DE", "en_US", "UpkeepPercentage=1.125"}};
    // The file is removed first so that everything in it is written under the writer's locale.
    for (const auto& c : cases) {
        QFile::remove(file());
        {
            // This block ends the writer's guard before the reader's guard is made.
            LocaleGuard locale(c.writer);
            SaveValuesAtExit(folder(), figures, figures.IncomeTaxRate);
        }
        LocaleGuard locale(c.reader);
        SavedValues values;
        // No error is expected, since every stored number must read under the other separator.
        EXPECT_EQ(loadExpectingError(values), "") << c.reader;
        EXPECT_EQ(values, figures) << c.reader;
        SaveValuesAtExit(folder(), values, values.IncomeTaxRate);
        // The rewrite uses the reader's separator, shown here on UpkeepPercentage.
        EXPECT_TRUE(readBytes(file()).contains(QByteArray("\n") + c.rewritten + "\n"))
            << readBytes(file()).data();
    }
}

// Each key loads on its own: a decimal that does not convert takes its default, every other
// key keeps its stored value (Run included), and one error names every key that failed.
TEST_F(SavedValuesTest, DecimalThatDoesNotConvertCostsOnlyItsOwnValue) {
    struct Case {
        const char* name;
        QByteArray file;
        const char* message;
        QStringList keys;
        SavedValues after;
    };
    // stored is what the file's other keys yield. A failing key falls back to its default, which
    // here equals stored's own value, so stored is also the expected record.
    SavedValues stored = defaults;
    stored.TermInYears = 20;
    stored.YearsUntilSell = 12;
    stored.HomeAppreciationPercentage = 3.5;
    stored.IncomeTaxRate = "28";
    stored.Run = true;
    const QByteArray others =
        "TermInYears=20\nYearsUntilSell=12\nHomeAppreciationPercentage=3.5\n"
        "IncomeTaxRate=28\n[GeneralValues]\nRun=1\n";
    // An empty decimal counts as a failure that takes the default. A key in a second LastValues
    // section is still read. InterestRate=6 loads although keys before it fail. One failing key
    // gives the bare conversion message; several give one "Key: message." line each, joined by
    // newlines.
    const Case cases[] = {
        {"EmptyValueIsNotTheDefault",
         "[LastValues]\nCurrentRent=\n" + others,
         "'' is not a valid floating point value",
         {"CurrentRent"},
         stored},
        {"LettersInTheLastDecimal",
         "[LastValues]\n" + others + "[LastValues]\nPropertyTaxRate=one\n",
         "'one' is not a valid floating point value",
         {"PropertyTaxRate"},
         stored},
        {"SeveralKeys",
         "[LastValues]\nCurrentRent=lots\nPurchasePrice=1.000,5\nInterestRate=6\n" + others,
         "CurrentRent: 'lots' is not a valid floating point value.\n"
         "PurchasePrice: '1.000,5' is not a valid floating point value.",
         {"CurrentRent", "PurchasePrice"},
         [&] {
             SavedValues v = stored;
             v.InterestRate = 6;
             return v;
         }()},
    };
    LocaleGuard locale("en_US");
    for (const Case& c : cases) {
        writeBytes(file(), c.file);
        // A default-built record, so any defaults seen afterwards must come from the load.
        SavedValues values;
        try {
            LoadSavedValues(folder(), values);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ESavedValuesError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.name;
            QStringList keys;
            // problems() lists each failing key, and the keys are collected here for comparison
            // with the table.
            for (const KeyProblem& problem : error.problems()) keys << problem.key;
            EXPECT_EQ(keys, c.keys) << c.name;
        }
        // Checked after the catch: keys loaded around the failures must already be in the record
        // despite the throw.
        EXPECT_EQ(values, c.after) << c.name;
    }
}

// The all-costs percentages: a file without the section, or without a key, gives 0; a key
// that does not convert gives 0 and is named in the error, even when it is the only one.
TEST_F(SavedValuesTest, AllCostsSection) {
    LocaleGuard locale("en_US");
    // lastValues sets CurrentRent to 900 and Run to true, which every case but the last must keep.
    const QByteArray lastValues = "[LastValues]\nCurrentRent=900\n[GeneralValues]\nRun=1\n";
    struct Case {
        const char* name;
        QByteArray file;
        const char* message;  // empty when the file loads
        AllCostsInputs after;
    };
    // Unlike the LastValues keys, a failing AllCosts key is prefixed with its name even when it
    // fails alone. Missing and failing keys give 0, and names match in any case, as
    // "closingcostspercentage = 3" shows.
    const Case cases[] = {
        {"a file written before the section existed", lastValues, "", {}},
        {"a section with some keys",
         lastValues + "[AllCosts]\nUpkeepPercentage=1.5\nclosingcostspercentage = 3\n",
         "",
         {.ClosingCostsPercentage = 3, .UpkeepPercentage = 1.5}},
        {"a key that does not convert",
         lastValues + "[AllCosts]\nSellingCostsPercentage=6%\nInvestmentReturnPercentage=4\n",
         "SellingCostsPercentage: '6%' is not a valid floating point value.",
         {.InvestmentReturnPercentage = 4}},
        {"beside a key of the calculator page",
         "[LastValues]\nCurrentRent=x\n[AllCosts]\nUpkeepPercentage=\n",
         "CurrentRent: 'x' is not a valid floating point value.\n"
         "UpkeepPercentage: '' is not a valid floating point value.",
         {}},
    };
    for (const Case& c : cases) {
        writeBytes(file(), c.file);
        // Whatever the record held before, the file decides.
        SavedValues values;
        // Seven in every field, so a 0 afterwards proves the file, not the old record, set it.
        values.AllCosts = {7, 7, 7, 7};
        EXPECT_EQ(loadExpectingError(values), c.message) << c.name;
        EXPECT_EQ(values.AllCosts, c.after) << c.name;
        // The last case has CurrentRent=x and no Run, so these two checks apply only to the
        // others.
        if (std::string(c.name) != "beside a key of the calculator page") {
            EXPECT_EQ(values.CurrentRent, 900) << c.name;
            EXPECT_TRUE(values.Run) << c.name;
        }
    }

    // Saved after the eleven keys, and loaded back.
    QFile::remove(file());
    SavedValues values = defaults;
    values.AllCosts = {.ClosingCostsPercentage = 3,
                       .SellingCostsPercentage = 6.5,
                       .UpkeepPercentage = 0.001,
                       .InvestmentReturnPercentage = -1.25};
    SaveValuesAtExit(folder(), values, "25");
    // The match starts at "Run=0", which pins AllCosts as the last section, right after
    // GeneralValues.
    EXPECT_TRUE(
        readBytes(file()).endsWith("Run=0\n\n[AllCosts]\nClosingCostsPercentage=3\n"
                                   "SellingCostsPercentage=6.5\nUpkeepPercentage=0.001\n"
                                   "InvestmentReturnPercentage=-1.25\n"))
        << readBytes(file()).data();
    EXPECT_EQ(load(), values);
}

TEST_F(SavedValuesTest, WholeNumbersFlagsAndTextNeverStopLoading) {
    struct Case {
        const char* stored;  // lines added to a file that holds nothing else
        qint32 termInYears;
        qint32 yearsUntilSell;
        bool run;
        const char* incomeTaxRate;
    };
    // Run=2 is true, "0x10" gives 16, and 99999999999 exceeds qint32 so it gives the default 10.
    // "Run=yes" gives false, and an empty term gives 30. Names match in any case, and the income
    // tax text is trimmed to "a word". An empty IncomeTaxRate stays empty instead of taking "25".
    // load() does not catch, so a throw here would fail the test.
    const Case cases[] = {
        {"[LastValues]\nTermInYears=abc\n[GeneralValues]\nRun=2\n", 30, 10, true, "25"},
        {"[LastValues]\nTermInYears=0x10\nYearsUntilSell=99999999999\n[GeneralValues]\nRun=yes\n",
         16, 10, false, "25"},
        {"[LastValues]\nTermInYears=\nYearsUntilSell=-3\nIncomeTaxRate=27.5\n[GeneralValues]\nRun="
         "\n",
         30, -3, false, "27.5"},
        {"[lastVALUES]\nincometaxrate=  a word  \n[generalvalues]\nrun=1\n", 30, 10, true,
         "a word"},
        {"[LastValues]\nIncomeTaxRate=\n[GeneralValues]\nRun=0\n", 30, 10, false, ""},
    };
    LocaleGuard locale("en_US");
    for (const Case& c : cases) {
        writeBytes(file(), c.stored);
        const SavedValues values = load();
        EXPECT_EQ(values.TermInYears, c.termInYears) << c.stored;
        EXPECT_EQ(values.YearsUntilSell, c.yearsUntilSell) << c.stored;
        EXPECT_EQ(values.Run, c.run) << c.stored;
        EXPECT_EQ(values.IncomeTaxRate, c.incomeTaxRate) << c.stored;
        // CurrentRent never appears in these files, so it must show its default.
        EXPECT_EQ(values.CurrentRent, 750) << c.stored;
    }
}

TEST_F(SavedValuesTest, HandEditedFileKeepsItsCommentsAndOtherSections) {
    LocaleGuard locale("en_US");
    // A CRLF file with a comment, foreign sections before and after, a lower-case section and key,
    // and an unknown key.
    const QByteArray before =
        "; Tenvara settings, edited by hand\r\n"
        "[Window]\r\n"
        "Left=10\r\n"
        "\r\n"
        "[lastvalues]\r\n"
        "; my landlord raises every May\r\n"
        "currentrent = 700\r\n"
        "IncomeTaxRate=28\r\n"
        "Unknown=keep me\r\n"
        "\r\n"
        "[Notes]\r\n"
        "text=buy in spring\r\n";
    writeBytes(file(), before);
    SavedValues values = load();
    EXPECT_EQ(values.CurrentRent, 700);
    EXPECT_EQ(values.IncomeTaxRate, "28");
    values.CurrentRent = 725.5;
    values.Run = true;

    // "33" overrides the record's "28" as the IncomeTaxRate written.
    SaveValuesAtExit(folder(), values, "33");
    // The comment, the foreign sections and the unknown key stay byte for byte. currentrent keeps
    // its spelling and " = " and takes 725.5. The eight keys the file lacked follow Unknown in
    // order, and the two missing sections are appended after blank lines, all with CRLF.
    EXPECT_EQ(readBytes(file()),
              "; Tenvara settings, edited by hand\r\n"
              "[Window]\r\n"
              "Left=10\r\n"
              "\r\n"
              "[lastvalues]\r\n"
              "; my landlord raises every May\r\n"
              "currentrent = 725.5\r\n"
              "IncomeTaxRate=33\r\n"
              "Unknown=keep me\r\n"
              "AnnualRentIncrease=2\r\n"
              "PurchasePrice=150000\r\n"
              "DownPaymentPercentage=10\r\n"
              "TermInYears=30\r\n"
              "InterestRate=7.5\r\n"
              "YearsUntilSell=10\r\n"
              "HomeAppreciationPercentage=2\r\n"
              "PropertyTaxRate=1\r\n"
              "\r\n"
              "[Notes]\r\n"
              "text=buy in spring\r\n"
              "\r\n"
              "[GeneralValues]\r\n"
              "Run=1\r\n"
              "\r\n"
              "[AllCosts]\r\n"
              "ClosingCostsPercentage=0\r\n"
              "SellingCostsPercentage=0\r\n"
              "UpkeepPercentage=0\r\n"
              "InvestmentReturnPercentage=0\r\n");
    // The record takes the "33" that was written, since the load returns the file's text.
    values.IncomeTaxRate = "33";
    EXPECT_EQ(load(), values);
}

// Returns empty text when the save succeeds, otherwise the write error's message.
std::string saveExpectingError(const QString& folder, const SavedValues& values) {
    try {
        SaveValuesAtExit(folder, values, values.IncomeTaxRate);
    } catch (const IniWriteError& error) {
        return error.what();
    }
    return {};
}

// Running as root, a read-only folder would not stop the writes, so the unwritable file is
// made real in ways that hold for every user.
TEST_F(SavedValuesTest, UnwritableSettingsFileStopsSaving) {
    LocaleGuard locale("en_US");

    // A folder named like the settings file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("FreeTNV.ini"));
    // The save must fail without replacing the folder, which must still be a folder.
    EXPECT_EQ(saveExpectingError(folder(), defaults), "Unable to write to " + file().toStdString());
    EXPECT_TRUE(QFileInfo(file()).isDir());

    // A program folder that is not there.
    const QString missing = dir.filePath("gone") + '/';
    // The target is gone/FreeTNV.ini, and the save must not create the folder.
    EXPECT_EQ(saveExpectingError(missing, defaults),
              "Unable to write to " + settingsFilePath(missing).toStdString());
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// The disk refuses to let the file grow past a size: the keys written before the failing one
// keep their new values, the later ones their old ones.
TEST_F(SavedValuesTest, FullDiskMidwayKeepsTheKeysWrittenBeforeIt) {
    LocaleGuard locale("en_US");
    // Every figure is the one-character "1", so each line's growth under the new values is known.
    const SavedValues old{.CurrentRent = 1,
                          .AnnualRentIncrease = 1,
                          .PurchasePrice = 1,
                          .DownPaymentPercentage = 1,
                          .TermInYears = 1,
                          .InterestRate = 1,
                          .YearsUntilSell = 1,
                          .HomeAppreciationPercentage = 1,
                          .PropertyTaxRate = 1,
                          .IncomeTaxRate = "1",
                          .Run = false,
                          .AllCosts = {}};
    SaveValuesAtExit(folder(), old, old.IncomeTaxRate);
    const qint64 oldSize = QFileInfo(file()).size();

    // Every new value is four characters longer than the old one: the first two keys fit
    // within nine more bytes, the third does not.
    const SavedValues wanted{.CurrentRent = 12345,
                             .AnnualRentIncrease = 12345,
                             .PurchasePrice = 12345,
                             .DownPaymentPercentage = 12345,
                             .TermInYears = 12345,
                             .InterestRate = 12345,
                             .YearsUntilSell = 12345,
                             .HomeAppreciationPercentage = 12345,
                             .PropertyTaxRate = 12345,
                             .IncomeTaxRate = "12345",
                             .Run = true,
                             .AllCosts = {}};
    std::string error;
    {
        // "CurrentRent=1" becoming "=12345" adds 4 bytes, and AnnualRentIncrease adds 4 more, 8 in
        // all, which is within 9. PurchasePrice would bring the total to 12, which fails. The
        // block ends the limit before the file is loaded back.
        FileSizeLimit limit(oldSize + 9);
        error = saveExpectingError(folder(), wanted);
    }
    EXPECT_EQ(error, "Unable to write to " + file().toStdString());

    // Only the first two keys hold new values; every later key, Run and IncomeTaxRate included,
    // keeps its old one.
    SavedValues expected = old;
    expected.CurrentRent = 12345;
    expected.AnnualRentIncrease = 12345;
    EXPECT_EQ(load(), expected);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"FreeTNV.ini"})
        << "a temporary file was left behind";
}

#ifdef __linux__
// On Linux each open descriptor of this process appears in /proc/self/fd as a link to its file, so
// a link to the path means the file is still open.
bool fileIsOpen(const QString& path) {
    const QDir fds("/proc/self/fd");
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == path) return true;
    }
    return false;
}

// After a load that throws, no descriptor of this process may still point at the settings file.
TEST_F(SavedValuesTest, FileIsReleasedAfterAFailedLoad) {
    LocaleGuard locale("en_US");
    writeBytes(file(), "[LastValues]\nCurrentRent=x\n");
    SavedValues values;
    EXPECT_FALSE(loadExpectingError(values).empty());
    EXPECT_FALSE(fileIsOpen(file()));
}
#endif

}  // namespace
