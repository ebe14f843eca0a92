// The "All costs" page: four percentages beyond the loan (closing, selling and upkeep costs and
// the return the buyer's cash could have earned), the figures they give and the Rent or Buy?
// page's own answer beside them.
#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "calc/AllCosts.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace tenvara {
class TFnpNumericEdit;
}

class AllCostsPage : public QWidget {
    Q_OBJECT

public:
    explicit AllCostsPage(QWidget* parent = nullptr);

    // The four percentages as the boxes hold them.
    tenvara::AllCostsInputs costs() const;
    // Puts the percentages into the boxes, which keep three decimals, and works the figures out
    // again. Tells no one: the caller knows.
    void setCosts(const tenvara::AllCostsInputs& costs);

    // The calculator page's comparison computed: the page works out its own steps over it.
    void showComparison(const tenvara::ComparisonInputs& inputs,
                        const tenvara::ComparisonResults& results,
                        const tenvara::ComparisonWorking& working);
    // The calculator page's figures did not compute: the page shows none and says so.
    void showInputsDoNotCompute();

    // Sets the four percentages to 0.
    void btnClearClick(QObject* sender);
    // One of the four boxes was left.
    void costBoxExit(QObject* sender);

    // The figures shown; nothing when they do not compute.
    const std::optional<tenvara::AllCostsResults>& figures() const { return figures_; }

    // The boxes in the order of the field tables (ui/AllCostsPageFields.h).
    std::array<tenvara::TFnpNumericEdit*, 4> costBoxes{};
    std::array<QLineEdit*, 8> resultBoxes{};
    std::array<QLabel*, 8> resultCaptions{};
    QLabel* lblSentence = nullptr;
    QPushButton* btnClear = nullptr;

signals:
    // The user changed the percentages (a box left, Clear).
    void costsChanged(const tenvara::AllCostsInputs& costs);

private:
    struct Comparison {
        tenvara::ComparisonInputs inputs;
        tenvara::ComparisonResults results;
        tenvara::ComparisonWorking working;
    };

    void refresh();
    void showFigure(std::size_t row, std::optional<double> value);
    void setCaption(std::size_t row, const QString& text);
    QString sentence(const tenvara::AllCostsResults& figures) const;

    std::optional<Comparison> comparison_;
    bool inputsFail_ = false;
    std::optional<tenvara::AllCostsResults> figures_;
};
