// The application object: title, help file, hint timing, the activation, exception and hint
// events, terminate, and the one dispatcher that every event handler of the program runs in.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/EAbort.h"

class QWidget;

namespace tenvara {

class Application : public QObject {
    Q_OBJECT

public:
    using ExceptionFn = std::function<void(QObject* sender, const std::exception& e)>;

    // The replaceable exception event. `owner` names who installed it, so that a component
    // that hooks the event can tell whether its own handler is already in place.
    struct ExceptionHandler {
        ExceptionFn call;
        const void* owner = nullptr;
        explicit operator bool() const { return static_cast<bool>(call); }
    };

    static constexpr int kDefaultHintPause = 400;
    static constexpr int kDefaultHintHidePause = 8000;
    static constexpr int kHintMaxWidth = 300;

    // The one application object; made on first use over the running QApplication and
    // destroyed with it.
    static Application& instance();

    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    QString helpFile() const { return helpFile_; }
    void setHelpFile(const QString& path) { helpFile_ = path; }

    // Hint timing in milliseconds. Setting either installs the hint style and tooltip handling.
    int hintPause() const { return hintPause_; }
    void setHintPause(int ms);
    int hintHidePause() const { return hintHidePause_; }
    void setHintHidePause(int ms);

    ExceptionHandler onException() const { return onException_; }
    void setOnException(ExceptionHandler handler) { onException_ = std::move(handler); }

    // Hands an escaped exception to the current handler; without one, the standard error box
    // shows the exception's message. Never throws.
    void handleException(QObject* sender, const std::exception& e);

    // Runs fn as an event handler: an exception it lets escape goes to the exception handler,
    // a silent abort goes nowhere.
    template <class Fn>
    static void dispatch(QObject* sender, Fn&& fn) noexcept {
        try {
            std::forward<Fn>(fn)();
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            instance().handleException(sender, e);
        } catch (...) {
            instance().handleException(sender, Exception("Unknown exception"));
        }
    }

    // Wires a handler to a signal so that it runs through the dispatcher. The handler may take
    // the signal's arguments or none. The handler sees `sender` as its event's sender.
    template <class Sender, class Signal, class Fn>
    static QMetaObject::Connection connectHandler(Sender* sender, Signal signal, QObject* context,
                                                  Fn fn) {
        return QObject::connect(sender, signal, context,
                                [sender, fn = std::move(fn)](auto&&... args) mutable -> void {
                                    dispatch(sender, [&] {
                                        if constexpr (std::is_invocable_v<Fn&, decltype(args)...>)
                                            fn(std::forward<decltype(args)>(args)...);
                                        else
                                            fn();
                                    });
                                });
    }

    // The current hint. Setting a different hint raises hintChanged with its long part.
    QString hint() const { return hint_; }
    void setHint(const QString& hint);
    // The text after the first "|", or the whole hint when it has none.
    static QString longHint(const QString& hint);

    // Ends the event loops without closing any window, so no close handler runs.
    void terminate();
    bool isTerminated() const { return terminated_; }

    // Restores a minimized window, raises it and gives it the input focus.
    static void bringForward(QWidget* window);
    // Brings the open modal dialog forward, or else the active window, if there is one.
    static void bringActiveWindowForward();
    // The window a dialog opened now belongs to: the open modal dialog, or else the active
    // window; none when the program has no active window that is shown.
    static QWidget* dialogOwner();
    // Makes a dialog without a parent a window of `owner` for the window manager once it shows,
    // without moving it or tying its life to the owner: the two are then kept together, and
    // the dialog cannot be minimised on its own.
    static void keepWithOwner(QWidget* dialog, QWidget* owner);

signals:
    // The program has become the active application.
    void activated();
    // The current hint has changed; the argument is its long part.
    void hintChanged(const QString& longHint);

private:
    explicit Application(QObject* parent);
    void installHintStyle();

    QString title_;
    QString helpFile_;
    int hintPause_ = kDefaultHintPause;
    int hintHidePause_ = kDefaultHintHidePause;
    bool hintStyleInstalled_ = false;
    ExceptionHandler onException_;
    QString hint_;
    bool terminated_ = false;
};

}  // namespace tenvara
