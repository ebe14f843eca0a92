/*
 * Adjusts tooltips through a proxy over a base style. The wake-up delay comes from the
 * application's hint pause. The event filter shows each widget's tooltip itself, with the
 * application's hide pause and the width limit applied by wrapped(). Toolbar extension-button
 * icons are handed to DeferredStandardIcon with the base style, and every other hint and icon
 * falls through to QProxyStyle.
 */
#include "platform/HintStyle.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

#include "platform/Application.h"
#include "platform/DeferredStandardIcon.h"

namespace tenvara {

HintStyle::HintStyle(QStyle* base) : QProxyStyle(base) {}

int HintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    if (hint == SH_ToolTip_WakeUpDelay) return Application::instance().hintPause();
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon HintStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                              const QWidget* widget) const {
    if (standardIcon == SP_ToolBarHorizontalExtensionButton ||
        standardIcon == SP_ToolBarVerticalExtensionButton)
        return DeferredStandardIcon::make(baseStyle(), standardIcon, option, widget);
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

QString HintStyle::wrapped(const QString& text, const QFont& font) {
    // Rich text is returned as it is, because escaping it below would show its markup as literal
    // text.
    if (Qt::mightBeRichText(text)) return text;
    const QFontMetrics metrics(font);
    // The width is measured as one unwrapped line, so text that already fits is shown unchanged as
    // plain text.
    if (metrics.horizontalAdvance(text) <= Application::kHintMaxWidth) return text;
    return QStringLiteral(
               "<table width=\"%1\" cellspacing=\"0\" "
               "cellpadding=\"0\"><tr><td>%2</td></tr></table>")
        .arg(Application::kHintMaxWidth)
        .arg(text.toHtmlEscaped());
}

bool HintStyle::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return QProxyStyle::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    // Returning false lets the event go on for a widget without a tooltip. Returning true below
    // stops Qt from showing a second tooltip of its own.
    if (widget->toolTip().isEmpty()) return false;
    // Qt's own tooltip handling picks a display time from the text's length; ours is fixed.
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), wrapped(widget->toolTip(), QToolTip::font()), widget,
                       QRect(), Application::instance().hintHidePause());
    return true;
}

}  // namespace tenvara
