// The recalculation: what each kind of failure leaves on the page, every trigger of the page,
// and Reset.
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "calc/Comparison.h"
#include "calc/Exceptions.h"
#include "tests/ui/MainWindowFixture.h"
#include "widgets/TFnpNumericEdit.h"
#include "widgets/TNumEdit.h"

namespace tenvara::test {
namespace {

// The twelve result boxes in the order the recalculation fills them, with their results.
std::vector<TNumEdit*> resultBoxes(const TfrmMain& w) {
    std::vector<TNumEdit*> boxes;
    // The names follow the same order as the fields in resultValues, so box i pairs with value i.
    // The failure test depends on that pairing to tell the first resultsShown boxes, which a run
    // refreshed, from the untouched rest.
    for (const char* name : {"edtAmountBorrowed", "edtMonthlyPayment", "edtTotalExpendituresBUYING",
                             "edtAppreciatedValue", "edtRemainingBalance", "edtTotalEquity",
                             "edtTaxSavings", "edtAveragePaymentBuy", "edtTotalPaidBuy",
                             "edtAveragePaymentRent", "edtTotalPaidRent", "edtTotalSavings"})
        boxes.push_back(Find<TNumEdit>(w, name));
    return boxes;
}
std::vector<double> resultValues(const ComparisonResults& r) {
    return {r.AmountBorrowed,     r.MonthlyPayment,    r.TotalExpendituresBUYING,
            r.AppreciatedValue,   r.RemainingBalance,  r.TotalEquity,
            r.TaxSavings,         r.AveragePaymentBuy, r.TotalPaidBuy,
            r.AveragePaymentRent, r.TotalPaidRent,     r.TotalSavings};
}

// The page's inputs as the recalculation reads them.
ComparisonInputs pageInputs(const TfrmMain& w, double bracket) {
    // The bracket is passed in rather than read from cbTaxRate, so expected values can be formed
    // even while that box holds text that is no number. TNumEdit's long double values are narrowed
    // to double, and the term and year count are taken as integers.
    ComparisonInputs in;
    in.CurrentRent = static_cast<double>(Find<TNumEdit>(w, "edtCurrentRent")->value());
    in.AnnualRentIncrease = Find<TFnpNumericEdit>(w, "edtAnnualRentIncreasePercent")->value();
    in.PurchasePrice = static_cast<double>(Find<TNumEdit>(w, "edtPurchasePrice")->value());
    in.DownPaymentPercentage = Find<TFnpNumericEdit>(w, "edtDownpaymentPercent")->value();
    in.TermInYears = Find<TFnpNumericEdit>(w, "edtTermYears")->integerValue();
    in.InterestRate = Find<TFnpNumericEdit>(w, "edtInterestRate")->value();
    in.YearsUntilSell = Find<TFnpNumericEdit>(w, "edtYearsUntilSell")->integerValue();
    in.HomeAppreciationPercentage = Find<TFnpNumericEdit>(w, "edtAppreciationRate")->value();
    in.PropertyTaxRate = Find<TFnpNumericEdit>(w, "edtPropertyTaxRate")->value();
    in.IncomeTaxRate = bracket;
    return in;
}

// One failing run: the inputs it puts on the page, how the run is started, and what the page must
// show afterwards. A null bracket means the year count box's exit starts the run instead.
struct FailureCase {
    const char* name;
    double purchasePrice;
    double downPaymentPercent;
    int termYears;
    int yearsUntilSell;
    const char* bracket;  // typed into the bracket box, which triggers the run itself
    int resultsShown;     // leading result boxes refreshed before the failure
    // True when the information label must show Headline for the comparison years formed before
    // the failure; false when it must keep its earlier text.
    bool headlineShown;
    // Picks which message the single message box must carry: kMathMessage or kGeneralMessage.
    bool mathError;
};

// In the amount-too-large case, a down payment of -10% on 9e16 borrows 9e16 + 9e15 = 9.9e16,
// already past 2^63/100 (about 9.22e16), so no box is refreshed. With 10% down the same price
// borrows 8.1e16, below that bound, and the case expects the failure at the appreciated value,
// index 3.
const FailureCase kFailureCases[] = {
    {"a year count of 0", 200000, 10, 30, 0, nullptr, 2, true, true},
    {"a term of 0", 200000, 10, 0, 10, nullptr, 2, true, true},
    {"an empty bracket", 200000, 10, 30, 5, "", 2, false, false},
    {"a bracket that is a word", 200000, 10, 30, 5, "high", 2, false, false},
    {"an amount borrowed too large to show", 9e16, -10, 30, 9, nullptr, 0, false, true},
    {"a home value too large to show", 9e16, 10, 30, 9, nullptr, 3, true, true},
};

class CalcTNVTest : public MainWindowTest {};

TEST_F(CalcTNVTest, AFailureRefreshesOnlyWhatComesBeforeIt) {
    for (const FailureCase& c : kFailureCases) {
        SCOPED_TRACE(c.name);
        // Each case starts its own window from the same file and drops it at the end of the loop,
        // so no case sees another's inputs or messages.
        writeIni("[GeneralValues]\nRun=1\n");
        TfrmMain& w = start();
        ASSERT_TRUE(boxes_.empty());
        // A snapshot of everything a failure must leave alone: the result values, the two labels
        // and the saved record.
        std::vector<long double> before;
        for (TNumEdit* box : resultBoxes(w)) before.push_back(box->value());
        const QString headline = Find<QLabel>(w, "lblInformation")->text();
        const QString caption = Find<QLabel>(w, "lblResults")->text();
        const tenvara::SavedValues saved = w.SavedValues;

        // New inputs, put in without a recalculation; then the run as a trigger starts it.
        Find<TNumEdit>(w, "edtPurchasePrice")->setValue(c.purchasePrice);
        // Setting the bracket text starts the run through the box's own edit handling. Without a
        // bracket, emitting exited on the year count box is the trigger, as leaving that box would
        // be.
        Find<TFnpNumericEdit>(w, "edtDownpaymentPercent")->setValue(c.downPaymentPercent);
        Find<TFnpNumericEdit>(w, "edtTermYears")->setValue(c.termYears);
        Find<TFnpNumericEdit>(w, "edtYearsUntilSell")->setValue(c.yearsUntilSell);
        if (c.bracket)
            Find<QComboBox>(w, "cbTaxRate")->setEditText(c.bracket);
        else
            emit Find<TFnpNumericEdit>(w, "edtYearsUntilSell")->exited();

        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, c.mathError ? kMathMessage : kGeneralMessage);
        EXPECT_EQ(boxes_[0].caption, "Information");

        // What the comparison forms up to the failure.
        const ComparisonInputs in = pageInputs(w, 25);
        ComparisonResults formed;
        formed.AmountBorrowed = ComputeAmountBorrowed(in);
        formed.MonthlyPayment = ComputeMonthlyPayment(in, formed.AmountBorrowed);
        formed.ComparisonYears = ComputeComparisonYears(in);
        try {
            ComputeOutcome(in, formed);
        } catch (const EMathError&) {
        }
        const std::vector<double> expected = resultValues(formed);
        const auto boxes = resultBoxes(w);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            SCOPED_TRACE(i);
            // Boxes before the failure must hold the formed values exactly; the rest must still
            // hold, bit for bit, what they held before the run.
            if (static_cast<int>(i) < c.resultsShown) {
                EXPECT_EQ(boxes[i]->value(), static_cast<long double>(expected[i]));
            } else {
                EXPECT_EQ(boxes[i]->value(), before[i]);
            }
        }
        // Only the two too-large cases reach here. The first unrefreshed value must reach 2^63/100
        // in size, confirming the inputs fail at that box and not before it.
        if (c.mathError && c.termYears && c.yearsUntilSell) {
            EXPECT_GE(std::fabs(expected[c.resultsShown]), 0x1p63 / 100)
                << "the case fails where it says";
        }
        // The headline is rewritten only in the cases that reach it, and then from the comparison
        // years formed before the failure.
        EXPECT_EQ(
            Find<QLabel>(w, "lblInformation")->text(),
            c.headlineShown ? QString::fromStdString(Headline(formed.ComparisonYears)) : headline);
        // No failure changes the results caption or writes anything to the saved record.
        EXPECT_EQ(Find<QLabel>(w, "lblResults")->text(), caption);
        EXPECT_EQ(w.SavedValues, saved);

