/*
 * Shows the What if page: a bold verdict sentence, one sentence per input saying where the answer
 * would change, and the sensitivity figures as either a bar chart or a table in a stack that a
 * button switches. The controls are made on first show. showScenario, showCosts and
 * showInputsDoNotCompute only store their input and call changed(), which refreshes at once while
 * the page is visible and otherwise leaves outOfDate_ for showEvent. refresh() computes the
 * comparison, the what-if rows and the sensitivity together and fills the controls; on a failure
 * it clears them and puts the reason in the answer label.
 */
#include "ui/WhatIfPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string_view>

#include "calc/Exceptions.h"
#include "platform/Application.h"
#include "report/Fields.h"
#include "report/WhatIfReport.h"
#include "widgets/MoneyText.h"
#include "widgets/SensitivityChart.h"

namespace {

using tenvara::Verdict;
using tenvara::WhatIfInput;
using tenvara::WhatIfKind;

// Gives the column order of the table, which is also the index order of the texts array in
// showSensitivity; ColumnCount, 5, sizes both.
enum Column { ColInput, ColLowered, ColSavingLowered, ColRaised, ColSavingRaised, ColumnCount };

// Money that fits in cents is shown as money text in the current locale; any other value falls
// back to six significant digits.
QString Amount(double value) {
    if (tenvara::money::fitsInCents(value)) return tenvara::money::shownText(value, QLocale());
    return QLocale().toString(value, 'g', 6);
}

// "9.125", "20", "-0.5": the box's three decimals without the zeros that end them.
QString Number(double value) {
    // Comparing with 0 turns -0.0 into 0, so a value that is zero never shows a minus sign. With
    // 'f' and 3 decimals the point is always written, so the trailing zeros go and then the point
    // itself: "20.000" becomes "20." and then "20". Chopping stops at the point, so "100.000"
    // keeps the zeros of 100.
    QString text = QLocale().toString(value == 0 ? 0 : value, 'f', 3);
    const QString point = QLocale().decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith('0')) text.chop(1);
        if (text.endsWith(point)) text.chop(point.size());
    }
    return text;
}

// Built once, on the first call, and kept for the program's life, so callers may hold the
// reference. Its two functions call Amount and Number, which read QLocale() on each call, so they
// follow the locale that is current when a sentence is made.
const tenvara::cli::WhatIfFormat& LocaleFormat() {
    static const tenvara::cli::WhatIfFormat format{
        [](double value) { return Amount(value).toStdString(); },
        [](double value) { return Number(value).toStdString(); }};
    return format;
}

// The input's value as its box shows it, with its unit.
QString InputText(const WhatIfInput& input, double value) {
    // Years are shown as plain numbers with a unit: 1 gives "1 year" and 30 gives "30 years". A
    // kind outside the three listed gives an empty string.
    switch (input.Kind) {
        case WhatIfKind::Amount:
            return Amount(value);
        case WhatIfKind::Percentage:
            return Number(value) + " %";
        case WhatIfKind::Years:
            return QString::number(value) + (value == 1 ? " year" : " years");
    }
    return {};
}

// The input's name as the companion's field tables give it.
QString InputLabel(const WhatIfInput& input) {
    // The input fields are searched before the cost fields, so a name found in both takes the
    // input field's label; a name found in neither is shown as it stands.
    for (const tenvara::cli::InputField& field : tenvara::cli::kInputFields)
        if (std::string_view(field.name) == input.Name) return field.label;
    for (const tenvara::cli::CostField& field : tenvara::cli::kCostFields)
        if (std::string_view(field.name) == input.Name) return field.label;
    return input.Name;
}

QString Saving(const std::optional<double>& saving) {
    // An empty saving means the figures did not compute with that input moved, and the cell says
    // so in words.
    return saving ? Amount(*saving) : QString("does not compute");
}

// "Buying saves $47,493.73 over 10 years" and its kin.
QString Answer(Verdict verdict, double saved, int years) {
    // TossUp breaks out of the switch to the shared sentence after it, as does any verdict not
    // listed, so every path returns text. For example, BuyingSaves with 47493.73 and 10 gives
    // "Buying saves $47,493.73 over 10 years" in a US locale.
    const QString over = QString(" over %1 years").arg(years);
    switch (verdict) {
        case Verdict::BuyingSaves:
            return "Buying saves " + Amount(saved) + over;
        case Verdict::RentingSaves:
            return "Renting saves " + Amount(saved) + over;
        case Verdict::TossUp:
            break;
    }
    return "The benefits are a toss-up" + over;
}

}  // namespace

// Only names the page. Every child control waits for buildControls(), so the control pointers stay
// null until the page is first made visible.
WhatIfPage::WhatIfPage(QWidget* parent) : QWidget(parent) { setObjectName("pageWhatIf"); }

