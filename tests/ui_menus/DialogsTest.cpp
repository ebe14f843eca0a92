// Opening the About and Disclaimer dialogs: where they show, what they show, that every
// opening makes a new dialog that is destroyed exactly once, and that every dialog belongs to
// the main window.
#include <QLabel>
#include <QPushButton>

#include "config/TenvaraConfig.h"
#include "platform/MessageBox.h"
#include "platform/SaveFileDialog.h"
#include "tests/ui_menus/MainWindowFixture.h"
#include "ui/uFrmAbout.h"
#include "ui/uFrmDisclaim.h"
#include "update/ReadMeDialog.h"
#include "update/WUpdate.h"
#include "update/WaitDialog.h"
#include "update/WebDlProgress.h"
#include "update/WebFileInfo.h"
#include "widgets/HtmlLabel.h"
#include "widgets/LinkControl.h"
#include "widgets/PictureButton.h"

namespace {

using DialogsTest = MainWindowTest;

// The expected points follow x = left + (width - dialogWidth) / 2 with C++ division truncating
// toward zero. For example, 100 + (658 - 301) / 2 = 278 and 50 + (403 - 202) / 2 = 150. With the
// dialog 3 higher, (100 - 103) / 2 gives -1, not -2.
TEST(ModalDialogPositionTest, CentresOverTheBoundsTruncatingTowardZero) {
    const struct {
        QRect bounds;
        QSize dialog;
        QPoint expected;
    } cases[] = {
        {QRect(100, 50, 658, 403), QSize(301, 202), QPoint(278, 150)},
        {QRect(100, 50, 658, 403), QSize(327, 202), QPoint(265, 150)},
        // Partly off the screen: the position stays negative.
        {QRect(-400, -300, 658, 403), QSize(327, 202), QPoint(-235, -200)},
        // Three higher than the window: one pixel above its top, not two.
        {QRect(10, 20, 300, 100), QSize(305, 103), QPoint(8, 19)},
        {QRect(-10, -20, 300, 100), QSize(305, 103), QPoint(-12, -21)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfrmMain::ModalDialogPosition(c.bounds, c.dialog), c.expected)
            << c.bounds.x() << "," << c.bounds.y();
}

TEST_F(DialogsTest, CreationCentringKeepsOnTheScreenButTheOpenerDoesNot) {
    TfrmMain& w = *window_;
    w.move(-400, -300);
    // Lets the move take effect before the frame is read.
    QCoreApplication::processEvents();
    const QRect bounds = w.frameGeometry();
    ASSERT_LT(bounds.left(), 0);

    {
        // A dialog built on its own is placed at creation, where a negative edge is clamped to 0.
        // Opened from the main window, the same kind of dialog keeps the negative position that
        // ModalDialogPosition gives.
        TfrmDisclaim standalone;
        EXPECT_EQ(standalone.pos(), QPoint(0, 0)) << "CenterForm puts a negative edge at 0";
    }

    QPoint shownAt;
    QSize shownSize;
    // The handler records the frame while the dialog is up, then closes it so the button click can
    // return.
    whenModalShows([&](QWidget* dialog) {
        shownAt = dialog->frameGeometry().topLeft();
        shownSize = dialog->frameGeometry().size();
        static_cast<TfrmAbout*>(dialog)->btnClose->click();
    });
    QTest::mouseClick(Find<PictureButton>(w, "btnAbout"), Qt::LeftButton);
    // The expected point is computed from the size actually shown, so the check does not depend on
    // the dialog's exact size.
    EXPECT_EQ(shownAt, TfrmMain::ModalDialogPosition(bounds, shownSize));
    EXPECT_LT(shownAt.x(), 0);
    EXPECT_LT(shownAt.y(), 0);
}

TEST_F(DialogsTest, EachOpeningMakesANewDialogDestroyedExactlyOnce) {
    TfrmMain& w = *window_;
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<QObject*()> reference;
    } dialogs[] = {
        {"About from the toolbar",
         [&] { QTest::mouseClick(Find<PictureButton>(w, "btnAbout"), Qt::LeftButton); },
         [] { return frmAbout.data(); }},
        {"About from the Help menu", [&] { Find<QAction>(w, "About")->trigger(); },
         [] { return frmAbout.data(); }},
        {"About from the shortcut menu", [&] { Find<QAction>(w, "mnuPopAbout")->trigger(); },
         [] { return frmAbout.data(); }},
        {"Disclaimer", [&] { Find<QAction>(w, "mnuPopDisclaimer")->trigger(); },
         [] { return frmDisclaim.data(); }},
    };
    for (const auto& d : dialogs) {
        // previous is a QPointer that turns null when its dialog is destroyed, so a non-null value
        // at the next opening means the last dialog outlived its close.
        QPointer<QWidget> previous;
        int shown = 0;
        int destroyed = 0;
        // Each sender opens its dialog 15 times, and shown and destroyed add up over all of them.
        for (int i = 0; i < 15; ++i) {
            whenModalShows([&](QWidget* dialog) {
                EXPECT_EQ(d.reference(), dialog)
                    << d.name << ": the reference holds the open dialog";
                EXPECT_TRUE(previous.isNull())
                    << d.name << ": the last one is gone before the next opens";
                previous = dialog;
                ++shown;
                // destroyed is captured by reference and outlives every dialog of this sender, so
                // a slot that fires late still counts.
                QObject::connect(dialog, &QObject::destroyed, [&destroyed] { ++destroyed; });
                // Closed with its access key.
                dialog->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
                // The access key presses the button visibly, so the click comes a moment later;
                // the Disclaimer may be freed by its own close while we wait. On a loaded machine
                // the key can arrive before the dialog takes shortcuts: it is pressed again.
                const QPointer<QWidget> open = dialog;
                // Up to three Alt+O presses are made, each followed by up to 300 waits of 10 ms.
                // The loop stops as soon as the QPointer turns null or the dialog hides.
                for (int attempt = 0; attempt < 3 && open && open->isVisible(); ++attempt) {
                    QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);
                    for (int wait = 0; wait < 300 && open && open->isVisible(); ++wait)
                        QTest::qWait(10);
                }
                if (open && open->isVisible()) {
                    ADD_FAILURE() << d.name << ": Alt+O did not close it";
                    // The fallback close keeps a stuck dialog from hanging the remaining openings.
                    dialog->close();
                }
            });
            d.open();
            // Flushes pending deletions, so a dialog scheduled for deletion is gone before the
            // next opening checks previous.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(shown, 15) << d.name;
        // Equal counts of 15 show that every dialog shown was destroyed, and destroyed only once.
        EXPECT_EQ(destroyed, 15) << d.name;
        EXPECT_EQ(d.reference(), nullptr) << d.name;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << d.name;
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<TfrmAbout*>(top) || qobject_cast<TfrmDisclaim*>(top))
                << d.name << " left behind";
    }
}