        // Clearing the window and the captured boxes lets the next case start from nothing, as the
        // empty-message assertion at its start requires.
        window_.reset();
        boxes_.clear();
    }
}

// The values of a completed run reach the record; the years as entered, not as compared.
TEST_F(CalcTNVTest, ACompletedRunRefreshesEveryResultAndTheRecord) {
    writeIni("[GeneralValues]\nRun=1\n");
    TfrmMain& w = start();
    // With forty years until the sale, the headline must read 30 years while the record keeps the
    // 40 that was entered.
    Find<TFnpNumericEdit>(w, "edtYearsUntilSell")->setValue(40);
    Find<TNumEdit>(w, "edtCurrentRent")->setValue(1400);
    // Leaving the rent box is the trigger; the setValue calls above start nothing by themselves.
    emit Find<TNumEdit>(w, "edtCurrentRent")->exited();
    ASSERT_TRUE(boxes_.empty());

    const std::vector<double> expected = resultValues(ComputeComparison(pageInputs(w, 25)));
    const auto boxes = resultBoxes(w);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i]->value(), static_cast<long double>(expected[i]));
    EXPECT_EQ(Find<QLabel>(w, "lblInformation")->text(),
              "Comparison of Renting vs. Buying After 30 Years");
    EXPECT_EQ(Find<QLabel>(w, "lblResults")->text(), "Total Saved by BUYING");
    EXPECT_EQ(w.SavedValues.YearsUntilSell, 40);
    EXPECT_EQ(w.SavedValues.CurrentRent, 1400);
    // The caption keeps its right edge whatever its length.
    EXPECT_EQ(Find<QLabel>(w, "lblResults")->geometry().right() + 1, 531);
    EXPECT_EQ(Find<QLabel>(w, "lblInformation")->geometry().right() + 1, 641);
}

