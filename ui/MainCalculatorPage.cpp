// The "Rent or Buy?" page: its layout, the saved values shown in it, and Reset.
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QTabWidget>

#include "Main.h"
#include "Comparison.h"
#include "Exceptions.h"
#include "NumberText.h"
#include "widgets/TFnpNumericEdit.h"
#include "widgets/TNumEdit.h"

#include <QSignalBlocker>

namespace {

constexpr int LeftLabelRight = 206;
constexpr int LeftBoxLeft = 213;
constexpr int RightLabelRight = 531;
constexpr int RightBoxLeft = 538;
constexpr int BoxWidth = 103;
constexpr int BoxHeight = 23;

// A caption right-aligned so that it ends at rightEdge.
QLabel* addLabel(QWidget* page, const QString& text, int rightEdge, int top, const QString& hint = {}) {
    auto* label = new QLabel(text, page);
    label->adjustSize();
    label->move(rightEdge - label->width(), top);
    if (!hint.isEmpty()) label->setToolTip(hint);
    return label;
}

void placeBox(QWidget* box, int left, int top, bool isResult) {
    box->setGeometry(left, top, BoxWidth, BoxHeight);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, isResult ? QColor(Qt::yellow) : QColor(Qt::white));
    box->setPalette(palette);
    // Results can be clicked into and typed over, but the Tab key passes them by.
    if (isResult) box->setFocusPolicy(Qt::ClickFocus);
}

QLabel* addHeader(QWidget* page, const QString& text, int rightEdge) {
    auto* label = addLabel(page, text, rightEdge, 13);
    QFont font = label->font();
    font.setPixelSize(11);  // 8 point at 96 dots per inch
    font.setBold(true);
    label->setFont(font);
    label->adjustSize();
    label->move(rightEdge - label->width(), 13);
    return label;
}

const char* const HintExpenditures =
    "This is total you will have spent on the home which is calculated as: (monthly payment x "
    "number of months until you sell) + downpayment + property taxes until you sell";
const char* const HintRemaining =
    "This is what you will still owe on your mortgage loan at the time you plan to sell.";
const char* const HintAppreciated =
    "This is the appreciated value of your home at the time you plan to sell.";
const char* const HintEquity = "This is the equity you will own at the time you plan to sell.";
const char* const HintSavings =
    "This is the amount you will save through interest deductions on your federal taxes based "
    "upon your federal tax rate.";
const char* const HintAverageBuy =
    "Your effective monthly payment is the amount you will \"pay\" after your savings are "
    "subtracted from your costs.";
const char* const HintTotalBuy =
    "This is the total effective cost you will have paid during the comparison period.";
const char* const HintAverageRent =
    "This is the average rent payment during the time until you sell.  It accounts for the "
    "annual rent increase.";
const char* const HintTotalRent =
    "This is the total you will pay in rent payments during the comparison period.";
const char* const HintResults =
    "This is the amount you would save in this scenario by purchasing a home instead of renting.";

}  // namespace

