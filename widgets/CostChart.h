// A line chart of two total costs against the holding period, drawn with QPainter: one line
// for buying, one for renting, the break-even year and the chosen year marked, amounts on the
// vertical axis in the locale's currency.
#pragma once

#include <QVector>

#include "widgets/ChartWidget.h"

namespace tenvara {

class CostChart : public ChartWidget {
    Q_OBJECT

public:
    explicit CostChart(QWidget* parent = nullptr);

    // The costs for holding periods of 1, 2, ... n years (entry i is i + 1 years); both
    // series have the same length. Empty series show an empty frame.
    void setCosts(const QVector<double>& buying, const QVector<double>& renting);
    // Years marked with a vertical line; 0 or a year outside the series marks nothing.
    void setBreakEvenYear(int year);
    void setChosenYear(int year);
    // The legend's name for the buying line.
    void setBuyingLabel(const QString& label);

    const QVector<double>& buyingCosts() const { return buying_; }
    const QString& buyingLabel() const { return buyingLabel_; }
    const QVector<double>& rentingCosts() const { return renting_; }
    int breakEvenYear() const { return breakEvenYear_; }
    int chosenYear() const { return chosenYear_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVector<double> buying_;
    QVector<double> renting_;
    int breakEvenYear_ = 0;
    int chosenYear_ = 0;
    QString buyingLabel_ = tr("Effective cost if buying");
};

}  // namespace tenvara
