/*
 * Tests the "All costs" page of the main window: where its tab sits among the notebook's tabs, the
 * accessible names and Tab order of its boxes, and how its result rows, captions and sentence
 * follow the four cost percentages and each recalculation of the calculator page. A fixture starts
 * a main window over a temporary folder from a given settings text, records and answers every
 * message box, and makes the page current. Tests set the cost boxes and emit the last box's exited
 * signal so the page works its figures out. They then compare the shown texts with
 * ComputeAllCostsComparison or with fixed en_US money strings, and check what the settings file
 * holds at start and after close.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <vector>

#include "calc/AllCosts.h"
#include "calc/Exceptions.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "settings/SavedValues.h"
#include "tests/support/FindControl.h"
#include "tests/support/LocaleGuard.h"
#include "tests/support/StartedWindow.h"
#include "ui/AllCostsPage.h"
#include "ui/AllCostsPageFields.h"
#include "ui/Main.h"
#include "ui/OverTheYearsPage.h"
#include "widgets/MoneyText.h"
#include "widgets/TFnpNumericEdit.h"
#include "widgets/TNumEdit.h"

namespace {

using tenvara::AllCostsInputs;
using tenvara::ComparisonInputs;
using tenvara::TFnpNumericEdit;
using tenvara::TNumEdit;
using tenvara::test::Find;

// Cost indexes costBoxes in the order Enter fills them. Row indexes resultBoxes and
// resultCaptions, whose order differs: upkeep comes before selling.
enum Cost { Closing, Selling, Upkeep, Return };
enum Row { ClosingRow, UpkeepRow, SellingRow, ReturnRow, BuyRow, BuyAllRow, RentRow, SavedRow };

// Where the Tab key goes from a widget: the next in the focus chain that takes the Tab key.
QWidget* NextTabStop(QWidget* widget) {
    // The walk stops once it comes back to the widget itself, so a chain with no other stop
    // returns the widget instead of looping; hidden, disabled and non-Tab widgets are skipped.
    QWidget* next = widget->nextInFocusChain();
    while (next != widget &&
           !((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()))
        next = next->nextInFocusChain();
    return next;
}

// Brace initialization depends on AllCostsInputs declaring closing, selling, upkeep and investment
// return in this order.
AllCostsInputs Costs(double closing, double selling, double upkeep, double investment) {
    return {closing, selling, upkeep, investment};
}

// A main window over a temporary program folder with the given settings file, the "All costs"
// page shown. Every message box is recorded and answered.
class AllCosts : public ::testing::Test {
protected:
    // The default settings hold only Run=1, so all four costs load as zero; tests that need saved
    // costs call Start again with their own text.
    void SetUp() override { Start("[GeneralValues]\nRun=1\n"); }
    // Start also deletes any earlier window before it opens a new one, so a test that calls Start
    // a second time leaves only one window for TearDown to delete.
    void TearDown() override { delete frm; }

    void Start(const QByteArray& settings) {
        delete frm;
        // A failing ASSERT here returns only from Start, not from the test that called it.
        ASSERT_TRUE(folder.isValid());
        frm = tenvara::test::StartMainWindow(folder.path(), settings);
        ASSERT_NE(frm, nullptr);
        page = Find<AllCostsPage>(*frm, "pageAllCosts");
        // Tests read results from this page, so it is made the current tab; the clear test selects
        // it again after a reset before it clicks Clear.
        Notebook()->setCurrentWidget(page);
    }

    // The calculator page's scenario, read from its boxes as the recalculation reads them.
    ComparisonInputs Inputs() const {
        // Only rent, years and rate are read back from boxes, because these are the only
        // calculator inputs the tests change; every other input keeps its DefaultInputs value.
        ComparisonInputs in = tenvara::DefaultInputs();
        in.CurrentRent = static_cast<double>(MoneyBox("edtCurrentRent")->value());
        in.YearsUntilSell = NumericBox("edtYearsUntilSell")->integerValue();
        in.InterestRate = NumericBox("edtInterestRate")->value();
        return in;
    }
    // Types the costs into the boxes and leaves the last one.
    void Enter(const AllCostsInputs& costs) {
        const double four[] = {costs.ClosingCostsPercentage, costs.SellingCostsPercentage,
                               costs.UpkeepPercentage, costs.InvestmentReturnPercentage};
        // The boxes are set without leaving each one; the single exited signal below stands for
        // leaving the last box, and that is what makes the page compute and record the costs.
        for (int i = 0; i < 4; ++i) page->costBoxes[i]->setValue(four[i]);
        // The exited signal of the return box is emitted directly, as if the focus had left it.
        emit page->costBoxes[Return]->exited();
    }
    TNumEdit* MoneyBox(const char* name) const { return Find<TNumEdit>(*frm, name); }
    TFnpNumericEdit* NumericBox(const char* name) const {
        return Find<TFnpNumericEdit>(*frm, name);
    }
    QTabWidget* Notebook() const { return Find<QTabWidget>(*frm, "nbkMain"); }
    QString Shown(Row row) const { return page->resultBoxes[row]->text(); }
    QString Caption(Row row) const { return page->resultCaptions[row]->text(); }
    // Formats an amount as the page does in the current locale, which the guard sets to en_US, so
    // the digit grouping and the currency sign match.
    static QString Money(double amount) { return tenvara::money::shownText(amount, QLocale()); }

    // Constructed before SetUp runs, so the window and every formatted text use en_US from the
    // start.
    tenvara::test::LocaleGuard locale{"en_US"};
    std::vector<tenvara::MessageBoxRequest> boxes;
    // Every request is stored and answered with Ok, so no box blocks a test; tests compare the
    // size of boxes before and after a step to prove that no message was shown.
    tenvara::MessageBox::ScopedAnswerer answer{[this](const tenvara::MessageBoxRequest& r) {
        boxes.push_back(r);
        return QMessageBox::Ok;
    }};
    // Holds the program folder for the window's settings file and removes it when the fixture is
    // destroyed, after TearDown has deleted the window.
    QTemporaryDir folder;
    TfrmMain* frm = nullptr;
    AllCostsPage* page = nullptr;
};

TEST_F(AllCosts, StandsBeforeTheYearsPageWithNamedBoxesInTabOrder) {
    // The calculator is the first tab; the all-costs page is followed by "What if" and then by the
    // years page.
    const int index = Notebook()->indexOf(page);
    EXPECT_EQ(Notebook()->tabText(index), "All costs");
    EXPECT_EQ(Notebook()->tabText(index + 1), "What if");
    EXPECT_EQ(Notebook()->indexOf(Find<OverTheYearsPage>(*frm, "pageOverTheYears")), index + 2);
    EXPECT_EQ(Notebook()->tabText(0), "Rent or Buy?");

    // For each cost box: its accessible name is its kInputFields caption, it takes Tab focus, and
    // Tab moves to the next cost box, or from the last one to Clear.
    for (std::size_t i = 0; i < 4; ++i) {
        QWidget* box = page->costBoxes[i];
        EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name),
                  tenvara::allcosts::kInputFields[i].caption);
        EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus);
        // The cast gives both branches of the conditional the same pointer type.
        QWidget* next = i < 3 ? static_cast<QWidget*>(page->costBoxes[i + 1]) : page->btnClear;
        EXPECT_EQ(NextTabStop(box), next) << i;
    }
    // One result box per Row value, eight in all.
    for (std::size_t i = 0; i < 8; ++i) {
        QLineEdit* box = page->resultBoxes[i];
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->focusPolicy(), Qt::ClickFocus);  // the Tab key passes them by
        EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name),
                  page->resultCaptions[i]->text());
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page->btnClear)->text(QAccessible::Name),
              "Clear");
}

TEST_F(AllCosts, FiguresFollowTheCostsAndEveryRecalculation) {
    // Nothing entered: the comparison's own figures, and a sentence that says so.
    EXPECT_EQ(Shown(ClosingRow), Money(0));
    // With all four costs at zero, the all-costs total is the comparison's total, as shown in the
    // calculator's edtTotalPaidBuy box.
    EXPECT_EQ(Shown(BuyAllRow), Shown(BuyRow));
    EXPECT_EQ(Shown(BuyRow), MoneyBox("edtTotalPaidBuy")->text());
    EXPECT_EQ(page->lblSentence->text(),
              "With the four percentages at 0 the figures are the Rent or Buy? page's: buying "
              "saves $47,493.73 over 10 years. Enter the costs on the left to count them.");

    // Costs typed on the page: worked out when its box is left, recorded for the next save.
    const QString calculatorBefore = MoneyBox("edtTotalSavings")->text();
    // The default scenario with 3, 6, 1 and 4 percent: closing costs are 3 % of 150000, which
    // gives 4500.
    Enter(Costs(3, 6, 1, 4));
    tenvara::AllCostsComparison expected =
        tenvara::ComputeAllCostsComparison(Inputs(), Costs(3, 6, 1, 4));
    ASSERT_TRUE(page->figures());
    // Compared exactly, so the page has to compute from the same inputs that Inputs() reads from
    // the boxes.
    EXPECT_EQ(page->figures()->TotalPaidBuyAllCosts, expected.AllCosts.TotalPaidBuyAllCosts);
    EXPECT_EQ(Shown(ClosingRow), "$4,500.00");
    EXPECT_EQ(Shown(UpkeepRow), "$16,424.58");
    EXPECT_EQ(Caption(UpkeepRow), "Upkeep Over 10 Years");
    EXPECT_EQ(Shown(SellingRow), "$10,970.95");
    EXPECT_EQ(Shown(ReturnRow), "$9,364.76");
    EXPECT_EQ(Shown(BuyRow), "$51,053.76");
    EXPECT_EQ(Shown(BuyAllRow), "$92,314.06");
    EXPECT_EQ(Shown(RentRow), "$98,547.49");
    EXPECT_EQ(Shown(SavedRow), "$6,233.43");
    EXPECT_EQ(Caption(SavedRow), "Total Saved by BUYING");
    EXPECT_EQ(page->lblSentence->text(),
              "With all costs, buying saves $6,233.43 over 10 years; the Rent or Buy? page says "
              "buying saves $47,493.73.");
    // Leaving the box also records the costs in SavedValues, which the next save writes.
    EXPECT_EQ(frm->SavedValues.AllCosts, Costs(3, 6, 1, 4));
    // The calculator page is not touched.
    EXPECT_EQ(MoneyBox("edtTotalSavings")->text(), calculatorBefore);

    // A recalculation of the calculator page brings the page along.
    NumericBox("edtYearsUntilSell")->setValue(12);
    NumericBox("edtInterestRate")->setValue(9);
    // Setting the boxes alone does not recalculate; CalcTNV does, and the page follows it. With 12
    // years at 9 % the all-costs verdict turns to renting.
    frm->CalcTNV(NumericBox("edtInterestRate"));
    expected = tenvara::ComputeAllCostsComparison(Inputs(), Costs(3, 6, 1, 4));
    EXPECT_EQ(page->figures()->TotalPaidBuyAllCosts, expected.AllCosts.TotalPaidBuyAllCosts);
    EXPECT_EQ(Caption(UpkeepRow), "Upkeep Over 12 Years");
    EXPECT_EQ(Shown(UpkeepRow), Money(expected.AllCosts.UpkeepTotal));
    EXPECT_EQ(Shown(BuyRow), MoneyBox("edtTotalPaidBuy")->text());
    EXPECT_EQ(Caption(SavedRow), "Total Saved by RENTING");
    // Compared as std::string so that a mismatch prints as readable text.
    EXPECT_EQ(page->lblSentence->text().toStdString(),
              ("With all costs, renting saves " + Money(expected.AllCosts.TotalSavingsAllCosts) +
               " over 12 years; the Rent or Buy? page says buying saves " +
               MoneyBox("edtTotalSavings")->text() + ".")
                  .toStdString());
}

TEST_F(AllCosts, InputsThatDoNotComputeLeaveNoFigures) {
    Enter(Costs(3, 6, 1, 4));
    // With a year count of 0 the comparison itself fails, so CalcTNV throws and the page clears
    // every row and goes back to its general captions.
    NumericBox("edtYearsUntilSell")->setValue(0);
    EXPECT_THROW(frm->CalcTNV(NumericBox("edtYearsUntilSell")), tenvara::EMathError);
    EXPECT_FALSE(page->figures());
    for (QLineEdit* box : page->resultBoxes)
        EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
    EXPECT_EQ(Caption(UpkeepRow), "Upkeep Over the Years");
    EXPECT_EQ(Caption(SavedRow), "Total Saved");
    EXPECT_EQ(page->lblSentence->text(),
              "The figures of the Rent or Buy? page do not compute with its current inputs, so "
              "neither do these.");
    // Leaving a cost box does not bring back the figures of the inputs that last computed.
    emit page->costBoxes[Upkeep]->exited();
    EXPECT_EQ(Shown(BuyRow), "");

    // Back at 10 years the same costs give the earlier all-costs saving again.
    NumericBox("edtYearsUntilSell")->setValue(10);
    frm->CalcTNV(NumericBox("edtYearsUntilSell"));
    EXPECT_EQ(Shown(SavedRow), "$6,233.43");
}

TEST_F(AllCosts, OwnStepsThatFailAreNamedWithoutAMessageBox) {
    const std::size_t boxesBefore = boxes.size();
    // A 1e300 return compounds beyond the double range in ForgoneReturn. The page catches this
    // error itself, names the row in its sentence and shows no message box.
    Enter(Costs(3, 6, 1, 1e300));
    EXPECT_FALSE(page->figures());
    EXPECT_EQ(page->lblSentence->text(),
              "\"Return the Cash Could Have Earned\" does not compute with these percentages; try "
              "smaller ones.");
    // What was formed before the failing step stands, and the comparison's own figures.
    EXPECT_EQ(Shown(ClosingRow), "$4,500.00");
    EXPECT_EQ(Shown(SellingRow), "$10,970.95");
    EXPECT_EQ(Shown(ReturnRow), "");
    EXPECT_EQ(Shown(BuyAllRow), "");
    EXPECT_EQ(Shown(SavedRow), "");
    EXPECT_EQ(Shown(BuyRow), "$51,053.76");
    EXPECT_EQ(Shown(RentRow), "$98,547.49");
    EXPECT_EQ(boxes.size(), boxesBefore);
    // The calculator page's recalculation goes through without an error either.
    EXPECT_NO_THROW(frm->CalcTNV(MoneyBox("edtCurrentRent")));
    EXPECT_EQ(boxes.size(), boxesBefore);
}

TEST_F(AllCosts, ClearSetsTheFourToZeroAndResetLeavesThemAlone) {
    Enter(Costs(3, 6, 1, 4));
    // Reset acts on the calculator page; the costs, their saved copy and the all-costs saving stay
    // as they were.
    frm->btnResetClick(frm);
    EXPECT_EQ(page->costs(), Costs(3, 6, 1, 4));
    EXPECT_EQ(frm->SavedValues.AllCosts, Costs(3, 6, 1, 4));
    EXPECT_EQ(Shown(SavedRow), "$6,233.43");

    Notebook()->setCurrentWidget(page);
    page->btnClear->click();
    EXPECT_EQ(page->costs(), AllCostsInputs{});
    EXPECT_EQ(frm->SavedValues.AllCosts, AllCostsInputs{});
    // Clear sets each box to zero, shown with three decimals.
    for (tenvara::TFnpNumericEdit* box : page->costBoxes) EXPECT_EQ(box->text(), "0.000");
    EXPECT_EQ(Shown(BuyAllRow), Shown(BuyRow));
    EXPECT_EQ(Shown(SavedRow), MoneyBox("edtTotalSavings")->text());
}

TEST_F(AllCosts, SavedCostsShowAtStartAndAreWrittenAtClose) {
    // InvestmentReturnPercentage is missing from this text, so it loads as zero.
    Start(
        "[GeneralValues]\nRun=1\n[AllCosts]\nClosingCostsPercentage=3\nSellingCostsPercentage=6\n"
        "UpkeepPercentage=1.23456\n");
    // The boxes keep three decimals, and so does what the next save writes.
    EXPECT_EQ(page->costs(), Costs(3, 6, 1.235, 0));
    EXPECT_EQ(frm->SavedValues.AllCosts, Costs(3, 6, 1.235, 0));
    EXPECT_TRUE(page->figures());
    EXPECT_TRUE(boxes.empty());

    Enter(Costs(2.5, 6, 1.235, 5));
    // Closing writes the settings file; values are written without trailing zeros, so 2.5 and 6
    // appear as typed.
    frm->close();
    QFile ini(folder.filePath(tenvara::kSettingsFileName));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray written = ini.readAll();
    EXPECT_TRUE(
        written.contains("[AllCosts]\nClosingCostsPercentage=2.5\n"
                         "SellingCostsPercentage=6\nUpkeepPercentage=1.235\n"
                         "InvestmentReturnPercentage=5\n"))
        << written.toStdString();
}

TEST_F(AllCosts, ACostThatDoesNotLoadIsNamedAtStart) {
    // '1%' does not parse, which gives one message box naming the key and the value; the selling
    // cost still loads, and the missing closing cost stays at zero.
    Start("[GeneralValues]\nRun=1\n[AllCosts]\nUpkeepPercentage=1%\nSellingCostsPercentage=6\n");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "UpkeepPercentage: '1%' is not a valid floating point value.");
    EXPECT_EQ(page->costs(), Costs(0, 6, 0, 0));
}

}  // namespace
