// Start-up with and without a settings file, a file that fails to load, the close that writes
// the file, a save that fails, the end of the desktop session and the forced end.
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QSessionManager>
#include <QTimer>

#include "calc/Comparison.h"
#include "tests/ui/MainWindowFixture.h"
#include "widgets/TFnpNumericEdit.h"
#include "widgets/TNumEdit.h"

namespace tenvara::test {
namespace {

using StartUpTest = MainWindowTest;
using CloseTest = MainWindowTest;

TEST_F(StartUpTest, WithoutAFileShowsTheDefaultsAndOpensTheWelcomeHelp) {
    copyHelpFile();
    TfrmMain& w = start();

    EXPECT_TRUE(boxes_.empty()) << boxTexts().join('|').toStdString();
    EXPECT_EQ(w.windowTitle(), "Tenvara, 1.5.00");
    EXPECT_EQ(w.ReferralTag, "?ref=tnv1500Free");
    EXPECT_EQ(w.ProgramFolder, folder());
    EXPECT_EQ(w.SettingsFolder, folder()) << "a writable program folder keeps the settings";
    EXPECT_EQ(Find<TNumEdit>(w, "edtCurrentRent")->text(), "$750.00");
    EXPECT_EQ(Find<TNumEdit>(w, "edtPurchasePrice")->text(), "$150,000.00");
    EXPECT_EQ(Find<TFnpNumericEdit>(w, "edtInterestRate")->text(), "7.500");
    EXPECT_EQ(Find<TFnpNumericEdit>(w, "edtTermYears")->text(), "30");
    EXPECT_EQ(Find<QComboBox>(w, "cbTaxRate")->currentText(), "25");
    EXPECT_EQ(Find<TNumEdit>(w, "edtMonthlyPayment")->text(), "$943.94");
    EXPECT_EQ(Find<QLabel>(w, "lblInformation")->text(),
              "Comparison of Renting vs. Buying After 10 Years");

    HelpViewer* help = HelpViewer::existing();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->currentTopic(), 10000);
    EXPECT_TRUE(w.SavedValues.Run);
    EXPECT_FALSE(QFile::exists(iniPath())) << "loading never creates the file";