// The controls are made when the page is first shown, so that a start does not wait for them.
// They still follow the tab bar and the window's other controls in the Tab order, as before.
void WhatIfPage::setVisible(bool visible) {
    // lblAnswer_ marks that the controls exist. They must be built before QWidget::setVisible,
    // because showing sends the show event whose refresh() writes into them.
    if (visible && !lblAnswer_) buildControls();
    QWidget::setVisible(visible);
}

void WhatIfPage::buildControls() {
    lblAnswer_ = new QLabel(this);
    lblAnswer_->setObjectName("lblAnswer");
    lblAnswer_->setWordWrap(true);
    QFont bold = lblAnswer_->font();
    bold.setBold(true);
    lblAnswer_->setFont(bold);

    // Uniform item sizes let the fixed height set in refresh() be worked out from the first row
    // alone.
    lstSentences_ = new QListWidget(this);
    lstSentences_->setObjectName("lstSentences");
    lstSentences_->setAccessibleName("Where the answer changes");
    lstSentences_->setAccessibleDescription(
        "One line for each input: the value at which, the others held, the answer changes.");
    lstSentences_->setWordWrap(true);
    lstSentences_->setFocusPolicy(Qt::StrongFocus);
    lstSentences_->setUniformItemSizes(true);

    // Made before the figures: the order of making is the Tab order.
    btnShowTable_ = new QPushButton("Show as Table", this);
    btnShowTable_->setObjectName("btnShowTable");
    btnShowTable_->setToolTip("Show the chart's figures as a table, or the table as a chart");
    tenvara::Application::connectHandler(btnShowTable_, &QPushButton::clicked, this,
                                         [this] { btnShowTableClick(btnShowTable_); });

    // Made without a parent; the stack below takes them as children when they are added to it.
    chtSensitivity_ = new tenvara::SensitivityChart;
    chtSensitivity_->setObjectName("chtSensitivity");
    chtSensitivity_->setAccessibleName(
        "Chart of the saving by buying with each input lowered or "
        "raised");
    grdSensitivity_ = new QTableWidget(0, ColumnCount);
    grdSensitivity_->setObjectName("grdSensitivity");
    grdSensitivity_->setAccessibleName("Saving by buying with each input lowered or raised");
    grdSensitivity_->setHorizontalHeaderLabels(
        {"Input", "Lowered to", "Saving by buying", "Raised to", "Saving by buying"});
    grdSensitivity_->verticalHeader()->hide();
    // The table is read-only and selects one whole row at a time.
    grdSensitivity_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSensitivity_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSensitivity_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control; the arrow keys move within it.
    grdSensitivity_->setTabKeyNavigation(false);
    grdSensitivity_->setWordWrap(false);
    QHeaderView* header = grdSensitivity_->horizontalHeader();
    // Every column stretches to share the width, except the input names, which take the width of
    // their contents.
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(ColInput, QHeaderView::ResizeToContents);

    stkFigures_ = new QStackedWidget(this);
    stkFigures_->setObjectName("stkFigures");
    stkFigures_->addWidget(chtSensitivity_);
    stkFigures_->addWidget(grdSensitivity_);

    auto* top = new QHBoxLayout;
    top->addWidget(lblAnswer_, 1);
    top->addWidget(btnShowTable_, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(lstSentences_);
    layout->addWidget(stkFigures_, 1);

    // Starts with every figure empty and no text in the answer label.
    clearFigures({});
}

void WhatIfPage::showScenario(const tenvara::ComparisonInputs& inputs) {
    inputs_ = inputs;
    // A new scenario clears any earlier failure.
    inputsFail_ = false;
    changed();
}

void WhatIfPage::showCosts(const tenvara::AllCostsInputs& costs) {
    costs_ = costs;
    // With no scenario, or when the last one failed, the costs are only stored; the next
    // showScenario works them in.
    if (inputs_ && !inputsFail_) changed();
}

void WhatIfPage::showInputsDoNotCompute() {
    // inputs_ is kept, so this flag alone decides what refresh() shows until the next showScenario
    // clears it.
    inputsFail_ = true;
    changed();
}

void WhatIfPage::changed() {
    outOfDate_ = true;
    // While the page is hidden nothing is computed and the flag stays set for showEvent, so many
    // changes made while hidden cost a single refresh.
    if (isVisible()) refresh();
}

void WhatIfPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (outOfDate_) refresh();
}

void WhatIfPage::btnShowTableClick(QObject* /*sender*/) {
    // The button's text always names the view it switches to, so it reads "Show as Chart" while
    // the table is showing.
    const bool table = stkFigures_->currentWidget() != grdSensitivity_;
    stkFigures_->setCurrentWidget(table ? static_cast<QWidget*>(grdSensitivity_)
                                        : static_cast<QWidget*>(chtSensitivity_));
    btnShowTable_->setText(table ? "Show as Chart" : "Show as Table");
}

