/*
 * Wraps a style's standard icon in an icon engine that asks the style for the icon only when it is
 * first painted or measured. make() stores the style, the pixmap kind, a copy of the option and
 * the widget. Every engine override forwards to icon(), which fetches the real QIcon once and
 * caches it. The style and widget are held by QPointer. A style destroyed before the first fetch
 * therefore falls back to the application's current style, and a destroyed widget is passed on as
 * null.
 */
#include "platform/DeferredStandardIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QWidget>

namespace tenvara {

namespace {

class DeferredEngine : public QIconEngine {
public:
    DeferredEngine(const QStyle* style, QStyle::StandardPixmap pixmap, const QStyleOption* option,
                   const QWidget* widget)
        : style_(const_cast<QStyle*>(style)),
          pixmap_(pixmap),
          widget_(const_cast<QWidget*>(widget)) {
        // The option is copied by value, so the engine does not depend on the caller's object
        // living until the first fetch.
        if (option) option_ = *option;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // Passes the device scale through, so high-density screens get a pixmap of the right
        // resolution.
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("tenvara-deferred-standard"); }
    // The cached icon is copied too, so a clone of an engine that has already fetched does not ask
    // the style again.
    QIconEngine* clone() const override {
        auto* copy = new DeferredEngine(style_, pixmap_, option_ ? &*option_ : nullptr, widget_);
        copy->icon_ = icon_;
        return copy;
    }

private:
    const QIcon& icon() {
        if (!icon_) {
            // Falls back when no style was given or the given one has since been destroyed.
            const QStyle* style = style_ ? style_.data() : QApplication::style();
            icon_ = style->standardIcon(pixmap_, option_ ? &*option_ : nullptr, widget_);
        }
        return *icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap pixmap_;
    std::optional<QStyleOption> option_;
    QPointer<QWidget> widget_;
    std::optional<QIcon> icon_;
};

}  // namespace

QIcon DeferredStandardIcon::make(const QStyle* style, QStyle::StandardPixmap pixmap,
                                 const QStyleOption* option, const QWidget* widget) {
    return QIcon(new DeferredEngine(style, pixmap, option, widget));
}

}  // namespace tenvara