// Whether the window system keeps `window` with `owner`: its chain of transient parents (each
// window's owner) leads there.
bool BelongsTo(QWidget* window, QWidget* owner) {
    // winId() makes the widget native, so windowHandle() is not null. The walk then climbs
    // transient parents, so a dialog owned by another dialog of the main window still belongs.
    window->winId();
    for (QWindow* up = window->windowHandle()->transientParent(); up; up = up->transientParent())
        if (up == owner->windowHandle()) return true;
    return false;
}

TEST_F(DialogsTest, EveryDialogAndTheHelpBelongToTheMainWindow) {
    TfrmMain& w = *window_;
    // The message boxes and the save dialog, which place themselves, through the window that is
    // active when they open.
    const struct {
        const char* name;
        std::function<void()> open;
    } dialogs[] = {
        {"About", [&] { QTest::mouseClick(Find<PictureButton>(w, "btnAbout"), Qt::LeftButton); }},
        {"Disclaimer", [&] { Find<QAction>(w, "mnuPopDisclaimer")->trigger(); }},
        {"message box", [] { tenvara::MessageBox::information("Information", "text"); }},
        {"save dialog", [] { tenvara::SaveFileDialog::exec({}); }},
    };
    for (const auto& d : dialogs) {
        // The message box and save dialog take the active window as owner, so the main window must
        // be active before each opening.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; })) << d.name;
        bool belongs = false;
        whenModalShows([&](QWidget* dialog) {
            belongs = BelongsTo(dialog, &w);
            dialog->close();
        });
        d.open();
        EXPECT_TRUE(belongs) << d.name;
    }

    // The update component's dialogs belong to the modal dialog open when they are made: in the
    // program the update-check dialog, itself a window of the main window.
    const QFont font("Arial");
    // The three update dialogs are built inside the modal handler, so each is made while a modal
    // dialog is open. The vector's unique_ptrs destroy them when it goes out of scope.
    const auto makeUpdateDialogs = [&font] {
        std::vector<std::unique_ptr<QWidget>> made;
        made.emplace_back(new tenvara::TWaitDialog("Retrieving ReadMe...", font));
        made.emplace_back(tenvara::CreateProgressDialog(font));
        made.emplace_back(tenvara::BuildReadMeDialog("text", font));
        return made;
    };
    const std::unique_ptr<TfrmUpdate> update(new TfrmUpdate(*w.WebFileInfo, w.ReferralTag, &w, &w));
    EXPECT_TRUE(BelongsTo(update.get(), &w)) << "update check";
    int checked = 0;
    whenModalShows([&](QWidget* dialog) {
        for (const auto& window : makeUpdateDialogs()) {
            EXPECT_EQ(window->parentWidget(), dialog);
            // Adds one for each window whose owner chain leads to the main window, so all three
            // belonging gives 3.
            checked += BelongsTo(window.get(), &w);
        }
        dialog->close();
    });
    // The About dialog provides the open modal dialog that the update dialogs take as parent.
    w.MnuHelpAboutClick(&w);
    EXPECT_EQ(checked, 3);

    w.mnuHelpContentsClick(&w);
    ASSERT_NE(tenvara::HelpViewer::existing(), nullptr);
    // The help viewer is checked after the modal loop has returned.
    EXPECT_TRUE(BelongsTo(tenvara::HelpViewer::existing(), &w)) << "help";
}

