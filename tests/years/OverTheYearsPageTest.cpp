/*
 * Tests the year-by-year page of the main window against the calculator it follows. Each test
 * starts a fresh main window over a temporary folder and makes the page the current tab. The tests
 * then drive the calculator page's boxes and call CalcTNV, or leave boxes on the "All costs" page.
 * They compare the table, chart, sentence and CSV export with figures worked out by
 * ComputeComparison and ComputeByYear. Scoped answerers stand in for the save dialog and message
 * box, so export runs without a window being shown.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <charconv>

#include "calc/ByYear.h"
#include "calc/Exceptions.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/SaveFileDialog.h"
#include "settings/SavedValues.h"
#include "tests/support/FindControl.h"
#include "tests/support/StartedWindow.h"
#include "ui/AllCostsPage.h"
#include "ui/Main.h"
#include "ui/OverTheYearsPage.h"
#include "widgets/CostChart.h"
#include "widgets/MoneyText.h"
#include "widgets/TFnpNumericEdit.h"
#include "widgets/TNumEdit.h"

namespace {

using tenvara::ComparisonInputs;
using tenvara::YearRow;
using tenvara::test::Find;

// A main window over a temporary program folder whose settings file says the program has run
// before (so no help window opens), with the year-by-year page shown.
class OverTheYears : public ::testing::Test {
protected:
    // The folder must exist before the window starts, because the window is started over its path.
    // Making the page the current tab means the tests begin with it visible.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        frm = tenvara::test::StartMainWindow(folder.path());
        ASSERT_NE(frm, nullptr);
        page = Find<OverTheYearsPage>(*frm, "pageOverTheYears");
        Find<QTabWidget>(*frm, "nbkMain")->setCurrentWidget(page);
    }
    // The window made in SetUp is deleted after every test, so no test sees another's inputs.
    void TearDown() override { delete frm; }

    // Starts from DefaultInputs and copies only the rent, term and years-until-sell boxes, which
    // are the inputs these tests change before computing expected figures.
    ComparisonInputs Inputs() const {
        ComparisonInputs in = tenvara::DefaultInputs();
        in.CurrentRent = static_cast<double>(Find<TNumEdit>(*frm, "edtCurrentRent")->value());
        in.TermInYears = Find<TFnpNumericEdit>(*frm, "edtTermYears")->integerValue();
        in.YearsUntilSell = Find<TFnpNumericEdit>(*frm, "edtYearsUntilSell")->integerValue();
        return in;
    }
    // Expects an item at that cell; a missing item would crash the test rather than fail it.
    QString Cell(int row, int column) const { return page->grdYears->item(row, column)->text(); }
    // Formats an amount with the default locale, as the expected text of a money cell.
    static QString Money(double amount) { return tenvara::money::shownText(amount, QLocale()); }

    QTemporaryDir folder;
    TfrmMain* frm = nullptr;
    OverTheYearsPage* page = nullptr;
};

// The page must be the notebook's last tab, titled "Over the years", while the first tab stays
// "Rent or Buy?".
TEST_F(OverTheYears, IsTheLastPageOfTheNotebook) {
    EXPECT_EQ(Find<QTabWidget>(*frm, "nbkMain")->indexOf(page),
              Find<QTabWidget>(*frm, "nbkMain")->count() - 1);
    EXPECT_EQ(
        Find<QTabWidget>(*frm, "nbkMain")->tabText(Find<QTabWidget>(*frm, "nbkMain")->count() - 1),
        "Over the years");
    EXPECT_EQ(Find<QTabWidget>(*frm, "nbkMain")->tabText(0), "Rent or Buy?");
}

// Rent 400 and selling after 12 years. Each row is then checked against a single comparison that
// sells after that row's year.
TEST_F(OverTheYears, TableChartAndSentenceFollowTheCalculator) {
    Find<TNumEdit>(*frm, "edtCurrentRent")->setValue(400);
    Find<TFnpNumericEdit>(*frm, "edtYearsUntilSell")->setValue(12);
    frm->CalcTNV(Find<TNumEdit>(*frm, "edtCurrentRent"));

    const std::vector<YearRow> expected = tenvara::ComputeByYear(Inputs());
    // The rows follow the loan term: 30 here with the default term, and 15 after the term is set
    // to 15 in the next test.
    ASSERT_EQ(page->grdYears->rowCount(), 30);
    ASSERT_EQ(page->rows().size(), 30u);
    for (int i = 0; i < 30; ++i) {
        // Labels any failure in the loop with the year (i + 1) it happened in.
        SCOPED_TRACE(i + 1);
        ComparisonInputs single = Inputs();
        single.YearsUntilSell = i + 1;
        const tenvara::ComparisonResults r = tenvara::ComputeComparison(single);
        EXPECT_EQ(page->rows()[i].Results.TotalPaidBuy, r.TotalPaidBuy);
        EXPECT_EQ(Cell(i, 0), QString::number(i + 1));
        EXPECT_EQ(Cell(i, 1), Money(r.TotalPaidBuy));
        EXPECT_EQ(Cell(i, 2), Money(r.TotalPaidRent));
        EXPECT_EQ(Cell(i, 3), Money(r.TotalSavings));
        EXPECT_EQ(Cell(i, 4), Money(r.RemainingBalance));
        EXPECT_EQ(Cell(i, 5), Money(r.TotalEquity));
        // Any verdict other than BuyingSaves is expected to read "Renting" in the last column.
        EXPECT_EQ(Cell(i, 6), r.Verdict == tenvara::Verdict::BuyingSaves ? "Buying" : "Renting");
        EXPECT_EQ(page->chtCosts->buyingCosts()[i], r.TotalPaidBuy);
        EXPECT_EQ(page->chtCosts->rentingCosts()[i], r.TotalPaidRent);
    }
    // The 12 years chosen on the calculator page are the row in bold, and the year the chart marks.
    EXPECT_TRUE(page->grdYears->item(11, 1)->font().bold());
    // Row index 11 is year 12. Row 10 (year 11) checks that only the chosen row is bold.
    EXPECT_FALSE(page->grdYears->item(10, 1)->font().bold());
    EXPECT_EQ(page->chtCosts->chosenYear(), 12);
    // With rent 400, year 9 is the first year in which buying is cheaper. The chart marks it, and
    // the sentence names it.
    EXPECT_EQ(page->chtCosts->breakEvenYear(), 9);
    EXPECT_EQ(page->lblBreakEven->text(), "Buying becomes cheaper if you stay 9 years or more.");
    EXPECT_TRUE(page->btnExport->isEnabled());

    // Selling after more years than the term marks the term's last year.
    Find<TFnpNumericEdit>(*frm, "edtYearsUntilSell")->setValue(40);
    // Selling after 40 years against a 30-year term gives chosen year 30, the last row.
    frm->CalcTNV(Find<TFnpNumericEdit>(*frm, "edtYearsUntilSell"));
    EXPECT_EQ(page->chtCosts->chosenYear(), 30);
}

// The recalculation happens while the first tab is shown. Switching back must show 15 rows, so the
// page cannot only update while visible.
TEST_F(OverTheYears, RecalculationWhileHiddenShowsOnTheNextVisit) {
    Find<QTabWidget>(*frm, "nbkMain")->setCurrentIndex(0);
    Find<TFnpNumericEdit>(*frm, "edtTermYears")->setValue(15);
    frm->CalcTNV(Find<TFnpNumericEdit>(*frm, "edtTermYears"));
    Find<QTabWidget>(*frm, "nbkMain")->setCurrentWidget(page);
    EXPECT_EQ(page->grdYears->rowCount(), 15);
    EXPECT_EQ(page->chtCosts->buyingCosts().size(), 15);
}

// Keeps the 30-row table and the buying cost of year 10 (row 9, column 1), to show that nothing
// changes after the failure.
TEST_F(OverTheYears, AFailingComparisonKeepsTheLastTable) {
    const std::vector<YearRow> before = page->rows();
    const QString cellBefore = Cell(9, 1);
    ASSERT_EQ(before.size(), 30u);

    // Selling after 0 years: the calculator's comparison divides by a month count of 0.
    Find<TFnpNumericEdit>(*frm, "edtYearsUntilSell")->setValue(0);
    Find<TFnpNumericEdit>(*frm, "edtTermYears")->setValue(20);
    EXPECT_THROW(frm->CalcTNV(Find<TFnpNumericEdit>(*frm, "edtYearsUntilSell")),
                 tenvara::EMathError);
    EXPECT_EQ(page->lblBreakEven->text(),
              "The current inputs do not compute. The table shows the last figures that did.");
    EXPECT_EQ(page->grdYears->rowCount(), 30);
    EXPECT_EQ(Cell(9, 1), cellBefore);
    EXPECT_EQ(page->chtCosts->buyingCosts().size(), 30);

    // An emptied tax bracket fails the same way, and also while the page is hidden.
    Find<TFnpNumericEdit>(*frm, "edtYearsUntilSell")->setValue(10);
    Find<QTabWidget>(*frm, "nbkMain")->setCurrentIndex(0);
    // Blocking signals keeps setting the empty text from starting a calculation by itself. The
    // explicit CalcTNV call is then the one expected to throw EConvertError.
    Find<QComboBox>(*frm, "cbTaxRate")->blockSignals(true);
    Find<QComboBox>(*frm, "cbTaxRate")->setEditText("");
    Find<QComboBox>(*frm, "cbTaxRate")->blockSignals(false);
    EXPECT_THROW(frm->CalcTNV(Find<QComboBox>(*frm, "cbTaxRate")), tenvara::EConvertError);
    Find<QTabWidget>(*frm, "nbkMain")->setCurrentWidget(page);
    EXPECT_EQ(page->grdYears->rowCount(), 30);
    EXPECT_TRUE(page->lblBreakEven->text().startsWith("The current inputs do not compute."));

    // Inputs that compute again bring a fresh table.
    Find<QComboBox>(*frm, "cbTaxRate")->setEditText("25");
    EXPECT_EQ(page->grdYears->rowCount(), 20);
    EXPECT_EQ(page->lblBreakEven->text(), "Buying is cheaper from the first year on.");
}

TEST_F(OverTheYears, ATableThatDoesNotComputeKeepsTheLastOne) {
    // Selling after one year computes; the third year's rent overflows.
    Find<TFnpNumericEdit>(*frm, "edtYearsUntilSell")->setValue(1);
    Find<TFnpNumericEdit>(*frm, "edtAnnualRentIncreasePercent")->setValue(1e300);
    frm->CalcTNV(Find<TFnpNumericEdit>(*frm, "edtAnnualRentIncreasePercent"));
    // One year that does not compute keeps the whole previous table: the default 30 rows, not a
    // partial one.
    EXPECT_EQ(page->grdYears->rowCount(), 30);
    EXPECT_EQ(page->lblBreakEven->text(),
              "These inputs do not compute for every year up to the loan term. "
              "The table shows the last figures that did.");

    Find<TFnpNumericEdit>(*frm, "edtAnnualRentIncreasePercent")->setValue(2);
    // A 500-year term is above the 100-year limit the message names. The message is also appended
    // with the same closing sentence.
    Find<TFnpNumericEdit>(*frm, "edtTermYears")->setValue(500);
    frm->CalcTNV(Find<TFnpNumericEdit>(*frm, "edtTermYears"));
    EXPECT_EQ(page->lblBreakEven->text(),
              "The table covers loan terms of up to 100 years. The table shows the last figures "
              "that did.");
}

TEST_F(OverTheYears, ExportSavesTheTableAsCsv) {
    const QString path = folder.filePath("years.csv");
    tenvara::SaveFileRequest asked;
    // While answer is in scope, the save dialog is replaced by this function. It records the
    // request and answers accepted, with the file path.
    tenvara::SaveFileDialog::ScopedAnswerer answer([&](const tenvara::SaveFileRequest& request) {
        asked = request;
        return tenvara::SaveFileResult{true, path, 1};
    });
    QTest::mouseClick(page->btnExport, Qt::LeftButton);
    EXPECT_EQ(asked.defaultExtension, "csv");
    EXPECT_EQ(asked.parent, page);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 32);  // header, 30 years, and the empty text after the last line end
    EXPECT_EQ(lines[0],
              "YearsUntilSell,TotalPaidBuy,TotalPaidRent,TotalSavings,RemainingBalance,TotalEquity,"
              "Verdict");
    EXPECT_EQ(lines[31], "");
    for (int i = 0; i < 30; ++i) {
        const QList<QByteArray> f = lines[i + 1].split(',');
        ASSERT_EQ(f.size(), 7);
        const tenvara::ComparisonResults& r = page->rows()[i].Results;
        EXPECT_EQ(f[0].toInt(), i + 1);
        double buy = 0;
        // from_chars reads the shortest round-trip text back to the exact double, so the buying
        // cost can be compared with EXPECT_EQ.
        std::from_chars(f[1].data(), f[1].data() + f[1].size(), buy);
        EXPECT_EQ(buy, r.TotalPaidBuy) << f[1].toStdString();
        // In the default scenario every year's verdict is BuyingSaves.
        EXPECT_EQ(f[6], "BuyingSaves");
    }
    // The default scenario's 10th year, in shortest round-trip form.
    EXPECT_TRUE(lines[10].startsWith("10,51053.76036987002,98547.4889976407,"))
        << lines[10].toStdString();
}

// The costs of the "All costs" page count in every year: the table, chart, sentence, headings
// and export follow them as soon as one of its boxes is left, and go back when they are cleared.
TEST_F(OverTheYears, CostsOfTheAllCostsPageCountInEveryYear) {
    // Rent 400 again gives the break-even year 9, as in the earlier test. This is the baseline
    // before any extra costs are added.
    auto* rent = Find<TNumEdit>(*frm, "edtCurrentRent");
    rent->setValue(400);
    frm->CalcTNV(rent);
    const QString plainHeading = page->grdYears->horizontalHeaderItem(1)->text();
    EXPECT_EQ(page->lblBreakEven->text(), "Buying becomes cheaper if you stay 9 years or more.");

    // The expected figures use closing costs 3 and upkeep 1. The test sets these as cost boxes 0
    // and 2.
    tenvara::AllCostsInputs costs;
    costs.ClosingCostsPercentage = 3;
    costs.UpkeepPercentage = 1;
    auto* costsPage = Find<AllCostsPage>(*frm, "pageAllCosts");
    costsPage->costBoxes[0]->setValue(3);
    costsPage->costBoxes[2]->setValue(1);
    // Emitting exited stands for the user leaving the box. AllCostsPage handles it in costBoxExit,
    // which emits costsChanged with the new costs.
    emit costsPage->costBoxes[2]->exited();

    const std::vector<YearRow> expected = tenvara::ComputeByYear(Inputs(), costs);
    ASSERT_EQ(page->rows().size(), 30u);
    for (int i = 0; i < 30; ++i) {
        const tenvara::AllCostsResults& all = expected[i].AllCosts;
        EXPECT_EQ(Cell(i, 1), Money(all.TotalPaidBuyAllCosts)) << i;
        EXPECT_EQ(Cell(i, 3), Money(all.TotalSavingsAllCosts)) << i;
        EXPECT_EQ(Cell(i, 6),
                  all.VerdictAllCosts == tenvara::Verdict::BuyingSaves ? "Buying" : "Renting");
        EXPECT_EQ(page->chtCosts->buyingCosts()[i], all.TotalPaidBuyAllCosts);
    }
    EXPECT_EQ(page->lblBreakEven->text(),
              "With all costs, buying becomes cheaper if you stay 22 years or more.");
    // With these costs, buying becomes cheaper only from year 22, instead of year 9 without them.
    EXPECT_EQ(page->chtCosts->breakEvenYear(), 22);
    // The buying and verdict column headings gain "all costs" on a second line while any cost is
    // set.
    EXPECT_EQ(page->grdYears->horizontalHeaderItem(1)->text(), "Cost if buying,\nall costs");
    EXPECT_EQ(page->grdYears->horizontalHeaderItem(6)->text(), "Cheaper,\nall costs");
    EXPECT_EQ(page->chtCosts->buyingLabel(), "Cost if buying, all costs");

    const QString path = folder.filePath("years.csv");
    tenvara::SaveFileDialog::ScopedAnswerer answer([&](const tenvara::SaveFileRequest&) {
        return tenvara::SaveFileResult{true, path, 1};
    });
    QTest::mouseClick(page->btnExport, Qt::LeftButton);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The exported header names the all-costs columns in place of the plain buying cost and
    // savings columns.
    EXPECT_TRUE(
        file.readLine().startsWith("YearsUntilSell,TotalPaidBuyAllCosts,TotalPaidRent,"
                                   "TotalSavingsAllCosts,"));

    QTest::mouseClick(costsPage->btnClear, Qt::LeftButton);
    // Clear sets every cost to 0. The sentence, heading and chart label must all return to their
    // plain forms.
    EXPECT_EQ(page->lblBreakEven->text(), "Buying becomes cheaper if you stay 9 years or more.");
    EXPECT_EQ(page->grdYears->horizontalHeaderItem(1)->text(), plainHeading);
    EXPECT_EQ(page->chtCosts->buyingLabel(), "Effective cost if buying");
}

TEST_F(OverTheYears, ExportFailureIsReportedAndWritesNothing) {
    // The file goes into a folder that does not exist, so opening it for writing fails.
    const QString path = folder.filePath("no such folder/years.csv");
    tenvara::SaveFileDialog::ScopedAnswerer answer([&](const tenvara::SaveFileRequest&) {
        return tenvara::SaveFileResult{true, path, 1};
    });
    std::vector<tenvara::MessageBoxRequest> boxes;
    // Records every message box the page asks for, and answers Ok without showing it.
    tenvara::MessageBox::ScopedAnswerer boxAnswer([&](const tenvara::MessageBoxRequest& r) {
        boxes.push_back(r);
        return QMessageBox::Ok;
    });
    QTest::mouseClick(page->btnExport, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1u);
    // Exactly one critical box, naming the path, and no file left behind.
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes[0].text.startsWith("The table could not be saved to " + path))
        << boxes[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(path));

    // A cancelled dialog writes nothing and says nothing.
    tenvara::SaveFileDialog::ScopedAnswerer cancel(
        [&](const tenvara::SaveFileRequest&) { return tenvara::SaveFileResult{}; });
    QTest::mouseClick(page->btnExport, Qt::LeftButton);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(OverTheYears, KeyboardAndScreenReader) {
    // Key clicks only move focus within the active window, so the test waits for the window to
    // become active.
    QApplication::setActiveWindow(frm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm));
    page->grdYears->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(page->grdYears->hasFocus());
    // Arrow keys move within the table; Tab leaves it for the export button.
    page->grdYears->setCurrentCell(0, 0);
    // Down arrow from the first cell moves to row 1. Tab and Backtab then move between the table
    // and the export button.
    QTest::keyClick(page->grdYears, Qt::Key_Down);
    EXPECT_EQ(page->grdYears->currentRow(), 1);
    QTest::keyClick(page->grdYears, Qt::Key_Tab);
    EXPECT_TRUE(page->btnExport->hasFocus());
    QTest::keyClick(page->btnExport, Qt::Key_Backtab);
    EXPECT_TRUE(page->grdYears->hasFocus());

    // The table reads out cell by cell with its headings; the chart names the table as its text.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(page->grdYears);
    ASSERT_TRUE(table && table->tableInterface());
    EXPECT_FALSE(table->text(QAccessible::Name).isEmpty());
    QAccessibleInterface* cell = table->tableInterface()->cellAt(9, 1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->text(QAccessible::Name), Cell(9, 1));
    EXPECT_EQ(table->tableInterface()->columnDescription(1), "Effective cost\nif buying");
    // The chart reports the Chart role. Its description points to the table and repeats the
    // break-even sentence.
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(page->chtCosts);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->role(), QAccessible::Chart);
    EXPECT_FALSE(chart->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(
        chart->text(QAccessible::Description).contains("The table below lists the same figures."));
    EXPECT_TRUE(chart->text(QAccessible::Description)
                    .contains("Buying is cheaper from the first year on."));
}

}  // namespace
