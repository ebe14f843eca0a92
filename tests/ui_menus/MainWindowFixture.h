// A real main window in a temporary program folder, shown, with its own single-instance name,
// and a recorder of every address the desktop is asked to open.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <functional>
#include <memory>
#include <ostream>

#include "platform/Application.h"
#include "platform/HelpViewer.h"
#include "platform/ShellOpen.h"
#include "tests/support/FindControl.h"
#include "ui/Main.h"

using tenvara::test::Find;

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Moves the pointer over a widget through its own window, as the window system would, even where
// another window of the program overlaps it.
inline void movePointer(QWidget* widget, QPoint at = {}) {
    if (at.isNull()) at = widget->rect().center();
    QWindow* window = widget->window()->windowHandle();
    QTest::mouseMove(window, window->mapFromGlobal(widget->mapToGlobal(at)));
    QCoreApplication::processEvents();
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // Not a first run, so no help window opens.
        QFile ini(folder_.filePath("FreeTNV.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[GeneralValues]\nRun=1\n");
        ini.close();
        // The application's hint outlives a window; each test starts with none.
        tenvara::Application::instance().setHint({});
        static int serial = 0;
        const QString guard =
            QString("tenvara-ui-menus-%1-%2").arg(QCoreApplication::applicationPid()).arg(++serial);
        window_ = std::make_unique<TfrmMain>(folder_.path() + "/", guard);
        window_->move(100, 80);
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        QCoreApplication::processEvents();
    }

    void TearDown() override {
        window_.reset();
        tenvara::HelpViewer::quit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every address handed to the desktop, as the URL it was given.
    QStringList opened() const {
        QStringList list;
        for (const QUrl& url : opened_) list << url.toString();
        return list;
    }

    // Runs `inside` with the modal dialog once it shows; `inside` must close it.
    static void whenModalShows(std::function<void(QWidget*)> inside) {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, inside] {
            if (QWidget* dialog = QApplication::activeModalWidget();
                dialog && dialog->isVisible()) {
                timer->stop();
                timer->deleteLater();
                inside(dialog);
            }
        });
        timer->start();
    }

    QTemporaryDir folder_;
    std::unique_ptr<TfrmMain> window_;
    QList<QUrl> opened_;
    bool accept_ = true;
    tenvara::ShellOpen::ScopedOpener opener_{[this](const QUrl& url) {
        opened_ << url;
        return accept_;
    }};
};
