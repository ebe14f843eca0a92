// The status bar: pointer and prompt over the web panel, the hint panel following the control
// under the pointer, its width, and clicks on the panels.
#include <QFrame>

#include "config/TenvaraConfig.h"
#include "tests/ui_menus/MainWindowFixture.h"
#include "widgets/PictureButton.h"

namespace {

namespace config = tenvara::config;

using StatusBarTest = MainWindowTest;

QString hintPanel(const TfrmMain& w) { return Find<PanelStatusBar>(w, "statusBar")->panel(1).text; }

void pointAt(QWidget* widget, QPoint at = {}) { movePointer(widget, at); }

TEST_F(StatusBarTest, WebPanelBoundaries) {
    TfrmMain& w = *window_;
    auto* const statusBar = Find<PanelStatusBar>(w, "statusBar");
    ASSERT_EQ(statusBar->panel(0).width, 94);
    const QString prompt = QString("Click to visit ") + config::MakerSiteName;
    const struct {
        int x;
        Qt::CursorShape cursor;
        QString text;
    } cases[] = {
        {88, Qt::PointingHandCursor, prompt}, {89, Qt::ArrowCursor, prompt},
        {94, Qt::ArrowCursor, prompt},        {95, Qt::ArrowCursor, config::MakerTagline},
        {10, Qt::PointingHandCursor, prompt}, {400, Qt::ArrowCursor, config::MakerTagline},
    };
    for (const auto& c : cases) {
        pointAt(statusBar, QPoint(c.x, 9));
        EXPECT_EQ(statusBar->cursor().shape(), c.cursor) << "x = " << c.x;
        EXPECT_EQ(hintPanel(w), c.text) << "x = " << c.x;
    }
}

TEST_F(StatusBarTest, HintPanelShowsTheLongHintOfTheControlUnderThePointer) {
    TfrmMain& w = *window_;
    EXPECT_EQ(hintPanel(w), config::MakerTagline) << "at start";

    pointAt(Find<PictureButton>(w, "btnReset"));
    EXPECT_EQ(hintPanel(w), " Reset Default Values ...");
    EXPECT_TRUE(Find<PictureButton>(w, "btnReset")->toolTip().isEmpty())
        << "toolbar hints are no tooltips";
    pointAt(Find<PictureButton>(w, "btnExit"));
    EXPECT_EQ(hintPanel(w), "Exit");
    pointAt(Find<PictureButton>(w, "btnUpdate"));
    EXPECT_EQ(hintPanel(w), " Check for New Version ...");

    // A part of the toolbar with no hint anywhere up its parents empties the panel.
    pointAt(Find<QFrame>(w, "Panel2"), QPoint(300, 16));
    EXPECT_EQ(hintPanel(w), "");

    // From the status bar to such a part, the prompt stays: the hint was empty and stays so.
    pointAt(Find<PanelStatusBar>(w, "statusBar"), QPoint(20, 9));
    EXPECT_EQ(hintPanel(w), QString("Click to visit ") + config::MakerSiteName);
    pointAt(Find<QFrame>(w, "Panel2"), QPoint(300, 16));
    EXPECT_EQ(hintPanel(w), QString("Click to visit ") + config::MakerSiteName);

    // From a button straight onto the status bar, the mouse-move rule runs first and the hint
    // rule after it.
    pointAt(Find<PictureButton>(w, "btnHelp"));
    EXPECT_EQ(hintPanel(w), " Help ...");
    pointAt(Find<PanelStatusBar>(w, "statusBar"), QPoint(20, 9));
    EXPECT_EQ(hintPanel(w), "");
}

TEST_F(StatusBarTest, HintPanelFillsTheRestOfTheBar) {
    TfrmMain& w = *window_;
    auto* const statusBar = Find<PanelStatusBar>(w, "statusBar");
    EXPECT_EQ(statusBar->width(), 658);
    EXPECT_EQ(statusBar->height(), 19);
    EXPECT_EQ(statusBar->panel(1).width, 562);
    statusBar->resize(700, 19);
    EXPECT_EQ(statusBar->panel(1).width, 604);
}

TEST_F(StatusBarTest, AnyButtonReleasedOverTheWebPanelOpensTheHomePage) {
    TfrmMain& w = *window_;
    const QString home = QString("http://") + config::MakerSiteHost + "/index.htm?ref=tnv1500Free";
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        opened_.clear();
        QTest::mouseClick(Find<PanelStatusBar>(w, "statusBar"), button, {}, QPoint(40, 9));
        EXPECT_EQ(opened(), QStringList{home}) << "web panel, button " << button;
        opened_.clear();
        QTest::mouseClick(Find<PanelStatusBar>(w, "statusBar"), button, {}, QPoint(300, 9));
        EXPECT_TRUE(opened_.isEmpty()) << "hint panel, button " << button;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr)
            << "no shortcut menu over the status bar";
    }
}

}  // namespace