// Every trigger runs the recalculation: leaving any of the 21 boxes, each edit of the bracket
// text typed or picked, and leaving the bracket box.
class CalcTNVTriggerTest : public MainWindowTest {
protected:
    // The window is shown and made active because every trigger tested here is a focus change.
    void SetUp() override {
        MainWindowTest::SetUp();
        writeIni("[GeneralValues]\nRun=1\n");
        TfrmMain& w = start();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    void TearDown() override {
        window_->hide();
        MainWindowTest::TearDown();
    }
    // A new down payment, put in without a recalculation; true once the page shows its result.
    void changeDownPaymentQuietly(double percent) {
        Find<TFnpNumericEdit>(*window_, "edtDownpaymentPercent")->setValue(percent);
    }
    // Tells a run from no run by the amount borrowed, which assumes the purchase price stays at
    // 150000: a down payment of 12% gives 150000 - 18000 = 132000.
    bool recalculatedFor(double percent) const {
        return Find<TNumEdit>(*window_, "edtAmountBorrowed")->value() ==
               150000 - 150000 * percent / 100;
    }
    double taxSavingsFor(double bracket) const {
        return ComputeComparison(pageInputs(*window_, bracket)).TaxSavings;
    }
};

TEST_F(CalcTNVTriggerTest, LeavingAnyBoxRecalculates) {
    TfrmMain& w = *window_;
    EXPECT_EQ(QApplication::focusWidget(), Find<TNumEdit>(w, "edtCurrentRent"))
        << "activation puts the focus there";
    // The calculator page's boxes; other pages have boxes of their own.
    const auto* page = Find<QWidget>(w, "pageRentOrBuy");
    // The page's 21 line boxes, inputs and results alike, so leaving a result box must trigger as
    // well. The bracket box is appended last only as the place the focus moves to from the final
    // line box.
    std::vector<QWidget*> boxes;
    for (TNumEdit* box : page->findChildren<TNumEdit*>()) boxes.push_back(box);
    for (TFnpNumericEdit* box : page->findChildren<TFnpNumericEdit*>()) boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 21u);
    boxes.push_back(Find<QComboBox>(w, "cbTaxRate"));

