// What the program's charts share: a painted widget on the base colour that takes no focus and
// that screen readers announce as a chart, with the name and description it is given; and the
// colours of buying and renting.
#pragma once

#include <QColor>
#include <QWidget>

namespace tenvara {

class ChartWidget : public QWidget {
    Q_OBJECT

public:
    static inline const QColor kBuyingColor{0x1f, 0x5f, 0xbf};
    static inline const QColor kRentingColor{0xd0, 0x5a, 0x10};
    static inline const QColor kGridColor{0xe0, 0xe0, 0xe0};

protected:
    explicit ChartWidget(QWidget* parent);
};

}  // namespace tenvara
