/*
 * Shows, for every holding period up to the loan term, how buying and renting compare, as a table,
 * a chart and a break-even sentence, and saves that table as CSV. Inputs from showScenario and
 * showCosts can arrive while the page is hidden, so they wait in pending_ and are worked out in
 * refresh, which runs when the page is shown or when new inputs arrive while it is visible. The
 * controls are built only on first show, so showSentence checks lblBreakEven first. showSentence
 * chooses its text from shared state, in this order: the failure flag, the table problem, pending
 * inputs, then the computed rows. Those rows stay on screen after later failures.
 */
#include "ui/OverTheYearsPage.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/SaveFileDialog.h"
#include "report/ByYearReport.h"
#include "widgets/CostChart.h"
#include "widgets/MoneyText.h"

namespace {

using tenvara::YearRow;

// Column order of the table; ColumnCount sizes both the table and each row's text array, and must
// match the header labels in buildControls and showRows.
enum Column {
    ColYears,
    ColBuying,
    ColRenting,
    ColSaved,
    ColBalance,
    ColEquity,
    ColCheaper,
    ColumnCount
};

// Amounts that fitsInCents accepts are shown in the money format of the current locale; any other
// value falls back to six significant digits.
QString Amount(double value) {
    if (tenvara::money::fitsInCents(value)) return tenvara::money::shownText(value, QLocale());
    return QLocale().toString(value, 'g', 6);
}

// Word for the Cheaper column from the all-costs verdict; a value outside the three cases leaves
// the cell empty.
QString Cheaper(tenvara::Verdict verdict) {
    switch (verdict) {
        case tenvara::Verdict::BuyingSaves:
            return "Buying";
        case tenvara::Verdict::RentingSaves:
            return "Renting";
        case tenvara::Verdict::TossUp:
            return "Toss-up";
    }
    return {};
}

}  // namespace

OverTheYearsPage::OverTheYearsPage(QWidget* parent) : QWidget(parent) {
    setObjectName("pageOverTheYears");
}

// The controls are made when the page is first shown, so that a start does not wait for them.
// They still follow the tab bar and the window's other controls in the Tab order, as before.
void OverTheYearsPage::setVisible(bool visible) {
    // lblBreakEven doubles as the built flag: it is null only until buildControls has run once.
    if (visible && !lblBreakEven) buildControls();
    QWidget::setVisible(visible);
}

void OverTheYearsPage::buildControls() {
    lblBreakEven = new QLabel(this);
    lblBreakEven->setObjectName("lblBreakEven");
    lblBreakEven->setWordWrap(true);
    QFont bold = lblBreakEven->font();
    bold.setBold(true);
    lblBreakEven->setFont(bold);

    chtCosts = new tenvara::CostChart(this);
    chtCosts->setAccessibleName("Chart of the costs of buying and renting by years of ownership");
    chtCosts->setAccessibleDescription("The table below lists the same figures.");

    // Starts with no rows; showRows sets the row count each time it fills the table.
    grdYears = new QTableWidget(0, ColumnCount, this);
    grdYears->setObjectName("grdYears");
    grdYears->setAccessibleName("Costs of buying and renting by years of ownership");
    grdYears->setHorizontalHeaderLabels({"Years", "Effective cost\nif buying", "Cost if\nrenting",
                                         "Saved", "Mortgage\nbalance", "Equity", "Cheaper"});
    grdYears->verticalHeader()->hide();
    grdYears->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdYears->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdYears->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control; the arrow keys move within it.
    grdYears->setTabKeyNavigation(false);
    grdYears->setFocusPolicy(Qt::StrongFocus);
    grdYears->setWordWrap(false);
    QHeaderView* header = grdYears->horizontalHeader();
    // Every column stretches to share the width except Years, which is fixed at 46 pixels.
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(ColYears, QHeaderView::Fixed);
    header->resizeSection(ColYears, 46);
    header->setDefaultAlignment(Qt::AlignCenter);

    // Made after the table: the order of making is the Tab order, which survives reparenting.
    btnExport = new QPushButton("Save as CSV...", this);
    btnExport->setObjectName("btnExport");
    // Stays disabled until showRows has rows to export.
    btnExport->setEnabled(false);
    btnExport->setToolTip("Save the table as a CSV file");
    tenvara::Application::connectHandler(btnExport, &QPushButton::clicked, this,
                                         [this] { btnExportClick(btnExport); });

    auto* top = new QHBoxLayout;
    top->addWidget(lblBreakEven, 1);
    top->addWidget(btnExport);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(chtCosts, 5);
    layout->addWidget(grdYears, 6);

    // Shows whatever state arrived before the controls existed, since showSentence returned early
    // until now.
    showSentence();
}