    double percent = 11;
    // Each pass puts the focus in box i, changes the down payment quietly and checks the page has
    // not caught up. It then moves the focus to box i + 1 and expects the new amount borrowed.
    // Percent rises from 12, so no earlier run can satisfy the check.
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i) {
        SCOPED_TRACE(boxes[i]->metaObject()->className() + std::to_string(i));
        boxes[i]->setFocus(Qt::MouseFocusReason);
        changeDownPaymentQuietly(++percent);
        ASSERT_FALSE(recalculatedFor(percent));
        boxes[i + 1]->setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(recalculatedFor(percent));
    }
    // Leaving the bracket box.
    changeDownPaymentQuietly(++percent);
    Find<TNumEdit>(w, "edtCurrentRent")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(recalculatedFor(percent));
    EXPECT_TRUE(boxes_.empty()) << boxTexts().join('|').toStdString();
}

TEST_F(CalcTNVTriggerTest, TypingIntoAResultGivesTheComputedValueBack) {
    TfrmMain& w = *window_;
    // A result box takes the focus by clicking and accepts typing, but leaving it runs the
    // recalculation, which writes the computed payment back. $943.94 is the same text Reset gives
    // with the defaults.
    auto* const edtMonthlyPayment = Find<TNumEdit>(w, "edtMonthlyPayment");
    const long double payment = edtMonthlyPayment->value();
    edtMonthlyPayment->setFocus(Qt::MouseFocusReason);
    edtMonthlyPayment->selectAll();
    QTest::keyClicks(edtMonthlyPayment, "5");
    EXPECT_EQ(edtMonthlyPayment->text(), "5");
    Find<TNumEdit>(w, "edtCurrentRent")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edtMonthlyPayment->value(), payment);
    EXPECT_EQ(edtMonthlyPayment->text(), "$943.94");
}

