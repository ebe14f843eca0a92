/*
 * Counts costs beyond the loan against the comparison from the calculator page. The calculator
 * passes its inputs, results and working through showComparison, or reports failure through
 * showInputsDoNotCompute. Those calls, setCosts, and leaving a cost box all end in refresh.
 * refresh runs ComputeAllCosts on the stored comparison and the current box values, then fills the
 * read-only result boxes, the captions and the sentence. Leaving a box or pressing Clear emits
 * costsChanged with the costs then in the boxes. figures_ holds the latest all-costs results only
 * when the last refresh succeeded.
 */
#include "ui/AllCostsPage.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <cmath>
#include <limits>

#include "calc/Exceptions.h"
#include "platform/Application.h"
#include "ui/AllCostsPageFields.h"
#include "ui/PageLayout.h"
#include "widgets/MoneyText.h"
#include "widgets/TFnpNumericEdit.h"

namespace {

using tenvara::Verdict;
using tenvara::allcosts::kInputFields;
using tenvara::allcosts::kResultFields;
using tenvara::allcosts::kSavedRow;
using tenvara::page::addHeader;
using tenvara::page::addLabel;
using tenvara::page::kBoxWidth;
using tenvara::page::kRightBoxLeft;
using tenvara::page::kRightLabelRight;
using tenvara::page::placeBox;

// The calculator page's measures; the left column stands a little further left, so that the
// longest caption on the right keeps clear of its boxes.
constexpr int kLeftLabelRight = 190;
constexpr int kLeftBoxLeft = 197;

// Amounts that fitsInCents accepts are shown as money. Any other value is shown in general
// notation with 6 significant digits, so an overflowing figure still has readable text.
QString Amount(double value) {
    const QLocale locale;
    if (tenvara::money::fitsInCents(value)) return tenvara::money::shownText(value, locale);
    return locale.toString(value, 'g', 6);
}

// "buying saves $1,234.56", "renting saves ..." or "the benefits are a toss-up".
QString Outcome(Verdict verdict, double saved) {
    // TossUp leaves the switch and reaches the shared toss-up text after it. So does any verdict
    // value not listed.
    switch (verdict) {
        case Verdict::BuyingSaves:
            return "buying saves " + Amount(saved);
        case Verdict::RentingSaves:
            return "renting saves " + Amount(saved);
        case Verdict::TossUp:
            break;
    }
    return "the benefits are a toss-up";
}

}  // namespace

AllCostsPage::AllCostsPage(QWidget* parent) : QWidget(parent) {
    setObjectName("pageAllCosts");

    addHeader(this, "Enter the Costs Beyond the Loan", kLeftBoxLeft + kBoxWidth);
    addHeader(this, "Buying With All Costs vs. Renting", 641);

    for (std::size_t i = 0; i < kInputFields.size(); ++i) {
        const tenvara::allcosts::InputField& field = kInputFields[i];
        // The box is stored in costBoxes at the same index as its field in kInputFields; costs()
        // and setCosts rely on this pairing. Each box starts at 0, so the page begins with no
        // extra costs.
        auto* box = costBoxes[i] = new tenvara::TFnpNumericEdit(3, this);
        box->setObjectName(field.name);
        box->setValue(0);
        box->setToolTip(field.hint);
        placeBox(box, kLeftBoxLeft, field.top, false);
        addLabel(this, field.caption, kLeftLabelRight, field.top + 4, field.hint, box);
        // The lambda captures its own box, so each box's exit handler passes that box to
        // costBoxExit.
        tenvara::Application::connectHandler(box, &tenvara::TFnpNumericEdit::exited, this,
                                             [this, box] { costBoxExit(box); });
    }

    // Made after the four boxes: the order of making is the Tab order.
    btnClear = new QPushButton("Clear", this);
    btnClear->setObjectName("btnClear");
    btnClear->setToolTip(
        "Set the four percentages to 0: the figures are then the Rent or Buy? "
        "page's.");
    btnClear->setGeometry(kLeftBoxLeft, 142, kBoxWidth, 25);
    tenvara::Application::connectHandler(btnClear, &QPushButton::clicked, this,
                                         [this] { btnClearClick(btnClear); });

    for (std::size_t i = 0; i < kResultFields.size(); ++i) {
        const tenvara::allcosts::ResultField& field = kResultFields[i];
        // Result boxes are stored in resultBoxes by their index in kResultFields, the index
        // showFigure and refresh use.
        auto* box = resultBoxes[i] = new QLineEdit(this);
        box->setObjectName(field.name);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The figures can be clicked into and copied, but the Tab key passes them by.
        box->setFocusPolicy(Qt::ClickFocus);
        box->setToolTip(field.hint);
        box->setAccessibleDescription(QString(field.hint) +
                                      " Worked out again whenever an input is left.");
        placeBox(box, kRightBoxLeft, field.top, true);
        QString caption = field.caption;
        // A caption with a placeholder shows "XX" until refresh fills it with "the" or the
        // comparison's year count.
        if (caption.contains("%1")) caption = caption.arg("XX");
        // The labels are kept so refresh can rename them. A failure message also quotes the
        // caption of the step that failed.
        resultCaptions[i] = addLabel(this, caption, kRightLabelRight, field.top + 4, {}, box);
        resultCaptions[i]->setToolTip(field.hint);
    }

    lblSentence = new QLabel(this);
    lblSentence->setObjectName("lblSentence");
    lblSentence->setWordWrap(true);
    QFont bold = lblSentence->font();
    bold.setBold(true);
    lblSentence->setFont(bold);
    lblSentence->setGeometry(16, 246, 625, 48);
    lblSentence->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // No comparison has arrived yet, so this shows empty figures and an empty sentence.
    refresh();
}

