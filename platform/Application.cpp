#include "platform/Application.h"

#include <QApplication>
#include <QStyleFactory>
#include <QWidget>
#include <QWindow>

#include "platform/HintStyle.h"
#include "platform/MessageBox.h"

namespace tenvara {

namespace {

// Ties a dialog to its owner as it shows: after Qt has placed it, before the window system
// maps it, which is when the tie is handed on.
class OwnerTie : public QObject {
public:
    OwnerTie(QWidget* dialog, QWidget* owner) : QObject(dialog), owner_(owner) {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && owner_) {
            QWindow* window = static_cast<QWidget*>(watched)->windowHandle();
            QWindow* ownerWindow = owner_->window()->windowHandle();
            if (window && ownerWindow && ownerWindow != window)
                window->setTransientParent(ownerWindow);
        }
        return false;
    }

private:
    QPointer<QWidget> owner_;
};

}  // namespace

Application& Application::instance() {
    static QPointer<Application> app;
    if (!app) {
        Q_ASSERT_X(qApp, "Application::instance", "needs a running QApplication");
        app = new Application(qApp);
    }
    return *app;
}

Application::Application(QObject* parent) : QObject(parent) {
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) emit activated();
            });
}

void Application::setHintPause(int ms) {
    hintPause_ = ms;
    installHintStyle();
}

void Application::setHintHidePause(int ms) {
    hintHidePause_ = ms;
    installHintStyle();
}

void Application::installHintStyle() {
    if (hintStyleInstalled_) return;
    hintStyleInstalled_ = true;
    // The proxy wraps a fresh copy of the current style; QApplication takes ownership of it.
    auto* style = new HintStyle(QStyleFactory::create(QApplication::style()->name()));
    QApplication::setStyle(style);
    qApp->installEventFilter(style);
}

void Application::handleException(QObject* sender, const std::exception& e) {
    try {
        if (onException_)
            onException_.call(sender, e);
        else
            MessageBox::showError(QString::fromStdString(e.what()));
    } catch (const EAbort&) {
    } catch (const std::exception& inner) {
        // A handler that fails itself must not take the event loop down with it.
        MessageBox::showError(QString::fromStdString(inner.what()));
    } catch (...) {
    }
}

void Application::setHint(const QString& hint) {
    if (hint == hint_) return;
    hint_ = hint;
    emit hintChanged(longHint(hint));
}

QString Application::longHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void Application::terminate() {
    terminated_ = true;
    // exit(), not quit(): quit() would close the windows first and run their close handlers.
    QCoreApplication::exit(0);
}

void Application::bringForward(QWidget* window) {
    if (!window) return;
    if (window->isMinimized()) window->showNormal();
    window->raise();
    window->activateWindow();
}

void Application::bringActiveWindowForward() { bringForward(dialogOwner()); }

QWidget* Application::dialogOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    // A window that has just closed can still count as active until the window system says
    // otherwise; a dialog must not become its child and go with it.
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

void Application::keepWithOwner(QWidget* dialog, QWidget* owner) {
    if (dialog && owner && owner != dialog) new OwnerTie(dialog, owner);
}

}  // namespace tenvara