TEST_F(CalcTNVTriggerTest, EachEditOfTheBracketRecalculates) {
    TfrmMain& w = *window_;
    auto* const cbTaxRate = Find<QComboBox>(w, "cbTaxRate");
    auto* const edtTaxSavings = Find<TNumEdit>(w, "edtTaxSavings");
    cbTaxRate->setFocus(Qt::TabFocusReason);
    cbTaxRate->lineEdit()->selectAll();

    // Each keystroke counts, with the text exactly as typed.
    QTest::keyClick(cbTaxRate, Qt::Key_3);
    EXPECT_EQ(cbTaxRate->currentText(), "3") << "nothing is completed from the list";
    EXPECT_EQ(edtTaxSavings->value(), static_cast<long double>(taxSavingsFor(3)));
    QTest::keyClick(cbTaxRate, Qt::Key_0);
    EXPECT_EQ(edtTaxSavings->value(), static_cast<long double>(taxSavingsFor(30)));
    QTest::keyClick(cbTaxRate, Qt::Key_Return);
    EXPECT_EQ(cbTaxRate->count(), 4) << "Enter adds nothing to the list";

    // Emptying it is reported on the keystroke that empties it.
    QTest::keyClick(cbTaxRate, Qt::Key_Backspace);
    EXPECT_TRUE(boxes_.empty());
    QTest::keyClick(cbTaxRate, Qt::Key_Backspace);
    EXPECT_EQ(boxTexts(), QStringList{kGeneralMessage});

    // Picking from the list.
    cbTaxRate->setCurrentIndex(cbTaxRate->findText("33"));
    // Picking an entry recalculates with it and adds no second message to the one from emptying.
    EXPECT_EQ(cbTaxRate->currentText(), "33");
    EXPECT_EQ(edtTaxSavings->value(), static_cast<long double>(taxSavingsFor(33)));
    EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(CalcTNVTriggerTest, ResetFromTheSecondPageBringsBackTheDefaults) {
    TfrmMain& w = *window_;
    auto* const cbTaxRate = Find<QComboBox>(w, "cbTaxRate");
    auto* const nbkMain = Find<QTabWidget>(w, "nbkMain");
    auto* const edtCurrentRent = Find<TNumEdit>(w, "edtCurrentRent");
    // The focus in the bracket box with its text emptied: Reset's move of the focus runs the
    // box's exit with the defaults in place, so nothing is reported.
    cbTaxRate->setFocus(Qt::TabFocusReason);
    cbTaxRate->lineEdit()->selectAll();
    QTest::keyClick(cbTaxRate, Qt::Key_Delete);
    ASSERT_EQ(boxes_.size(), 1u);
    boxes_.clear();
    w.btnResetClick(&w);
    EXPECT_TRUE(boxes_.empty()) << boxTexts().join('|').toStdString();
    EXPECT_EQ(cbTaxRate->currentText(), "25");

    // A second page is added when the window has none, so Reset can be seen switching back to the
    // first.
    if (nbkMain->count() < 2) nbkMain->addTab(new QWidget, "Second");
    nbkMain->setCurrentIndex(1);
    edtCurrentRent->setValue(1234);
    Find<TFnpNumericEdit>(w, "edtInterestRate")->setValue(3.25);
    Find<TFnpNumericEdit>(w, "edtTermYears")->setValue(15);
    {
        // The blocker keeps the bracket edit from starting a run, so the page holds changed inputs
        // when Reset is clicked.
        const QSignalBlocker quiet(cbTaxRate);
        cbTaxRate->setEditText("35");
    }
    w.btnResetClick(&w);

    EXPECT_EQ(nbkMain->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), edtCurrentRent);
    EXPECT_EQ(edtCurrentRent->value(), 750.0L);
    EXPECT_EQ(Find<TFnpNumericEdit>(w, "edtInterestRate")->text(), "7.500");
    EXPECT_EQ(Find<TFnpNumericEdit>(w, "edtTermYears")->text(), "30");
    EXPECT_EQ(cbTaxRate->currentText(), "25");
    EXPECT_EQ(Find<TNumEdit>(w, "edtMonthlyPayment")->text(), "$943.94");
    // Reset restores every saved value to its default except Run, which stays true.
    tenvara::SavedValues defaults = tenvara::DefaultSavedValues();
    defaults.Run = true;
    EXPECT_EQ(w.SavedValues, defaults);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(CalcTNVTriggerTest, ResetRestoresBoxesBeingTypedIn) {
    TfrmMain& w = *window_;
    auto* const edtPurchasePrice = Find<TNumEdit>(w, "edtPurchasePrice");
    auto* const edtCurrentRent = Find<TNumEdit>(w, "edtCurrentRent");
    // A number typed into Purchase Price, whose value already is the default, is not taken.
    edtPurchasePrice->setFocus(Qt::TabFocusReason);
    // The keys reach only the box's text. Reset, clicked while the box still has the focus, puts
    // back both the value and its formatted text, and the amount borrowed follows: 150000 less 10%
    // is 135000.
    QTest::keyClicks(edtPurchasePrice, "200000");
    w.btnResetClick(&w);
    EXPECT_EQ(edtPurchasePrice->value(), 150000.0L);
    EXPECT_EQ(edtPurchasePrice->text(), "$150,000.00");
    EXPECT_EQ(w.SavedValues.PurchasePrice, 150000.0);
    EXPECT_EQ(Find<TNumEdit>(w, "edtAmountBorrowed")->text(), "$135,000.00");

    // With the focus already in Current Rent, its default comes back selected: typing replaces it.
    QTest::keyClicks(edtCurrentRent, "750");
    // The focus is still in Current Rent from the Reset above, so this Reset throws away the typed
    // 750. Tab then commits the 1000 typed next to both the box and the record.
    w.btnResetClick(&w);
    EXPECT_EQ(edtCurrentRent->selectedText(), "750.00");
    QTest::keyClicks(edtCurrentRent, "1000");
    QTest::keyClick(edtCurrentRent, Qt::Key_Tab);
    EXPECT_EQ(edtCurrentRent->value(), 1000.0L);
    EXPECT_EQ(w.SavedValues.CurrentRent, 1000.0);
    EXPECT_TRUE(boxes_.empty()) << boxTexts().join('|').toStdString();
}

TEST_F(CalcTNVTriggerTest, TheWheelOverTheBracketChangesNothing) {
    TfrmMain& w = *window_;
    auto* const cbTaxRate = Find<QComboBox>(w, "cbTaxRate");
    const long double savings = Find<TNumEdit>(w, "edtTaxSavings")->value();
    // Three wheel notches, down, up and down, are sent straight to the box; the bracket text and
    // the tax savings must stay as they were.
    for (const int delta : {-120, 120, -120}) {
        const QPointF at = cbTaxRate->rect().center();
        QWheelEvent wheel(at, cbTaxRate->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(cbTaxRate, &wheel);
    }
    EXPECT_EQ(cbTaxRate->currentText(), "25");
    EXPECT_EQ(Find<TNumEdit>(w, "edtTaxSavings")->value(), savings);
}

}  // namespace
}  // namespace tenvara::test