void OverTheYearsPage::showScenario(const tenvara::ComparisonInputs& inputs) {
    // Two copies are kept: refresh consumes pending_, while lastComputed_ stays so showCosts can
    // work the scenario again. A new scenario also clears an earlier failure.
    pending_ = lastComputed_ = inputs;
    inputsFail_ = false;
    // While the page is hidden the work waits; showEvent calls refresh when the page appears.
    if (isVisible()) refresh();
}

void OverTheYearsPage::showCosts(const tenvara::AllCostsInputs& costs) {
    costs_ = costs;
    // Only a scenario that computed and has not since failed is replayed with the new costs.
    // Otherwise the costs wait in costs_ for the next showScenario.
    if (lastComputed_ && !inputsFail_) showScenario(*lastComputed_);
}

void OverTheYearsPage::showInputsDoNotCompute() {
    // rows_ are left as they are, so the table and chart keep the last good figures and the
    // sentence says so.
    inputsFail_ = true;
    showSentence();
}

void OverTheYearsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Any scenario that arrived while the page was hidden is computed now.
    refresh();
}

void OverTheYearsPage::refresh() {
    if (pending_) {
        // Copied and cleared before computing, so inputs that throw are not retried on every show.
        const tenvara::ComparisonInputs inputs = *pending_;
        pending_.reset();
        try {
            rows_ = tenvara::ComputeByYear(inputs, costs_);
            // rowsCosts_ records the costs these rows were computed with, for the headings, the
            // sentence and the CSV, even if costs_ changes later.
            rowsCosts_ = costs_;
            chosenYear_ = tenvara::ComputeComparisonYears(inputs);
            tableProblem_.clear();
            showRows();
        } catch (const tenvara::ETermTooLong&) {
            // If ComputeByYear throws, rows_ and rowsCosts_ keep their earlier values, so the old
            // table stays under the message.
            tableProblem_ = QString("The table covers loan terms of up to %1 years.")
                                .arg(tenvara::kMaxByYearTerm);
        } catch (const std::exception&) {
            tableProblem_ = "These inputs do not compute for every year up to the loan term.";
        }
    }
    // Runs on every path, so the sentence follows the new rows, the problem, or the pending state.
    showSentence();
}

