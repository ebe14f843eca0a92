// A status bar made of named panels side by side, each with its own width, text, font and
// bevel. It reports pointer movements, a mouse button released over a panel (any button), and
// changes of its size.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QStatusBar>
#include <QString>

namespace tenvara {

class PanelStatusBar : public QStatusBar {
    Q_OBJECT

public:
    enum class Bevel { None, Lowered };

    struct Panel {
        QString name;
        int width = 50;
        QString text;
        QFont font;
        QColor color = Qt::black;
        Qt::Alignment alignment = Qt::AlignLeft;
        Bevel bevel = Bevel::Lowered;
    };

    // Space between two panels.
    static constexpr int kPanelGap = 2;

    explicit PanelStatusBar(QWidget* parent = nullptr);

    int addPanel(const Panel& panel);
    int panelCount() const { return static_cast<int>(panels_.size()); }
    const Panel& panel(int index) const { return panels_.at(index); }
    void setPanelText(int index, const QString& text);
    void setPanelWidth(int index, int width);

    // The panel's area in the bar's coordinates.
    QRect panelRect(int index) const;
    // The panel under the given point, or -1.
    int panelAt(const QPoint& point) const;

signals:
    void mouseMoved(Qt::KeyboardModifiers modifiers, int x, int y);
    void panelClicked(const tenvara::PanelStatusBar::Panel& panel, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers, QPoint position);
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<Panel> panels_;
};

}  // namespace tenvara
