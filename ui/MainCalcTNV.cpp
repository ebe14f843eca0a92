// The recalculation: read the page, compute step by step, show each result as it is formed.
// A failure at any step leaves everything after it as it was.
#include <QComboBox>
#include <QLabel>

#include "Comparison.h"
#include "Main.h"
#include "NumberText.h"
#include "OverTheYearsPage.h"
#include "widgets/TFnpNumericEdit.h"
#include "widgets/TNumEdit.h"

namespace {

// The headline and the verdict caption keep their right edge whatever their text.
void setCaption(QLabel* label, const std::string& text) {
    const int right = label->x() + label->width();
    label->setText(QString::fromStdString(text));
    label->adjustSize();
    label->move(right - label->width(), label->y());
}

}  // namespace

void TfrmMain::CalcTNV(QObject* /*sender*/) {
    OverTheYearsPage::RunWatch yearsWatch(pageOverTheYears);  // a run that throws leaves it failed
    tenvara::ComparisonInputs in;
    tenvara::ComparisonResults out;

    in.CurrentRent = edtCurrentRent->value();
    in.AnnualRentIncrease = edtAnnualRentIncreasePercent->value();
    in.PurchasePrice = edtPurchasePrice->value();
    in.DownPaymentPercentage = edtDownpaymentPercent->value();
    out.AmountBorrowed = tenvara::ComputeAmountBorrowed(in);
    edtAmountBorrowed->setValue(out.AmountBorrowed);

    in.TermInYears = edtTermYears->integerValue();
    in.InterestRate = edtInterestRate->value();
    out.MonthlyPayment = tenvara::ComputeMonthlyPayment(in, out.AmountBorrowed);
    edtMonthlyPayment->setValue(out.MonthlyPayment);

    in.YearsUntilSell = edtYearsUntilSell->integerValue();
    in.HomeAppreciationPercentage = edtAppreciationRate->value();
    in.PropertyTaxRate = edtPropertyTaxRate->value();
    in.IncomeTaxRate = tenvara::decimalFromText(cbTaxRate->currentText());
    out.ComparisonYears = tenvara::ComputeComparisonYears(in);
    setCaption(lblInformation, tenvara::Headline(out.ComparisonYears));

    tenvara::ComputeOutcome(in, out);

    edtTotalExpendituresBUYING->setValue(out.TotalExpendituresBUYING);
    edtAppreciatedValue->setValue(out.AppreciatedValue);
    edtRemainingBalance->setValue(out.RemainingBalance);
    edtTotalEquity->setValue(out.TotalEquity);
    edtTaxSavings->setValue(out.TaxSavings);
    edtAveragePaymentBuy->setValue(out.AveragePaymentBuy);
    edtTotalPaidBuy->setValue(out.TotalPaidBuy);
    edtAveragePaymentRent->setValue(out.AveragePaymentRent);
    edtTotalPaidRent->setValue(out.TotalPaidRent);
    edtTotalSavings->setValue(out.TotalSavings);
    setCaption(lblResults, tenvara::VerdictCaption(out.Verdict));

    // Only a run that got this far refreshes what the settings file will receive.
    SavedValues.CurrentRent = edtCurrentRent->value();
    SavedValues.AnnualRentIncrease = edtAnnualRentIncreasePercent->value();
    SavedValues.PurchasePrice = edtPurchasePrice->value();
    SavedValues.DownPaymentPercentage = edtDownpaymentPercent->value();
    SavedValues.TermInYears = edtTermYears->integerValue();
    SavedValues.InterestRate = edtInterestRate->value();
    SavedValues.YearsUntilSell = edtYearsUntilSell->integerValue();
    SavedValues.HomeAppreciationPercentage = edtAppreciationRate->value();
    SavedValues.PropertyTaxRate = edtPropertyTaxRate->value();
    yearsWatch.computed(in);
}
