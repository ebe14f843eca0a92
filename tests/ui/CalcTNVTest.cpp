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
    return {w.edtAmountBorrowed,     w.edtMonthlyPayment,    w.edtTotalExpendituresBUYING,
            w.edtAppreciatedValue,   w.edtRemainingBalance,  w.edtTotalEquity,
            w.edtTaxSavings,         w.edtAveragePaymentBuy, w.edtTotalPaidBuy,
            w.edtAveragePaymentRent, w.edtTotalPaidRent,     w.edtTotalSavings};
}
std::vector<double> resultValues(const ComparisonResults& r) {
    return {r.AmountBorrowed,     r.MonthlyPayment,    r.TotalExpendituresBUYING,
            r.AppreciatedValue,   r.RemainingBalance,  r.TotalEquity,
            r.TaxSavings,         r.AveragePaymentBuy, r.TotalPaidBuy,
            r.AveragePaymentRent, r.TotalPaidRent,     r.TotalSavings};
}

// The page's inputs as the recalculation reads them.
ComparisonInputs pageInputs(const TfrmMain& w, double bracket) {
    ComparisonInputs in;
    in.CurrentRent = static_cast<double>(w.edtCurrentRent->value());
    in.AnnualRentIncrease = w.edtAnnualRentIncreasePercent->value();
    in.PurchasePrice = static_cast<double>(w.edtPurchasePrice->value());
    in.DownPaymentPercentage = w.edtDownpaymentPercent->value();
    in.TermInYears = w.edtTermYears->integerValue();
    in.InterestRate = w.edtInterestRate->value();
    in.YearsUntilSell = w.edtYearsUntilSell->integerValue();
    in.HomeAppreciationPercentage = w.edtAppreciationRate->value();
    in.PropertyTaxRate = w.edtPropertyTaxRate->value();
    in.IncomeTaxRate = bracket;
    return in;
}

struct FailureCase {
    const char* name;
    double purchasePrice;
    double downPaymentPercent;
    int termYears;
    int yearsUntilSell;
    const char* bracket;  // typed into the bracket box, which triggers the run itself
    int resultsShown;     // leading result boxes refreshed before the failure
    bool headlineShown;
    bool mathError;
};

const FailureCase failureCases[] = {
    {"a year count of 0", 200000, 10, 30, 0, nullptr, 2, true, true},
    {"a term of 0", 200000, 10, 0, 10, nullptr, 2, true, true},
    {"an empty bracket", 200000, 10, 30, 5, "", 2, false, false},
    {"a bracket that is a word", 200000, 10, 30, 5, "high", 2, false, false},
    {"an amount borrowed too large to show", 9e16, -10, 30, 9, nullptr, 0, false, true},
    {"a home value too large to show", 9e16, 10, 30, 9, nullptr, 3, true, true},
};

class CalcTNVTest : public MainWindowTest {};

TEST_F(CalcTNVTest, AFailureRefreshesOnlyWhatComesBeforeIt) {
    for (const FailureCase& c : failureCases) {
        SCOPED_TRACE(c.name);
        writeIni("[GeneralValues]\nRun=1\n");
        TfrmMain& w = start();
        ASSERT_TRUE(boxes_.empty());
        std::vector<long double> before;
        for (TNumEdit* box : resultBoxes(w)) before.push_back(box->value());
        const QString headline = w.lblInformation->text();
        const QString caption = w.lblResults->text();
        const tenvara::SavedValues saved = w.SavedValues;

        // New inputs, put in without a recalculation; then the run as a trigger starts it.
        w.edtPurchasePrice->setValue(c.purchasePrice);
        w.edtDownpaymentPercent->setValue(c.downPaymentPercent);
        w.edtTermYears->setValue(c.termYears);
        w.edtYearsUntilSell->setValue(c.yearsUntilSell);
        if (c.bracket)
            w.cbTaxRate->setEditText(c.bracket);
        else
            emit w.edtYearsUntilSell->exited();

        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, c.mathError ? MathMessage : GeneralMessage);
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
            if (static_cast<int>(i) < c.resultsShown) {
                EXPECT_EQ(boxes[i]->value(), static_cast<long double>(expected[i]));
            } else {
                EXPECT_EQ(boxes[i]->value(), before[i]);
            }
        }
        if (c.mathError && c.termYears && c.yearsUntilSell) {
            EXPECT_GE(std::fabs(expected[c.resultsShown]), 0x1p63 / 100)
                << "the case fails where it says";
        }
        EXPECT_EQ(
            w.lblInformation->text(),
            c.headlineShown ? QString::fromStdString(Headline(formed.ComparisonYears)) : headline);
        EXPECT_EQ(w.lblResults->text(), caption);
        EXPECT_EQ(w.SavedValues, saved);

        window_.reset();
        boxes_.clear();
    }
}