void TfrmMain::buildCalculatorPage(QWidget* page) {
    auto money = [page](int left, int top, bool isResult) {
        auto* box = new TNumEdit(page);
        placeBox(box, left, top, isResult);
        return box;
    };
    auto rate = [page](int left, int top) {
        auto* box = new TFnpNumericEdit(3, page);
        placeBox(box, left, top, false);
        return box;
    };
    auto years = [page](int left, int top) {
        auto* box = new TFnpNumericEdit(0, page);
        placeBox(box, left, top, false);
        return box;
    };

    addHeader(page, "Enter the Proper Values Below", 316);
    lblInformation = addHeader(page, "Comparison of Renting vs. Buying After XX Years", 641);

    // Left column: the inputs, with two results between them.
    addLabel(page, "Current Rent", LeftLabelRight, 38);
    edtCurrentRent = money(LeftBoxLeft, 34, false);
    addLabel(page, "Annual Rent Increase (%)", LeftLabelRight, 63);
    edtAnnualRentIncreasePercent = rate(LeftBoxLeft, 58);
    addLabel(page, "Purchase Price of Home", LeftLabelRight, 86);
    edtPurchasePrice = money(LeftBoxLeft, 82, false);
    addLabel(page, "Down Payment Percentage (%)", LeftLabelRight, 109);
    edtDownpaymentPercent = rate(LeftBoxLeft, 106);
    addLabel(page, "Amount Borrowed", LeftLabelRight, 134);
    edtAmountBorrowed = money(LeftBoxLeft, 130, true);
    addLabel(page, "Term of Mortgage Loan in Years", LeftLabelRight, 158);
    edtTermYears = years(LeftBoxLeft, 154);
    addLabel(page, "Interest Rate on Mortgage (%)", LeftLabelRight, 182);
    edtInterestRate = rate(LeftBoxLeft, 178);
    // A label without a buddy shows its text as it stands: a single ampersand.
    addLabel(page, "Your Monthly Payment (P&I)", LeftLabelRight, 206);
    edtMonthlyPayment = money(LeftBoxLeft, 202, true);
    addLabel(page, "Years You Will Own Before Selling", LeftLabelRight, 230);
    edtYearsUntilSell = years(LeftBoxLeft, 226);
    addLabel(page, "Annual Home Appreciation Rate (%)", LeftLabelRight, 255);
    edtAppreciationRate = rate(LeftBoxLeft, 250);
    addLabel(page, "Annual Property Tax Rate (%)", LeftLabelRight, 278);
    edtPropertyTaxRate = rate(LeftBoxLeft, 274);

    // Right column: the results.
    addLabel(page, "Total Expenditures if BUYING", RightLabelRight, 38, HintExpenditures);
    edtTotalExpendituresBUYING = money(RightBoxLeft, 34, true);
    addLabel(page, "Remaining Mortgage Balance", RightLabelRight, 62, HintRemaining);
    edtRemainingBalance = money(RightBoxLeft, 58, true);
    addLabel(page, "Appreciated Home Value", RightLabelRight, 86, HintAppreciated);
    edtAppreciatedValue = money(RightBoxLeft, 82, true);
    addLabel(page, "Total Equity", RightLabelRight, 110, HintEquity);
    edtTotalEquity = money(RightBoxLeft, 106, true);
    addLabel(page, "Federal Tax Rate", 437, 134);
    cbTaxRate = new QComboBox(page);
    cbTaxRate->setEditable(true);
    // The text is taken as typed: no completion from the list, and Enter adds nothing to it.
    cbTaxRate->setCompleter(nullptr);
    cbTaxRate->setInsertPolicy(QComboBox::NoInsert);
    // The wheel passing over the box neither takes the focus there (which would leave the box
    // being typed in) nor picks another bracket (the window filters it out).
    cbTaxRate->setFocusPolicy(Qt::StrongFocus);
    cbTaxRate->addItems({"25", "28", "33", "35"});
    cbTaxRate->setEditText("25");
    cbTaxRate->setGeometry(442, 130, 41, BoxHeight);
    addLabel(page, "Savings", RightLabelRight, 134, HintSavings);
    edtTaxSavings = money(RightBoxLeft, 130, true);
    addLabel(page, "Average Effective Monthly Cost", RightLabelRight, 158, HintAverageBuy);
    edtAveragePaymentBuy = money(RightBoxLeft, 154, true);
    addLabel(page, "Total Effective Cost if BUYING", RightLabelRight, 182, HintTotalBuy);
    edtTotalPaidBuy = money(RightBoxLeft, 178, true);
    addLabel(page, "Average Monthly Rent Payment", RightLabelRight, 230, HintAverageRent);
    edtAveragePaymentRent = money(RightBoxLeft, 226, true);
    addLabel(page, "Total Cost if RENTING", RightLabelRight, 254, HintTotalRent);
    edtTotalPaidRent = money(RightBoxLeft, 250, true);
    lblResults = addLabel(page, "Total Saved by BUYING", RightLabelRight, 278, HintResults);
    edtTotalSavings = money(RightBoxLeft, 274, true);

    // The Tab key visits the inputs top to bottom, then the tax bracket.
    QWidget* order[] = {edtCurrentRent,      edtAnnualRentIncreasePercent,
                        edtPurchasePrice,    edtDownpaymentPercent,
                        edtTermYears,        edtInterestRate,
                        edtYearsUntilSell,   edtAppreciationRate,
                        edtPropertyTaxRate,  cbTaxRate};
    for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

std::vector<tenvara::KeyProblem> TfrmMain::ShowSavedValues() {
    // A money box cannot show 2^63 cents or more; such a value would stop every start.
    std::vector<tenvara::KeyProblem> problems;
    const tenvara::SavedValues defaults = DefaultSavedValues();
    const auto money = [&](TNumEdit* box, double tenvara::SavedValues::*field, const QString& key) {
        try {
            box->setValue(SavedValues.*field);
        } catch (const tenvara::EMathError&) {
            problems.push_back({key, QString("'%1' is too large an amount to be shown")
                                         .arg(tenvara::formatDecimal(SavedValues.*field))});
            SavedValues.*field = defaults.*field;
            box->setValue(SavedValues.*field);
        }
    };
    money(edtCurrentRent, &tenvara::SavedValues::CurrentRent, "CurrentRent");
    edtAnnualRentIncreasePercent->setValue(SavedValues.AnnualRentIncrease);
    money(edtPurchasePrice, &tenvara::SavedValues::PurchasePrice, "PurchasePrice");
    edtDownpaymentPercent->setValue(SavedValues.DownPaymentPercentage);
    edtTermYears->setValue(SavedValues.TermInYears);
    edtInterestRate->setValue(SavedValues.InterestRate);
    edtYearsUntilSell->setValue(SavedValues.YearsUntilSell);
    edtAppreciationRate->setValue(SavedValues.HomeAppreciationPercentage);
    edtPropertyTaxRate->setValue(SavedValues.PropertyTaxRate);
    const QSignalBlocker quiet(cbTaxRate);
    cbTaxRate->setEditText(SavedValues.IncomeTaxRate);
    return problems;
}

void TfrmMain::btnResetClick(QObject* sender) {
    nbkMain->setCurrentIndex(0);

    // Every box shows its default afresh, also one being typed in whose value already equals it.
    const tenvara::ComparisonInputs d = tenvara::DefaultInputs();
    edtCurrentRent->resetValue(d.CurrentRent);
    edtAnnualRentIncreasePercent->setValue(d.AnnualRentIncrease);
    edtPurchasePrice->resetValue(d.PurchasePrice);
    edtDownpaymentPercent->setValue(d.DownPaymentPercentage);
    edtTermYears->setValue(d.TermInYears);
    edtInterestRate->setValue(d.InterestRate);
    edtYearsUntilSell->setValue(d.YearsUntilSell);
    edtAppreciationRate->setValue(d.HomeAppreciationPercentage);
    edtPropertyTaxRate->setValue(d.PropertyTaxRate);
    {
        const QSignalBlocker quiet(cbTaxRate);
        cbTaxRate->setEditText(QString::number(d.IncomeTaxRate));
    }

    // Moving the focus lets the box that had it run its exit event, with the defaults in place.
    // The whole text is selected even when the focus was there already, so typing replaces it.
    edtCurrentRent->setFocus(Qt::OtherFocusReason);
    edtCurrentRent->selectAll();
    CalcTNV(sender);
}