void OverTheYearsPage::showRows() {
    QVector<double> buying;
    QVector<double> renting;
    // HasAllCosts decides whether the headings, chart label and sentence speak of all costs or of
    // the effective cost.
    const bool allCosts = tenvara::HasAllCosts(rowsCosts_);
    grdYears->setHorizontalHeaderLabels(
        {"Years", allCosts ? "Cost if buying,\nall costs" : "Effective cost\nif buying",
         "Cost if\nrenting", allCosts ? "Saved,\nall costs" : "Saved", "Mortgage\nbalance",
         "Equity", allCosts ? "Cheaper,\nall costs" : "Cheaper"});
    // The window's font reaches the table once the page is in the window.
    grdYears->verticalHeader()->setDefaultSectionSize(grdYears->fontMetrics().height() + 4);
    // The table is refilled from scratch; setItem replaces each earlier item.
    grdYears->setRowCount(static_cast<int>(rows_.size()));
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const YearRow& row = rows_[i];
        const tenvara::ComparisonResults& r = row.Results;
        // With the four costs at 0, the all-costs figures are the comparison's own.
        const tenvara::AllCostsResults& all = row.AllCosts;
        // The chart's buying series uses the all-costs total and its renting series the plain
        // comparison's figure, both in row order.
        buying << all.TotalPaidBuyAllCosts;
        renting << r.TotalPaidRent;
        const QString texts[ColumnCount] = {QString::number(row.YearsUntilSell),
                                            Amount(all.TotalPaidBuyAllCosts),
                                            Amount(r.TotalPaidRent),
                                            Amount(all.TotalSavingsAllCosts),
                                            Amount(r.RemainingBalance),
                                            Amount(r.TotalEquity),
                                            Cheaper(all.VerdictAllCosts)};
        // Example: with chosenYear_ at 7, every cell of the 7-year row is bold and all other rows
        // are plain.
        const bool chosen = row.YearsUntilSell == chosenYear_;
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(
                (c == ColYears || c == ColCheaper ? Qt::AlignHCenter : Qt::AlignRight) |
                Qt::AlignVCenter);
            // The year the calculator page compares stands out.
            if (chosen) {
                QFont font = grdYears->font();
                font.setBold(true);
                item->setFont(font);
            }
            grdYears->setItem(i, c, item);
        }
    }

    // The break-even year, the chosen year and the series all come from the same rows_, so the
    // chart matches the table.
    const tenvara::BreakEven breakEven = tenvara::FindBreakEven(rows_);
    chtCosts->setCosts(buying, renting);
    chtCosts->setBreakEvenYear(breakEven.Year);
    chtCosts->setChosenYear(chosenYear_);
    chtCosts->setBuyingLabel(allCosts ? "Cost if buying, all costs" : "Effective cost if buying");
    chtCosts->setAccessibleDescription(
        QString("The %1 and the cost of renting for stays of 1 to %2 years. %3 The table below "
                "lists the same figures.")
            .arg(allCosts ? "cost of buying with all costs" : "effective cost of buying")
            .arg(breakEven.LastYear)
            .arg(QString::fromStdString(tenvara::BreakEvenSentence(breakEven, allCosts))));
    // A result with no rows leaves export disabled.
    btnExport->setEnabled(!rows_.empty());
}

void OverTheYearsPage::showSentence() {
    if (!lblBreakEven) return;  // said when the page is first shown
    // The note about older figures is added only when earlier rows exist to be shown.
    const QString kept =
        rows_.empty() ? QString() : QString(" The table shows the last figures that did.");
    // Example: after showInputsDoNotCompute with rows on screen, the label reads "The current
    // inputs do not compute. The table shows the last figures that did." even if a table problem
    // is also recorded.
    if (inputsFail_) {
        lblBreakEven->setText("The current inputs do not compute." + kept);
    } else if (!tableProblem_.isEmpty()) {
        lblBreakEven->setText(tableProblem_ + kept);
    } else if (pending_ && rows_.empty()) {
        // Inputs wait with no rows yet, so nothing is said until refresh computes them.
        lblBreakEven->clear();
    } else {
        lblBreakEven->setText(QString::fromStdString(tenvara::BreakEvenSentence(
            tenvara::FindBreakEven(rows_), tenvara::HasAllCosts(rowsCosts_))));
    }
}

void OverTheYearsPage::btnExportClick(QObject* /*sender*/) {
    tenvara::SaveFileRequest request;
    request.parent = this;
    request.caption = "Save the Table as CSV";
    request.filter = "CSV files (*.csv)|*.csv|All files (*)|*";
    request.fileName = "over-the-years.csv";
    request.defaultExtension = "csv";
    // Cancelling the dialog writes nothing.
    const tenvara::SaveFileResult answer = tenvara::SaveFileDialog::exec(request);
    if (!answer.accepted) return;

    // Written to a temporary file and renamed into place, so a failure leaves no half a file.
    const std::string csv = tenvara::cli::ByYearCsv(rows_, rowsCosts_);
    QSaveFile file(answer.path);
    // Each step runs only if the one before succeeded: a failed open skips the write, and a short
    // write skips commit, so the file at the chosen path stays as it was.
    const bool saved = file.open(QIODevice::WriteOnly) &&
                       file.write(csv.data(), static_cast<qint64>(csv.size())) ==
                           static_cast<qint64>(csv.size()) &&
                       file.commit();
    // errorString reports the step that failed.
    if (!saved) {
        tenvara::MessageBox::showError(
            QString("The table could not be saved to %1: %2")
                .arg(QDir::toNativeSeparators(answer.path), file.errorString()));
    }
}