// The values of a completed run reach the record; the years as entered, not as compared.
TEST_F(CalcTNVTest, ACompletedRunRefreshesEveryResultAndTheRecord) {
    writeIni("[GeneralValues]\nRun=1\n");
    TfrmMain& w = start();
    w.edtYearsUntilSell->setValue(40);
    w.edtCurrentRent->setValue(1400);
    emit w.edtCurrentRent->exited();
    ASSERT_TRUE(boxes_.empty());

    const std::vector<double> expected = resultValues(ComputeComparison(pageInputs(w, 25)));
    const auto boxes = resultBoxes(w);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i]->value(), static_cast<long double>(expected[i]));
    EXPECT_EQ(w.lblInformation->text(), "Comparison of Renting vs. Buying After 30 Years");
    EXPECT_EQ(w.lblResults->text(), "Total Saved by BUYING");
    EXPECT_EQ(w.SavedValues.YearsUntilSell, 40);
    EXPECT_EQ(w.SavedValues.CurrentRent, 1400);
    // The caption keeps its right edge whatever its length.
    EXPECT_EQ(w.lblResults->geometry().right() + 1, 531);
    EXPECT_EQ(w.lblInformation->geometry().right() + 1, 641);
}

// Every trigger runs the recalculation: leaving any of the 21 boxes, each edit of the bracket
// text typed or picked, and leaving the bracket box.
class CalcTNVTriggerTest : public MainWindowTest {
protected:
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
        window_->edtDownpaymentPercent->setValue(percent);
    }
    bool recalculatedFor(double percent) const {
        return window_->edtAmountBorrowed->value() == 150000 - 150000 * percent / 100;
    }
    double taxSavingsFor(double bracket) const {
        return ComputeComparison(pageInputs(*window_, bracket)).TaxSavings;
    }
};

TEST_F(CalcTNVTriggerTest, LeavingAnyBoxRecalculates) {
    TfrmMain& w = *window_;
    EXPECT_EQ(QApplication::focusWidget(), w.edtCurrentRent) << "activation puts the focus there";
    // The calculator page's boxes; other pages have boxes of their own.
    std::vector<QWidget*> boxes;
    for (TNumEdit* box : w.pageRentOrBuy->findChildren<TNumEdit*>()) boxes.push_back(box);
    for (TFnpNumericEdit* box : w.pageRentOrBuy->findChildren<TFnpNumericEdit*>())
        boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 21u);
    boxes.push_back(w.cbTaxRate);

    double percent = 11;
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
    w.edtCurrentRent->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(recalculatedFor(percent));
    EXPECT_TRUE(boxes_.empty()) << boxTexts().join('|').toStdString();
}

TEST_F(CalcTNVTriggerTest, TypingIntoAResultGivesTheComputedValueBack) {
    TfrmMain& w = *window_;
    const long double payment = w.edtMonthlyPayment->value();
    w.edtMonthlyPayment->setFocus(Qt::MouseFocusReason);
    w.edtMonthlyPayment->selectAll();
    QTest::keyClicks(w.edtMonthlyPayment, "5");
    EXPECT_EQ(w.edtMonthlyPayment->text(), "5");
    w.edtCurrentRent->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.edtMonthlyPayment->value(), payment);
    EXPECT_EQ(w.edtMonthlyPayment->text(), "$943.94");
}

