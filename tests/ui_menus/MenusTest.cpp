// The main menu and the shortcut menu: entries, access keys, hidden and disabled entries,
// pictures, F1, and the File menu's Reset.
#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include "config/TenvaraConfig.h"
#include "tests/ui_menus/MainWindowFixture.h"
#include "widgets/PictureButton.h"
#include "widgets/TNumEdit.h"

namespace {

using MenusTest = MainWindowTest;

// Renders the icon at 16 by 16 and returns true at the first pixel with any alpha above zero, so a
// fully transparent picture counts as none; a null icon gives an image with no pixels, the loops
// never run, and the result is false.
bool hasPicture(const QIcon& icon) {
    const QImage image = icon.pixmap(16, 16).toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 0) return true;
    return false;
}

// The entries of a menu as "caption" lines, "-" for separators, hidden ones in brackets and
// disabled ones marked, each entry but a separator checked for its picture.
QStringList entries(QMenu* menu) {
    QStringList lines;
    // Goes through the actions in menu order, so the returned list can be compared line for line
    // with the expected captions, separators included.
    for (QAction* a : menu->actions()) {
        // A hidden entry always reports itself disabled; shown for a moment it tells its own state.
        const bool visible = a->isVisible();
        a->setVisible(true);
        // Separators stay a bare "-" and are never marked for picture or disabled state, so "[-]"
        // means a hidden separator.
        QString line = a->isSeparator() ? "-" : a->text();
        if (!a->isSeparator()) {
            if (!hasPicture(a->icon())) line += " (no picture)";
            if (!a->isEnabled()) line += " (disabled)";
        }
        a->setVisible(visible);
        // Brackets are added after the entry's own marks, so a hidden disabled entry reads
        // "[caption (disabled)]".
        if (!visible) line = "[" + line + "]";
        lines << line;
    }
    return lines;
}

// Captions are compared with their '&' access-key markers, so a moved access key fails here as
// well as a changed word.
TEST_F(MenusTest, EntriesAsWritten) {
    TfrmMain& w = *window_;
    QStringList bar;
    for (QAction* a : Find<QMenuBar>(w, "MainMenu1")->actions()) bar << a->text();
    EXPECT_EQ(bar, (QStringList{"&File", "&Brackenfold Online", "&Help"}));
    // In the File menu, the first separator and both print entries are hidden and the print
    // entries are disabled, while the separator above Exit is shown.
    EXPECT_EQ(entries(Find<QMenu>(w, "mnuFile")),
              (QStringList{"&Reset", "[-]", "[Prin&t Setup... (disabled)]",
                           "[&Print... (disabled)]", "-", "E&xit"}));
    EXPECT_EQ(entries(Find<QMenu>(w, "mnuInternet")),
              (QStringList{"&Brackenfold on the Web", "Brackenfold &Blog ...",
                           "[Contact Brackenfold by &Email]", "-", "&Download Evaluation Software",
                           "-", "Check for &New Version ..."}));
    EXPECT_EQ(
        entries(Find<QMenu>(w, "BrackenfoldontheWeb")),
        (QStringList{
            "&Tenvara Online ", "-", "&Home Page", "Freeware Page", "&Suggestion Box", "-",
            QString("&") + tenvara::config::GlimmetSiteName + " - Calculators for Your Website ...",
            QString("&") + tenvara::config::PallendorSiteName + " - Promotional Software ..."}));
    EXPECT_EQ(entries(Find<QMenu>(w, "ContactBrackenfoldbyEmail")),
              (QStringList{"&Send Suggestions", "Contact &Tech Support"}));
    EXPECT_EQ(
        entries(Find<QMenu>(w, "mnuInternetDownload1")),
        (QStringList{"&Lindqvar", "&Ostrel", "&Pemberlin", "&Sorvik", "&Kestrum", "&Quillmark"}));
    EXPECT_EQ(entries(Find<QMenu>(w, "mnuHelp")),
              (QStringList{"&Contents", "-", "&Search for Help On...", "&How to Use Help", "-",
                           "&About..."}));
    EXPECT_EQ(entries(Find<QMenu>(w, "mnuPop")),
              (QStringList{"Disclaimer...", "&About...", "-", "E&xit"}));
    // Only the Contents action is checked for F1; the next test checks that the key also works
    // from inside a child control.
    EXPECT_EQ(Find<QAction>(w, "Contents")->shortcut(), QKeySequence(Qt::Key_F1));
    // Every action under the window must carry an empty status tip, so the status bar hints cannot
    // come from the actions.
    for (QAction* a : w.findChildren<QAction*>())
        EXPECT_TRUE(a->statusTip().isEmpty())
            << a->objectName().toStdString() << " carries no hint";
}