void WhatIfPage::refresh() {
    // Cleared first, so a refresh that ends in any of the branches below still counts as done.
    outOfDate_ = false;
    // The failure message is checked before the missing scenario, because a failure keeps the last
    // inputs_.
    if (inputsFail_) {
        clearFigures(
            "The figures of the Rent or Buy? page do not compute with its current "
            "inputs, so there is no answer to change.");
        return;
    }
    if (!inputs_) {
        clearFigures({});
        return;
    }
    const tenvara::Scenario scenario{*inputs_, costs_};
    try {
        // All three results are computed before any control changes, so if one throws, the catch
        // clauses replace the whole page at once instead of leaving it half filled.
        const tenvara::AllCostsComparison now =
            tenvara::ComputeAllCostsComparison(scenario.Inputs, scenario.Costs);
        const tenvara::WhatIfResult result = tenvara::ComputeWhatIf(scenario);
        const tenvara::Sensitivity sensitivity = tenvara::ComputeSensitivity(scenario);

        lblAnswer_->setText(Answer(now.AllCosts.VerdictAllCosts, now.AllCosts.TotalSavingsAllCosts,
                                   now.Comparison.ComparisonYears) +
                            (tenvara::HasAllCosts(costs_) ? ", all costs counted." : "."));
        lstSentences_->clear();
        for (const tenvara::WhatIfRow& row : result.Rows) {
            lstSentences_->addItem(QString::fromStdString(
                tenvara::cli::WhatIfSentence(row, result.Current, LocaleFormat())));
        }
        // Four whole lines show at once; the chart below needs the rest of the page's height.
        lstSentences_->setFixedHeight(4 * lstSentences_->sizeHintForRow(0) +
                                      2 * lstSentences_->frameWidth());
        showSensitivity(sensitivity);
    } catch (const tenvara::ETermTooLong&) {
        clearFigures(QString("This page covers comparisons of up to %1 years; with a loan term and "
                             "years until selling both longer, it would keep the window waiting.")
                         .arg(tenvara::kMaxWhatIfYears));
    } catch (const tenvara::Exception&) {
        clearFigures(
            "These inputs and costs do not compute together; the All costs page says "
            "which figure fails.");
    }
}

void WhatIfPage::clearFigures(const QString& why) {
    // An empty why leaves the answer label blank, as before any scenario has been shown; the same
    // text becomes the chart's accessible description.
    lblAnswer_->setText(why);
    lstSentences_->clear();
    grdSensitivity_->setRowCount(0);
    chtSensitivity_->setBars(0, {});
    chtSensitivity_->setAccessibleDescription(why);
}

void WhatIfPage::showSensitivity(const tenvara::Sensitivity& sensitivity) {
    QVector<tenvara::SensitivityChart::Bar> bars;
    // Sets the row height to the font's height plus 4 pixels before the rows are made, so every
    // row takes it.
    grdSensitivity_->verticalHeader()->setDefaultSectionSize(
        grdSensitivity_->fontMetrics().height() + 4);
    grdSensitivity_->setRowCount(static_cast<int>(sensitivity.Bars.size()));
    for (int i = 0; i < static_cast<int>(sensitivity.Bars.size()); ++i) {
        const tenvara::SensitivityBar& bar = sensitivity.Bars[i];
        // Each bar's Input must point to a live WhatIfInput; it is dereferenced without a check.
        const WhatIfInput& input = *bar.Input;
        bars.push_back({InputLabel(input), bar.SavingLowered, bar.SavingRaised});
        const QString texts[ColumnCount] = {InputLabel(input), InputText(input, bar.Lowered),
                                            Saving(bar.SavingLowered), InputText(input, bar.Raised),
                                            Saving(bar.SavingRaised)};
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            // Input names align left and the four figure columns align right.
            item->setTextAlignment((c == ColInput ? Qt::AlignLeft : Qt::AlignRight) |
                                   Qt::AlignVCenter);
            grdSensitivity_->setItem(i, c, item);
        }
    }
    chtSensitivity_->setBars(sensitivity.Saving, bars);

    QString widest;
    // Bars[0] is described as the input the saving moves most with, which holds only when the bars
    // come widest first.
    if (!sensitivity.Bars.empty()) {
        const tenvara::SensitivityBar& first = sensitivity.Bars.front();
        widest = QString(" It moves most with %1: from %2 to %3.")
                     .arg(InputLabel(*first.Input), Saving(first.SavingLowered),
                          Saving(first.SavingRaised));
    }
    // Describes the whole chart for screen readers in one paragraph. The step sizes it names are
    // written into this text, not taken from the figures.
    chtSensitivity_->setAccessibleDescription(
        QString("For each input, a bar from the saving by buying with the input lowered (amounts "
                "by 10 %, percentages by 1 point, the term by 5 years) to the saving with it "
                "raised, widest first, about the saving now, %1.%2 Show as Table lists the same "
                "figures.")
            .arg(Amount(sensitivity.Saving), widest));
}