TEST_F(CalcTNVTriggerTest, EachEditOfTheBracketRecalculates) {
    TfrmMain& w = *window_;
    w.cbTaxRate->setFocus(Qt::TabFocusReason);
    w.cbTaxRate->lineEdit()->selectAll();

    // Each keystroke counts, with the text exactly as typed.
    QTest::keyClick(w.cbTaxRate, Qt::Key_3);
    EXPECT_EQ(w.cbTaxRate->currentText(), "3") << "nothing is completed from the list";
    EXPECT_EQ(w.edtTaxSavings->value(), static_cast<long double>(taxSavingsFor(3)));
    QTest::keyClick(w.cbTaxRate, Qt::Key_0);
    EXPECT_EQ(w.edtTaxSavings->value(), static_cast<long double>(taxSavingsFor(30)));
    QTest::keyClick(w.cbTaxRate, Qt::Key_Return);
    EXPECT_EQ(w.cbTaxRate->count(), 4) << "Enter adds nothing to the list";

    // Emptying it is reported on the keystroke that empties it.
    QTest::keyClick(w.cbTaxRate, Qt::Key_Backspace);
    EXPECT_TRUE(boxes_.empty());
    QTest::keyClick(w.cbTaxRate, Qt::Key_Backspace);
    EXPECT_EQ(boxTexts(), QStringList{GeneralMessage});

    // Picking from the list.
    w.cbTaxRate->setCurrentIndex(w.cbTaxRate->findText("33"));
    EXPECT_EQ(w.cbTaxRate->currentText(), "33");
    EXPECT_EQ(w.edtTaxSavings->value(), static_cast<long double>(taxSavingsFor(33)));
    EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(CalcTNVTriggerTest, ResetFromTheSecondPageBringsBackTheDefaults) {
    TfrmMain& w = *window_;
    // The focus in the bracket box with its text emptied: Reset's move of the focus runs the
    // box's exit with the defaults in place, so nothing is reported.
    w.cbTaxRate->setFocus(Qt::TabFocusReason);
    w.cbTaxRate->lineEdit()->selectAll();
    QTest::keyClick(w.cbTaxRate, Qt::Key_Delete);
    ASSERT_EQ(boxes_.size(), 1u);
    boxes_.clear();
    w.btnResetClick(&w);
    EXPECT_TRUE(boxes_.empty()) << boxTexts().join('|').toStdString();
    EXPECT_EQ(w.cbTaxRate->currentText(), "25");

    if (w.nbkMain->count() < 2) w.nbkMain->addTab(new QWidget, "Second");
    w.nbkMain->setCurrentIndex(1);
    w.edtCurrentRent->setValue(1234);
    w.edtInterestRate->setValue(3.25);
    w.edtTermYears->setValue(15);
    {
        const QSignalBlocker quiet(w.cbTaxRate);
        w.cbTaxRate->setEditText("35");
    }
    w.btnResetClick(&w);

    EXPECT_EQ(w.nbkMain->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w.edtCurrentRent);
    EXPECT_EQ(w.edtCurrentRent->value(), 750.0L);
    EXPECT_EQ(w.edtInterestRate->text(), "7.500");
    EXPECT_EQ(w.edtTermYears->text(), "30");
    EXPECT_EQ(w.cbTaxRate->currentText(), "25");
    EXPECT_EQ(w.edtMonthlyPayment->text(), "$943.94");
    tenvara::SavedValues defaults = tenvara::DefaultSavedValues();
    defaults.Run = true;
    EXPECT_EQ(w.SavedValues, defaults);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(CalcTNVTriggerTest, ResetRestoresBoxesBeingTypedIn) {
    TfrmMain& w = *window_;
    // A number typed into Purchase Price, whose value already is the default, is not taken.
    w.edtPurchasePrice->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w.edtPurchasePrice, "200000");
    w.btnResetClick(&w);
    EXPECT_EQ(w.edtPurchasePrice->value(), 150000.0L);
    EXPECT_EQ(w.edtPurchasePrice->text(), "$150,000.00");
    EXPECT_EQ(w.SavedValues.PurchasePrice, 150000.0);
    EXPECT_EQ(w.edtAmountBorrowed->text(), "$135,000.00");

    // With the focus already in Current Rent, its default comes back selected: typing replaces it.
    QTest::keyClicks(w.edtCurrentRent, "750");
    w.btnResetClick(&w);
    EXPECT_EQ(w.edtCurrentRent->selectedText(), "750.00");
    QTest::keyClicks(w.edtCurrentRent, "1000");
    QTest::keyClick(w.edtCurrentRent, Qt::Key_Tab);
    EXPECT_EQ(w.edtCurrentRent->value(), 1000.0L);
    EXPECT_EQ(w.SavedValues.CurrentRent, 1000.0);
    EXPECT_TRUE(boxes_.empty()) << boxTexts().join('|').toStdString();
}

TEST_F(CalcTNVTriggerTest, TheWheelOverTheBracketChangesNothing) {
    TfrmMain& w = *window_;
    const long double savings = w.edtTaxSavings->value();
    for (const int delta : {-120, 120, -120}) {
        const QPointF at = w.cbTaxRate->rect().center();
        QWheelEvent wheel(at, w.cbTaxRate->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.cbTaxRate, &wheel);
    }
    EXPECT_EQ(w.cbTaxRate->currentText(), "25");
    EXPECT_EQ(w.edtTaxSavings->value(), savings);
}

}  // namespace
}  // namespace tenvara::test