TEST_F(DialogsTest, AboutShowsTheProductAndItsHintsReachTheMainWindow) {
    TfrmMain& w = *window_;
    QString caption, version, compiled, copyright, title, hint;
    QSize client;
    bool linkHidden = false;
    whenModalShows([&](QWidget* dialog) {
        auto* about = static_cast<TfrmAbout*>(dialog);
        caption = about->windowTitle();
        client = about->size();
        title = about->lblTitle->text();
        version = about->lblVersion->text();
        compiled = about->lblCompileDate->text();
        copyright = about->lblCopyright->text();
        linkHidden = !about->urlHome->isWidgetType();
        // Resting the pointer over the close button sends its hint to the status bar's panel 1,
        // which is read before the click.
        movePointer(about->btnClose);
        hint = Find<PanelStatusBar>(w, "statusBar")->panel(1).text;
        about->btnClose->click();
    });
    w.MnuHelpAboutClick(&w);
    EXPECT_EQ(caption, " About Tenvara, 1.5.00");
    EXPECT_EQ(client, QSize(327, 202));
    EXPECT_EQ(title, "Tenvara");
    EXPECT_EQ(version, "Version 1.5.00");
    EXPECT_EQ(compiled, "Compiled April 9, 2004");
    EXPECT_EQ(copyright, tenvara::config::CopyrightNotice);
    EXPECT_TRUE(linkHidden);
    EXPECT_EQ(hint, "Close About Window");
}

TEST_F(DialogsTest, DisclaimerShowsTheNoWarrantyText) {
    QString caption, html, button;
    QSize client;
    bool boldPart = false;
    whenModalShows([&](QWidget* dialog) {
        auto* disclaimer = static_cast<TfrmDisclaim*>(dialog);
        caption = disclaimer->windowTitle();
        client = disclaimer->size();
        html = disclaimer->HTMLabel1->html();
        button = disclaimer->btnClose->text();
        // toHtml writes a bold run as font-weight:700, so this checks that the bold run begins at
        // "there is NO WARRANTY".
        boldPart = disclaimer->HTMLabel1->document().toHtml().contains(
            "font-weight:700;\">there is NO WARRANTY");
        disclaimer->btnClose->click();
    });
    window_->btnDisclaimerClick(window_.get());
    EXPECT_EQ(caption, "Disclaimer");
    EXPECT_EQ(client, QSize(289, 150));
    EXPECT_EQ(html,
              "Though effort was made to ensure the accuracy of these calculations, <b>there is NO "
              "WARRANTY,  "
              "expressed or implied, for the accuracy or applicability of this information to your "
              "particular "
              "financial question.</b>  Consult your financial advisor before making any financial "
              "decision.");
    EXPECT_TRUE(boldPart);
    // The & makes O the access key, the Alt+O that closes the dialog in the opening test.
    EXPECT_EQ(button, " &OK");
    // frmDisclaim is expected to be null once the modal call has returned.
    EXPECT_EQ(frmDisclaim, nullptr);
}

// The update check works with the window's own component and referral tag.
TEST_F(DialogsTest, UpdateCheckUsesTheWindowsComponentAndReferralTag) {
    TfrmMain& w = *window_;
    // Without tags the check ends before any request: nothing leaves the machine.
    w.WebFileInfo->InfoTags() = tenvara::TWfiTags{};
    tenvara::MessageBox::ScopedAnswerer answerer{
        [](const tenvara::MessageBoxRequest&) { return QMessageBox::Ok; }};
    QString homeUrl;
    bool referenced = false;
    whenModalShows([&](QWidget* dialog) {
        auto* update = qobject_cast<TfrmUpdate*>(dialog);
        ASSERT_NE(update, nullptr);
        homeUrl = w.WebFileInfo->HomeURL();
        referenced = frmUpdate == update;
        update->btnClose->click();
    });
    w.ShowUpdate(&w);
    // The form name is appended straight after the referral tag, with no separator.
    EXPECT_EQ(homeUrl, "http://" + QString(tenvara::config::MakerSiteHost) + "/freetnv.htm" +
                           w.ReferralTag + "frmUpdate");
    EXPECT_TRUE(referenced);
    // frmUpdate is checked only after pending deletions run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmUpdate, nullptr);
}

}  // namespace
