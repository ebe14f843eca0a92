// A sensitivity ("tornado") chart drawn with QPainter: one horizontal bar per input, from the
// saving when the input is lowered to the saving when it is raised, about a vertical axis at the
// current saving; amounts along the bottom in the locale's currency, 0 marked as the point where
// the answer turns.
#pragma once

#include <QString>
#include <QVector>
#include <optional>

#include "widgets/ChartWidget.h"

namespace tenvara {

class SensitivityChart : public ChartWidget {
    Q_OBJECT

public:
    struct Bar {
        QString label;
        std::optional<double> lowered;  // nothing: the comparison does not compute there
        std::optional<double> raised;
    };

    explicit SensitivityChart(QWidget* parent = nullptr);

    // The bars, top to bottom, and the amount the axis stands at. No bars show an empty frame.
    void setBars(double axis, const QVector<Bar>& bars);

    double axis() const { return axis_; }
    const QVector<Bar>& bars() const { return bars_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double axis_ = 0;
    QVector<Bar> bars_;
};

}  // namespace tenvara
