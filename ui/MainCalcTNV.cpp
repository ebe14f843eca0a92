// The recalculation: read the page, compute step by step, show each result as it is formed.
// A failure at any step leaves everything after it as it was.
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>

#include "calc/Comparison.h"
#include "settings/NumberText.h"
#include "ui/AllCostsPage.h"
#include "ui/CalculatorPageFields.h"
#include "ui/Main.h"
#include "ui/OverTheYearsPage.h"
#include "ui/WhatIfPage.h"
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
    // A run that throws leaves the pages that follow it failed.
    bool computed = false;
    const auto failed = qScopeGuard([this, &computed] {
        if (computed) return;
        if (pageWhatIf) pageWhatIf->showInputsDoNotCompute();
        if (pageAllCosts) pageAllCosts->showInputsDoNotCompute();
        if (pageOverTheYears) pageOverTheYears->showInputsDoNotCompute();
    });
    tenvara::ComparisonInputs in;
    tenvara::ComparisonResults out;
    tenvara::ComparisonWorking working;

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

    tenvara::ComputeOutcome(in, out, working);

    // Each result in the table's order; a box that cannot show its value stops the run there.
    for (const tenvara::page::Field& field : tenvara::page::Fields())
        if (field.role == tenvara::page::Role::Outcome)
            (this->*field.money)->setValue(out.*field.result);
    setCaption(lblResults, tenvara::VerdictCaption(out.Verdict));

    // Only a run that got this far refreshes what the settings file will receive.
    tenvara::RecordInputs(in, SavedValues);
    computed = true;
    if (pageOverTheYears) pageOverTheYears->showScenario(in);
    if (pageAllCosts) pageAllCosts->showComparison(in, out, working);
    if (pageWhatIf) pageWhatIf->showScenario(in);
}
