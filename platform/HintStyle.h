// The hint window: hints wake up after the application's hint pause (a style hint), stay for
// its hide pause and wrap at 300 pixels. Qt's style has no hint for the display time or the
// width, so the style is also an event filter on the application that shows every widget's
// tooltip itself. It also puts off reading the pictures of the overflow buttons that menu bars
// make with themselves and seldom show.
#pragma once

#include <QProxyStyle>

namespace tenvara {

class HintStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit HintStyle(QStyle* base = nullptr);

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // The text as the hint window shows it: plain text wider than the limit becomes rich
    // text in a column of that width, so that it wraps.
    static QString wrapped(const QString& text, const QFont& font);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tenvara