    Application& app = Application::instance();
    EXPECT_EQ(app.helpFile(), folder() + "freetnv.hlp");
    EXPECT_EQ(app.hintPause(), 400);
    EXPECT_EQ(app.hintHidePause(), 8000);
    EXPECT_EQ(app.onException().owner, &w);
}

TEST_F(StartUpTest, WithAFileShowsItsValuesWithFreshResultsAndNoHelp) {
    copyHelpFile();
    writeIni(
        "[LastValues]\nCurrentRent=950.5\nPurchasePrice=200000\nInterestRate=7.12345\n"
        "YearsUntilSell=40\nIncomeTaxRate=33\n[GeneralValues]\nRun=1\n");
    TfrmMain& w = start();

    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(HelpViewer::existing(), nullptr);
    EXPECT_EQ(Find<TNumEdit>(w, "edtCurrentRent")->text(), "$950.50");
    EXPECT_EQ(Find<TFnpNumericEdit>(w, "edtInterestRate")->text(), "7.123");
    EXPECT_EQ(Find<QComboBox>(w, "cbTaxRate")->currentText(), "33");
    EXPECT_EQ(Find<TNumEdit>(w, "edtAmountBorrowed")->value(), 180000.0L);
    // The comparison runs to the end of the term; the record keeps the years as entered.
    EXPECT_EQ(Find<QLabel>(w, "lblInformation")->text(),
              "Comparison of Renting vs. Buying After 30 Years");
    EXPECT_EQ(w.SavedValues.YearsUntilSell, 40);
    EXPECT_DOUBLE_EQ(w.SavedValues.InterestRate, 7.123);
}

// A key that fails to load: the standard error box, then that key takes its default, every
// other key keeps its stored value and start-up goes on in full.
TEST_F(StartUpTest, AKeyThatFailsToLoadGivesTheErrorBoxAndStartUpGoesOn) {
    copyHelpFile();
    writeIni("[LastValues]\nCurrentRent=800\nPurchasePrice=lots\nTermInYears=15\n");
    TfrmMain& w = start();

    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].caption, "Tenvara");
    EXPECT_EQ(boxes_[0].text, "'lots' is not a valid floating point value.");
    EXPECT_EQ(boxes_[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes_[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    EXPECT_EQ(Find<TNumEdit>(w, "edtCurrentRent")->value(), 800.0L);
    EXPECT_EQ(Find<TNumEdit>(w, "edtPurchasePrice")->value(), 150000.0L) << "its default";
    EXPECT_EQ(Find<TFnpNumericEdit>(w, "edtTermYears")->text(), "15") << "read after the failure";
    EXPECT_EQ(Find<TNumEdit>(w, "edtAmountBorrowed")->value(), 135000.0L)
        << "the first comparison ran";
    EXPECT_EQ(Application::instance().onException().owner, &w);
    ASSERT_NE(HelpViewer::existing(), nullptr) << "the first-run help still opens";
    EXPECT_EQ(HelpViewer::existing()->currentTopic(), 10000);

    // The next save writes a file that loads.
    w.show();
    w.close();
    EXPECT_TRUE(readIni().contains("PurchasePrice=150000\n")) << readIni().toStdString();
    SavedValues reread = tenvara::DefaultSavedValues();
    EXPECT_NO_THROW(LoadSavedValues(folder(), reread));
    EXPECT_EQ(reread.CurrentRent, 800);
    EXPECT_EQ(reread.TermInYears, 15);
    EXPECT_TRUE(reread.Run);
}

// A file written under "." opened under ",": every figure and the first-run flag are kept, and
// the close writes them back in the user's own form.
TEST_F(StartUpTest, AFileFromAnotherDecimalSeparatorKeepsEveryFigure) {
    copyHelpFile();
    LocaleGuard german("de_DE");
    writeIni(
        "[LastValues]\nCurrentRent=950.5\nAnnualRentIncrease=2.5\nYearsUntilSell=12\n"
        "HomeAppreciationPercentage=3.5\nIncomeTaxRate=28\n[GeneralValues]\nRun=1\n");
    TfrmMain& w = start();
    EXPECT_TRUE(boxes_.empty()) << boxTexts().join('|').toStdString();
    EXPECT_EQ(HelpViewer::existing(), nullptr);
    EXPECT_EQ(Find<TFnpNumericEdit>(w, "edtAnnualRentIncreasePercent")->text(), "2,500");
    EXPECT_EQ(Find<TFnpNumericEdit>(w, "edtYearsUntilSell")->text(), "12");
    EXPECT_EQ(Find<TFnpNumericEdit>(w, "edtAppreciationRate")->text(), "3,500");
    EXPECT_EQ(Find<QComboBox>(w, "cbTaxRate")->currentText(), "28");
    w.show();
    w.close();
    for (const char* line :
         {"CurrentRent=950,5\n", "AnnualRentIncrease=2,5\n", "YearsUntilSell=12\n",
          "HomeAppreciationPercentage=3,5\n", "IncomeTaxRate=28\n"})
        EXPECT_TRUE(readIni().contains(line)) << line << " missing in:\n"
                                              << readIni().toStdString();
}

// Amounts a money box cannot show (2^63 cents or more) and decimals that do not convert: one
// box names every such key, each takes its default, the window opens and the next close
// writes a file that loads without a box.
TEST_F(StartUpTest, ValuesThatCannotBeLoadedOrShownGiveOneBoxAndTheirDefaults) {
    const struct {
        const char* name;
        QByteArray file;
        QString message;
        long double currentRent;
        long double purchasePrice;
    } cases[] = {
        {"LargeRent", "CurrentRent=1E17\n", "'1E17' is too large an amount to be shown.", 750,
         150000},
        {"LargePrice", "PurchasePrice=1.5E20\n", "'1.5E20' is too large an amount to be shown.",
         750, 150000},
        {"LargeNegativeRent", "CurrentRent=-1E17\nPurchasePrice=2E5\n",
         "'-1E17' is too large an amount to be shown.", 750, 200000},
        {"EveryKindAtOnce",
         "CurrentRent=1E17\nPurchasePrice=1.5E20\nInterestRate=high\nPropertyTaxRate=\n",
         "InterestRate: 'high' is not a valid floating point value.\n"
         "PropertyTaxRate: '' is not a valid floating point value.\n"
         "CurrentRent: '1E17' is too large an amount to be shown.\n"
         "PurchasePrice: '1.5E20' is too large an amount to be shown.",
         750, 150000},
    };
    for (const auto& c : cases) {
        writeIni("[LastValues]\n" + c.file + "YearsUntilSell=12\n[GeneralValues]\nRun=1\n");
        boxes_.clear();
        TfrmMain& w = start();
        ASSERT_EQ(boxes_.size(), 1u) << c.name << ": " << boxTexts().join('|').toStdString();
        EXPECT_EQ(boxes_[0].caption, "Tenvara") << c.name;
        EXPECT_EQ(boxes_[0].icon, QMessageBox::Critical) << c.name;
        EXPECT_EQ(boxes_[0].text, c.message) << c.name;
        EXPECT_EQ(Find<TNumEdit>(w, "edtCurrentRent")->value(), c.currentRent) << c.name;
        EXPECT_EQ(Find<TNumEdit>(w, "edtPurchasePrice")->value(), c.purchasePrice) << c.name;
        EXPECT_EQ(Find<TFnpNumericEdit>(w, "edtYearsUntilSell")->text(), "12") << c.name;

        w.show();
        w.close();
        window_.reset();
        boxes_.clear();
        start();
        EXPECT_TRUE(boxes_.empty()) << c.name << ": " << boxTexts().join('|').toStdString();
        window_.reset();
    }
}

// With "," as decimal separator the page shows and the file holds the numbers that way, and
// the next start reads back what the close wrote.
TEST_F(StartUpTest, UnderACommaSeparatorTheNextStartReadsWhatTheCloseWrote) {
    LocaleGuard german("de_DE");
    TfrmMain& w = start();
    HelpViewer::quit();
    EXPECT_EQ(Find<TFnpNumericEdit>(w, "edtInterestRate")->text(), "7,500");
    Find<TFnpNumericEdit>(w, "edtInterestRate")->setValue(6.25);
    w.CalcTNV(&w);
    w.show();
    w.close();
    window_.reset();
    EXPECT_TRUE(readIni().contains("InterestRate=6,25\n")) << readIni().toStdString();

    TfrmMain& again = start();
    EXPECT_TRUE(boxes_.empty()) << boxTexts().join('|').toStdString();
    EXPECT_EQ(Find<TFnpNumericEdit>(again, "edtInterestRate")->text(), "6,250");
    EXPECT_EQ(HelpViewer::existing(), nullptr);
}

// A first comparison that fails is reported; the first-run help waits for a start that gets
// through, and Run keeps its loaded value.
TEST_F(StartUpTest, AFailingFirstComparisonSkipsTheFirstRunHelp) {
    copyHelpFile();
    writeIni("[LastValues]\nYearsUntilSell=0\n");
    TfrmMain& w = start();
    EXPECT_EQ(boxTexts(), QStringList{kMathMessage});
    EXPECT_EQ(HelpViewer::existing(), nullptr);
    EXPECT_FALSE(w.SavedValues.Run);
    EXPECT_EQ(Find<QLabel>(w, "lblInformation")->text(),
              "Comparison of Renting vs. Buying After 0 Years");
}

TEST_F(StartUpTest, ASecondCopyOpensNothingAndWritesNothing) {
    writeIni("[GeneralValues]\nRun=1\n");
    const QString guard = uniqueGuardName();
    TfrmMain& first = start({}, guard);
    EXPECT_FALSE(first.isSecondCopy());

    // The second copy's file would give a load error and a first comparison that fails.
    QTemporaryDir otherFolder;
    ASSERT_TRUE(QFile::copy(TENVARA_HELP_FILE, otherFolder.filePath("freetnv.hlp")));
    const QString otherIni = otherFolder.filePath("FreeTNV.ini");
    {
        QFile file(otherIni);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[LastValues]\nCurrentRent=1E17\nInterestRate=x\nIncomeTaxRate=25%\n");
    }
    auto second = std::make_unique<TfrmMain>(otherFolder.path() + '/', guard);
    EXPECT_TRUE(second->isSecondCopy());
    EXPECT_EQ(HelpViewer::existing(), nullptr) << "its first-run help would open no window";
    EXPECT_TRUE(boxes_.empty()) << boxTexts().join('|').toStdString();
    second.reset();
    QFile file(otherIni);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              "[LastValues]\nCurrentRent=1E17\nInterestRate=x\nIncomeTaxRate=25%\n");
}

TEST_F(CloseTest, WritesTheValuesTheBracketTextAndKeepsTheComment) {
    copyHelpFile();
    writeIni("; written by hand\n[LastValues]\nCurrentRent=750\n");
    TfrmMain& w = start();
    ASSERT_NE(HelpViewer::existing(), nullptr);
    w.show();
    Find<TNumEdit>(w, "edtCurrentRent")->setValue(950.5);
    w.CalcTNV(&w);
    {
        const QSignalBlocker quiet(Find<QComboBox>(w, "cbTaxRate"));
        Find<QComboBox>(w, "cbTaxRate")
            ->setEditText("27.5");  // the bracket is taken as the box shows it now
    }
    w.btnExitClick(&w);

    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(HelpViewer::existing(), nullptr) << "the close closes the help";
    const QString ini = readIni();
    EXPECT_TRUE(ini.startsWith("; written by hand\n")) << ini.toStdString();
    for (const char* line : {"CurrentRent=950.5\n", "PurchasePrice=150000\n", "InterestRate=7.5\n",
                             "TermInYears=30\n", "IncomeTaxRate=27.5\n", "Run=1\n"})
        EXPECT_TRUE(ini.contains(line)) << line << " missing in:\n" << ini.toStdString();
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(CloseTest, ASaveThatFailsIsReportedAndTheWindowStillCloses) {
    // A folder below a plain file cannot hold the settings file, whoever runs the test; nor can
    // the user's folder when it is below one too.
    QFile plain(dir_.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EnvironmentGuard configHome("XDG_CONFIG_HOME",
                                QFile::encodeName(dir_.filePath("plain/config")));
    TfrmMain& w = start(dir_.filePath("plain") + '/');
    HelpViewer::quit();
    boxes_.clear();
    w.show();
    w.close();
    EXPECT_EQ(boxTexts(), QStringList{kGeneralMessage});
    EXPECT_FALSE(w.isVisible());
}

TEST_F(CloseTest, TheEndOfTheSessionSavesAsACloseWould) {
    writeIni("; mine\n[GeneralValues]\nRun=1\n");
    TfrmMain& w = start();
    w.show();
    Find<TNumEdit>(w, "edtPurchasePrice")->setValue(123456);
    w.CalcTNV(&w);
    Find<QComboBox>(w, "cbTaxRate")->setEditText("28");

    // The session manager's request reaches the window's handler; the manager itself is
    // never touched by it.
    alignas(QSessionManager) unsigned char manager[sizeof(QSessionManager)] = {};
    emit qApp->commitDataRequest(*reinterpret_cast<QSessionManager*>(manager));

    const QString ini = readIni();
    EXPECT_TRUE(ini.startsWith("; mine\n"));
    EXPECT_TRUE(ini.contains("PurchasePrice=123456\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("IncomeTaxRate=28\n"));
    EXPECT_TRUE(boxes_.empty());
    w.hide();
}

TEST_F(CloseTest, TheForcedEndWritesNothing) {
    TfrmMain& w = start();
    HelpViewer::quit();
    w.show();
    QTimer::singleShot(0, [] { Application::instance().terminate(); });
    QEventLoop loop;
    loop.exec();
    window_.reset();
    EXPECT_FALSE(QFile::exists(iniPath()));
}

}  // namespace
}  // namespace tenvara::test
