/*
 * Tests the shared Application object. An exception thrown by a connected handler or a dispatched
 * call reaches the installed exception handler with its sender and type intact. EAbort is dropped
 * without reaching the handler, and a missing handler falls back to an error box. Other tests
 * check the hint text and tooltip timing, terminate, and bringing a modal dialog forward. The
 * fixture saves the handler before each test and restores it afterwards, because every test shares
 * the one instance.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QImage>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <memory>

#include "platform/Application.h"
#include "platform/EAbort.h"
#include "platform/HintStyle.h"
#include "platform/MessageBox.h"

using tenvara::Application;
using tenvara::MessageBox;
using tenvara::MessageBoxRequest;

namespace {

// Puts the application's exception handler back as it was after each test.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = Application::instance().onException(); }
    void TearDown() override { Application::instance().setOnException(saved_); }

    // Keeps the sender and message of the last reported exception and the number of reports; a
    // count of 0 shows that nothing escaped.
    struct Seen {
        QObject* sender = nullptr;
        QString what;
        int count = 0;
    };

    // The handler holds seen by reference, so seen must stay alive for as long as the handler may
    // be called; TearDown replaces the handler afterwards. The owner goes along so a test can tell
    // whose handler is installed.
    Application::ExceptionHandler recorder(Seen& seen, const void* owner = nullptr) {
        return {[&seen](QObject* sender, const std::exception& e) {
                    seen.sender = sender;
                    seen.what = QString::fromStdString(e.what());
                    ++seen.count;
                },
                owner};
    }

    Application::ExceptionHandler saved_;
};

// Two handlers are wired to one click and the first throws. The exception reaches the handler with
// the button as sender, and the second handler still runs, so each handler is wrapped on its own.
TEST_F(ApplicationTest, EscapingExceptionOfAWiredHandlerReachesTheCurrentHandler) {
    Seen seen;
    Application::instance().setOnException(recorder(seen));
    QPushButton button;
    bool ranAfterThrow = false;
    Application::connectHandler(&button, &QPushButton::clicked, &button, [] {
        throw tenvara::EConvertError("'x' is not a valid floating point value");
    });
    Application::connectHandler(&button, &QPushButton::clicked, &button,
                                [&] { ranAfterThrow = true; });

    button.click();

    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.sender, &button);
    EXPECT_EQ(seen.what, "'x' is not a valid floating point value");
    EXPECT_TRUE(ranAfterThrow) << "the next handler of the same event still runs";
}

// The toggled(bool) argument must reach the wired lambda unchanged; a count of 0 confirms that
// nothing was reported as an error.
TEST_F(ApplicationTest, HandlerReceivesTheSignalsArguments) {
    Seen seen;
    Application::instance().setOnException(recorder(seen));
    QPushButton button;
    button.setCheckable(true);
    bool checked = false;
    Application::connectHandler(&button, &QPushButton::toggled, &button,
                                [&](bool on) { checked = on; });
    button.click();
    EXPECT_TRUE(checked);
    EXPECT_EQ(seen.count, 0);
}

// The handler takes a std::exception reference, so the dynamic_cast succeeds only if the thrown
// EMathError object itself arrives and not a sliced copy.
TEST_F(ApplicationTest, ExceptionKeepsItsTypeOnTheWayToTheHandler) {
    bool isMathError = false;
    Application::instance().setOnException({[&](QObject*, const std::exception& e) {
        isMathError = dynamic_cast<const tenvara::EMathError*>(&e) != nullptr;
    }});
    Application::dispatch(nullptr, [] {
        throw tenvara::EMathError(tenvara::EMathError::Kind::ZeroDivide,
                                  "Floating point division by zero");
    });
    EXPECT_TRUE(isMathError);
}

// after stays false because the throw leaves the lambda; the handler count stays 0 because EAbort
// is silent.
TEST_F(ApplicationTest, SilentAbortNeverReachesTheHandler) {
    Seen seen;
    Application::instance().setOnException(recorder(seen));
    bool after = false;
    Application::dispatch(nullptr, [&] {
        throw tenvara::EAbort();
        after = true;
    });
    EXPECT_EQ(seen.count, 0);
    EXPECT_FALSE(after);
}

TEST_F(ApplicationTest, HookAndUnhookReplaceTheHandlerAndPassOtherErrorsOn) {
    // The way the update component holds the event: save the current handler, install its
    // own, forward what it does not handle, and put the saved one back.
    Seen appSeen;
    Seen hookSeen;
    Application& app = Application::instance();
    app.setOnException(recorder(appSeen));

    const int owner = 0;
    Application::ExceptionHandler savedOnException = app.onException();
    // The hook counts messages starting with "HTTP" and forwards everything else to the handler it
    // replaced.
    app.setOnException({[&](QObject* sender, const std::exception& e) {
                            if (QString::fromStdString(e.what()).startsWith("HTTP")) {
                                ++hookSeen.count;
                                return;
                            }
                            savedOnException.call(sender, e);
                        },
                        &owner});
    // onException() hands back the owner given at install, which lets code check that its own hook
    // is still the one in place.
    EXPECT_EQ(app.onException().owner, &owner);

    Application::dispatch(nullptr, [] { throw tenvara::Exception("HTTP line too long"); });
    Application::dispatch(nullptr, [] { throw tenvara::Exception("other"); });
    EXPECT_EQ(hookSeen.count, 1);
    EXPECT_EQ(appSeen.count, 1);
    EXPECT_EQ(appSeen.what, "other");

    // Once the saved handler is back, even an "HTTP" message goes to it, so hookSeen stays at 1
    // and appSeen rises to 2.
    app.setOnException(savedOnException);
    Application::dispatch(nullptr, [] { throw tenvara::Exception("HTTP again"); });
    EXPECT_EQ(hookSeen.count, 1);
    EXPECT_EQ(appSeen.count, 2);
}

// With an empty handler the standard error box appears. The answerer captures it and returns Ok,
// so no modal dialog blocks the test. The caption is the application title, and the text gains a
// final period: "Disk full" becomes "Disk full.".
TEST_F(ApplicationTest, WithoutAHandlerTheStandardErrorBoxShowsTheMessage) {
    QList<MessageBoxRequest> boxes;
    MessageBox::ScopedAnswerer answerer([&](const MessageBoxRequest& r) {
        boxes << r;
        return QMessageBox::Ok;
    });
    Application::instance().setTitle("Tenvara");
    Application::instance().setOnException({});
    Application::dispatch(nullptr, [] { throw std::runtime_error("Disk full"); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].caption, "Tenvara");
    EXPECT_EQ(boxes[0].text, "Disk full.");
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
}

// The handler throws in its turn, and the dispatcher must contain that too. The answerer answers
// any box that a fallback might raise.
TEST_F(ApplicationTest, AHandlerThatThrowsDoesNotEscapeTheDispatcher) {
    MessageBox::ScopedAnswerer answerer([](const MessageBoxRequest&) { return QMessageBox::Ok; });
    Application::instance().setOnException(
        {[](QObject*, const std::exception&) { throw std::runtime_error("again"); }});
    Application::dispatch(nullptr, [] { throw std::runtime_error("first"); });
    SUCCEED();
}

TEST(ApplicationHint, LongPartOfAHint) {
    const struct {
        const char* hint;
        const char* longPart;
    } cases[] = {
        {"Reset| Reset Default Values ...", " Reset Default Values ..."},
        {" Help ...", " Help ..."},
        {"Exit", "Exit"},
        {"a|b|c", "b|c"},
        {"short|", ""},
        {"", ""},
    };
    // longHint returns the text after the first '|' and the whole hint when there is none. For
    // example, "a|b|c" gives "b|c" and "short|" gives an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(Application::longHint(c.hint), QString(c.longPart)) << c.hint;
}

TEST(ApplicationHint, EventComesOnlyWhenTheHintChanges) {
    Application& app = Application::instance();
    // Clearing the hint first means the next set counts as a change, whatever an earlier test left
    // behind.
    app.setHint({});
    QStringList raised;
    auto connection =
        QObject::connect(&app, &Application::hintChanged, [&](const QString& h) { raised << h; });
    app.setHint("Reset| Reset Default Values ...");
    app.setHint("Reset| Reset Default Values ...");
    app.setHint("Exit");
    app.setHint({});
    app.setHint({});
    QObject::disconnect(connection);
    // Five calls raise three signals, because repeated values are skipped; each signal carries the
    // long part of the hint.
    EXPECT_EQ(raised, QStringList({" Reset Default Values ...", "Exit", ""}));
}

TEST(ApplicationHint, TimingGoesToTheStyleAndLongHintsWrap) {
    Application& app = Application::instance();
    app.setHintPause(400);
    app.setHintHidePause(8000);
    // The pause appears as the style's SH_ToolTip_WakeUpDelay, and a later change shows through at
    // once.
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 400);
    app.setHintPause(250);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 250);
    // The default is restored so that later tests see the normal delay.
    app.setHintPause(Application::kDefaultHintPause);

    const QFont font;
    EXPECT_EQ(tenvara::HintStyle::wrapped("Exit", font), "Exit");
    const QString longHint =
        "This is the average rent payment during the time until you sell.  "
        "It accounts for the annual rent increase.";
    // A long hint comes back as rich text with a width of 300; a short one stays plain. The third
    // check shows that '<' and '>' in the hint are escaped.
    const QString wrapped = tenvara::HintStyle::wrapped(longHint, font);
    EXPECT_TRUE(wrapped.contains("width=\"300\""));
    EXPECT_TRUE(wrapped.contains("It accounts for the annual rent increase."));
    EXPECT_TRUE(
        tenvara::HintStyle::wrapped("Say \"pay\" <now> " + longHint, font).contains("&lt;now&gt;"));
}

// The overflow buttons' pictures are read only when first drawn; they must look as the base
// style draws them, in either direction.
TEST(ApplicationHint, OverflowPicturesLookAsTheBaseStyleDrawsThem) {
    Application::instance().setHintPause(Application::kDefaultHintPause);
    auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    for (const QStyle::StandardPixmap pixmap :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            option.direction = direction;
            // deferred comes from the application's proxy style and direct from its base style.
            // Their sizes and their pixels at 16 and 32 must match for each picture and direction.
            const QIcon deferred = style->standardIcon(pixmap, &option);
            const QIcon direct = style->baseStyle()->standardIcon(pixmap, &option);
            ASSERT_FALSE(direct.isNull());
            EXPECT_FALSE(deferred.isNull());
            EXPECT_EQ(deferred.availableSizes(), direct.availableSizes());
            for (const int side : {16, 32})
                EXPECT_EQ(deferred.pixmap(side).toImage(), direct.pixmap(side).toImage())
                    << pixmap << " " << direction << " " << side;
            const QIcon copy = deferred;  // a copy draws the same
            EXPECT_EQ(copy.pixmap(16).toImage(), direct.pixmap(16).toImage());
        }
    }
}

TEST(ApplicationHint, TooltipShowsThroughTheHintWindowWrappedAtItsWidth) {
    Application::instance().setHintHidePause(Application::kDefaultHintHidePause);
    QWidget label;
    const QString hint =
        "This is what you will still owe on your mortgage loan at the time you plan to sell.";
    label.setToolTip(hint);
    label.resize(100, 20);
    label.show();
    QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), label.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&label, &event);
    EXPECT_TRUE(QToolTip::isVisible());
    // The tooltip shows the wrapped form of the hint, built with the tooltip's own font.
    EXPECT_EQ(QToolTip::text(), tenvara::HintStyle::wrapped(hint, QToolTip::font()));
    EXPECT_NE(QToolTip::text(), hint) << "a hint this long wraps";
    // Hiding the tooltip and processing events keeps it from carrying over into later tests.
    QToolTip::hideText();
    QApplication::processEvents();
}

// Counts calls to closeEvent, so a test can tell whether a window was asked to close.
class CloseCounter : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        QWidget::closeEvent(event);
    }
};

TEST(ApplicationTerminate, EndsTheEventLoopWithoutClosingWindows) {
    auto window = std::make_unique<CloseCounter>();
    window->show();
    // A zero-delay single shot runs only once exec has started the loop, so terminate acts on a
    // running loop.
    QTimer::singleShot(0, [] { Application::instance().terminate(); });
    const int rc = QApplication::exec();
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(Application::instance().isTerminated());
    // No close events and a visible window show that terminate ended the loop without closing
    // windows.
    EXPECT_EQ(window->closes, 0);
    EXPECT_TRUE(window->isVisible());
}

TEST(ApplicationActivation, ActiveModalDialogComesForward) {
    QWidget main;
    main.show();
    QWidget dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    // The dialog is minimized after being shown, so bringActiveWindowForward has a minimized modal
    // window to restore.
    dialog.showMinimized();
    EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
    Application::bringActiveWindowForward();
    EXPECT_FALSE(dialog.isMinimized());
    EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