TEST_F(MenusTest, F1AnywhereInTheWindowOpensTheHelpContents) {
    TfrmMain& w = *window_;
    // Key shortcuts are only resolved for the active window, so the key click below needs the
    // window active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Find<TNumEdit>(w, "edtPurchasePrice")->setFocus();
    QTest::keyClick(Find<TNumEdit>(w, "edtPurchasePrice"), Qt::Key_F1);
    tenvara::HelpViewer* help = tenvara::HelpViewer::existing();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // Topic 0 is the topic the failure message calls the contents.
    EXPECT_EQ(help->currentTopic(), 0) << "the contents";
    tenvara::HelpViewer::quit();
}

// The rent is moved 500 above its starting value before each reset, so a reset that did nothing
// fails the equality check.
TEST_F(MenusTest, FileResetRestoresTheDefaultsAsTheToolbarButtonDoes) {
    TfrmMain& w = *window_;
    auto* const edtCurrentRent = Find<TNumEdit>(w, "edtCurrentRent");
    const double defaultRent = edtCurrentRent->value();
    // The two lambdas have different types, so each is wrapped in std::function to form one list
    // the loop can walk; both share the same set-reset-check body.
    for (auto reset : {std::function<void()>([&] { Find<QAction>(w, "mnuFileReset1")->trigger(); }),
                       std::function<void()>([&] {
                           QTest::mouseClick(Find<PictureButton>(w, "btnReset"), Qt::LeftButton);
                       })}) {
        edtCurrentRent->setValue(defaultRent + 500);
        reset();
        EXPECT_EQ(edtCurrentRent->value(), defaultRent);
    }
}

// Each target gets the same context-menu event at local point (5, 5), and mnuPop is closed
// afterwards so the next target has to show it again.
TEST_F(MenusTest, ShortcutMenuOnTheWindowTheToolbarAndTheNotebook) {
    TfrmMain& w = *window_;
    for (QWidget* target : {static_cast<QWidget*>(Find<QFrame>(w, "Panel2")),
                            static_cast<QWidget*>(Find<PictureButton>(w, "btnHelp")),
                            static_cast<QWidget*>(Find<QTabWidget>(w, "nbkMain")),
                            static_cast<QWidget*>(Find<QLabel>(w, "lblResults"))}) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &event);
        EXPECT_TRUE(Find<QMenu>(w, "mnuPop")->isVisible()) << target->objectName().toStdString();
        Find<QMenu>(w, "mnuPop")->close();
    }
}

TEST_F(MenusTest, ToolbarButtonsTakeNoFocusAndSitInPlace) {
    TfrmMain& w = *window_;
    // Buttons are 26 pixels wide and start at 3, 29, 55 and 81, so each begins where the one
    // before ends (3 + 26 = 29); Exit sits apart at 628.
    const struct {
        QWidget* button;
        int left;
    } cases[] = {{Find<PictureButton>(w, "btnReset"), 3},
                 {Find<PictureButton>(w, "btnUpdate"), 29},
                 {Find<PictureButton>(w, "btnHelp"), 55},
                 {Find<PictureButton>(w, "btnAbout"), 81},
                 {Find<PictureButton>(w, "btnExit"), 628}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.button->geometry(), QRect(c.left, 3, 26, 26))
            << c.button->objectName().toStdString();
        EXPECT_EQ(c.button->focusPolicy(), Qt::NoFocus);
    }
    // The focus holder is taken before the click, so the check shows that clicking a NoFocus
    // button leaves focus where it was.
    QWidget* focused = QApplication::focusWidget();
    QTest::mouseClick(Find<PictureButton>(w, "btnHelp"), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), focused);
    // Closes any help viewer left open by the click before the next test starts.
    tenvara::HelpViewer::quit();
}

}  // namespace