// Each field's member pointer writes the value of the box at the same index into the matching
// AllCostsInputs field.
tenvara::AllCostsInputs AllCostsPage::costs() const {
    tenvara::AllCostsInputs costs;
    for (std::size_t i = 0; i < kInputFields.size(); ++i)
        costs.*kInputFields[i].cost = costBoxes[i]->value();
    return costs;
}

void AllCostsPage::setCosts(const tenvara::AllCostsInputs& costs) {
    for (std::size_t i = 0; i < kInputFields.size(); ++i) {
        const double value = costs.*kInputFields[i].cost;
        // A value the box cannot show (from a hand-edited file) would be no percentage at all.
        costBoxes[i]->setValue(std::isfinite(value) ? value : 0);
    }
    // setCosts only redraws and emits no costsChanged. btnClearClick emits after calling it.
    refresh();
}

void AllCostsPage::showComparison(const tenvara::ComparisonInputs& inputs,
                                  const tenvara::ComparisonResults& results,
                                  const tenvara::ComparisonWorking& working) {
    // The stored inputs, results and working let refresh redo the all-costs figures whenever a box
    // changes, without calling the calculator again.
    comparison_ = Comparison{inputs, results, working};
    inputsFail_ = false;
    refresh();
}

void AllCostsPage::showInputsDoNotCompute() {
    comparison_.reset();
    inputsFail_ = true;
    refresh();
}

void AllCostsPage::btnClearClick(QObject* /*sender*/) {
    // The cleared costs are emitted only after the boxes and figures show them.
    setCosts({});
    emit costsChanged(costs());
}

void AllCostsPage::costBoxExit(QObject* /*sender*/) {
    const tenvara::AllCostsInputs now = costs();
    refresh();
    emit costsChanged(now);
}

void AllCostsPage::refresh() {
    // Cleared first, so a failed computation leaves figures_ empty. The caption and sentence then
    // fall back to their failure forms.
    figures_.reset();
    if (!comparison_) {
        for (std::size_t row = 0; row < kResultFields.size(); ++row) showFigure(row, std::nullopt);
        setCaption(1, QString(kResultFields[1].caption).arg("the"));
        setCaption(kSavedRow, "Total Saved");
        lblSentence->setText(inputsFail_ ? "The figures of the Rent or Buy? page do not compute "
                                           "with its current inputs, so neither do these."
                                         : QString());
        return;
    }

    const Comparison& c = *comparison_;
    setCaption(1, QString(kResultFields[1].caption).arg(c.results.ComparisonYears));
    // Every figure starts unformed: after a failure the first one still unformed is the step
    // that failed, and those formed before it are sound.
    tenvara::AllCostsResults formed;
    const double unformed = std::numeric_limits<double>::quiet_NaN();
    for (const auto& field : kResultFields)
        if (field.allCosts) formed.*field.allCosts = unformed;
    QString failure;
    try {
        // ComputeAllCosts fills formed step by step. After an EMathError, the steps finished
        // before the throw keep their values and the rest stay NaN. Other exception types are not
        // caught here.
        tenvara::ComputeAllCosts(c.inputs, costs(), c.results, c.working, formed);
        figures_ = formed;
    } catch (const tenvara::EMathError&) {
        failure = "\"%1\" does not compute with these percentages; try smaller ones.";
    }

    for (std::size_t row = 0; row < kResultFields.size(); ++row) {
        const auto& field = kResultFields[row];
        // A NaN value is shown as an empty box.
        const double value = field.allCosts ? formed.*field.allCosts : c.results.*field.comparison;
        const bool shown = !std::isnan(value);
        showFigure(row, shown ? std::optional<double>(value) : std::nullopt);
        // Once the first empty row's caption fills the "%1", the text no longer contains it, so
        // later empty rows leave the message alone. After success the message is empty and is
        // never filled.
        if (!shown && failure.contains("%1")) failure = failure.arg(resultCaptions[row]->text());
    }
    // The saved row's caption names the verdict only when the figures computed.
    setCaption(kSavedRow,
               figures_ ? QString::fromStdString(tenvara::VerdictCaption(figures_->VerdictAllCosts))
                        : QString("Total Saved"));
    lblSentence->setText(figures_ ? sentence(*figures_) : failure);
}

void AllCostsPage::showFigure(std::size_t row, std::optional<double> value) {
    resultBoxes[row]->setText(value ? Amount(*value) : QString());
    resultBoxes[row]->setCursorPosition(0);
}

void AllCostsPage::setCaption(std::size_t row, const QString& text) {
    QLabel* label = resultCaptions[row];
    // An unchanged caption returns early, skipping the resize and move.
    if (label->text() == text) return;
    label->setText(text);
    // After resizing to the text, the label moves so its right edge stays at kRightLabelRight. A
    // 120-pixel-wide label, for example, starts 120 pixels left of it.
    label->adjustSize();
    label->move(kRightLabelRight - label->width(), label->y());
}

QString AllCostsPage::sentence(const tenvara::AllCostsResults& figures) const {
    // Only reached with figures_ set, which refresh allows only while comparison_ holds a value.
    const tenvara::ComparisonResults& page = comparison_->results;
    const QString years = QString::number(page.ComparisonYears);
    const QString pageSays = Outcome(page.Verdict, page.TotalSavings);
    // With no costs entered, the sentence restates the calculator page's verdict and asks for
    // costs instead of comparing two equal outcomes.
    if (!tenvara::HasAllCosts(costs())) {
        return "With the four percentages at 0 the figures are the Rent or Buy? page's: " +
               pageSays + " over " + years + " years. Enter the costs on the left to count them.";
    }
    return "With all costs, " + Outcome(figures.VerdictAllCosts, figures.TotalSavingsAllCosts) +
           " over " + years + " years; the Rent or Buy? page says " + pageSays + ".";
}
