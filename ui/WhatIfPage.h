// The "What if" page: for each input, the others held, where the answer would change, and a
// chart of how far the saving moves when each input is nudged either way, with the same figures
// as a table.
#pragma once

#include <QWidget>
#include <optional>

#include "calc/WhatIf.h"

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
namespace tenvara {
class SensitivityChart;
}

class WhatIfPage : public QWidget {
    Q_OBJECT

public:
    explicit WhatIfPage(QWidget* parent = nullptr);

    // The calculator's comparison computed for `inputs`. Worked out now while the page shows,
    // else when it is next shown.
    void showScenario(const tenvara::ComparisonInputs& inputs);
    // The costs of the "All costs" page; the last scenario is worked out again with them.
    void showCosts(const tenvara::AllCostsInputs& costs);
    // The calculator's comparison failed: the page keeps no figures and says so.
    void showInputsDoNotCompute();

    // Whether a scenario waits to be worked out until the page is shown.
    bool isOutOfDate() const { return outOfDate_; }

    // Switches between the chart and the table of the same figures.
    void btnShowTableClick(QObject* sender);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void changed();
    void refresh();
    void clearFigures(const QString& why);
    void showSensitivity(const tenvara::Sensitivity& sensitivity);

    QLabel* lblAnswer_ = nullptr;
    QListWidget* lstSentences_ = nullptr;
    QPushButton* btnShowTable_ = nullptr;
    QStackedWidget* stkFigures_ = nullptr;
    tenvara::SensitivityChart* chtSensitivity_ = nullptr;
    QTableWidget* grdSensitivity_ = nullptr;

    std::optional<tenvara::ComparisonInputs> inputs_;  // the last that computed
    tenvara::AllCostsInputs costs_;
    bool inputsFail_ = false;
    bool outOfDate_ = false;
};
