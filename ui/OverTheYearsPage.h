// The "Over the years" page: the comparison for every holding period up to the loan term, the
// year from which buying stays cheaper, a chart of the two costs and the export of the table.
#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "calc/ByYear.h"

class QLabel;
class QPushButton;
class QTableWidget;
namespace tenvara {
class CostChart;
}

class OverTheYearsPage : public QWidget {
    Q_OBJECT

public:
    explicit OverTheYearsPage(QWidget* parent = nullptr);

    // The calculator's comparison computed for `inputs`. The table follows; while the page is
    // hidden it is worked out when the page is next shown.
    void showScenario(const tenvara::ComparisonInputs& inputs);
    // The costs of the "All costs" page, counted in every year of the table from now on; the
    // last scenario that computed is worked out again with them.
    void showCosts(const tenvara::AllCostsInputs& costs);
    // The calculator's comparison failed: the last table stays, and the page says so.
    void showInputsDoNotCompute();

    void btnExportClick(QObject* sender);

    void setVisible(bool visible) override;

    // The rows the table shows.
    const std::vector<tenvara::YearRow>& rows() const { return rows_; }

    QLabel* lblBreakEven = nullptr;
    QPushButton* btnExport = nullptr;
    tenvara::CostChart* chtCosts = nullptr;
    QTableWidget* grdYears = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void refresh();
    void showRows();
    void showSentence();

    std::optional<tenvara::ComparisonInputs> pending_;  // computed, not yet worked into the table
    std::optional<tenvara::ComparisonInputs> lastComputed_;
    tenvara::AllCostsInputs costs_;
    tenvara::AllCostsInputs rowsCosts_;  // the costs the rows were worked out with
    bool inputsFail_ = false;
    QString tableProblem_;  // why the last inputs gave no table; empty when they did
    std::vector<tenvara::YearRow> rows_;
    int32_t chosenYear_ = 0;
};
