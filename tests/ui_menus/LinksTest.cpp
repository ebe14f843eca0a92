// Every web and mail link of the main window and its dialogs: what the hidden link holds and
// what the desktop is asked to open.
#include <QAction>
#include <stdexcept>

#include "config/TenvaraConfig.h"
#include "platform/MessageBox.h"
#include "tests/ui_menus/MainWindowFixture.h"
#include "ui/uFrmAbout.h"
#include "widgets/HtmlLabel.h"
#include "widgets/LinkControl.h"
#include "widgets/PictureBox.h"

namespace {

namespace config = tenvara::config;
using tenvara::HtmlLabel;

const QString kHost = config::MakerSiteHost;
// The referral tag appended to the site addresses below.
const QString kTag = "?ref=tnv1500Free";

// A point in the middle of a label's first link.
QPoint firstLinkIn(const HtmlLabel* label) {
    // Scans rows from the top. In the first row that has an anchor, it takes the first run of
    // anchored pixels up to the first gap and returns its middle, two rows lower. For an anchor
    // from x = 12 to x = 40 on row 5, it gives (26, 7). If no row has an anchor, it gives (-1,
    // -1).
    for (int y = 0; y < label->height(); ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < label->width(); ++x) {
            if (label->anchorAt({x, y}).isEmpty()) {
                if (first >= 0) break;
            } else {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first >= 0) return {(first + last) / 2, y + 2};
    }
    return {-1, -1};
}

using LinksTest = MainWindowTest;

TEST_F(LinksTest, EachSenderOpensItsAddress) {
    TfrmMain& w = *window_;
    const struct {
        const char* sender;
        std::function<void()> act;
        QString stored;  // what the hidden link holds
        QString url;     // what the desktop is asked to open
    } cases[] = {
        {"mnuWOApplicationInformation",
         [&] { Find<QAction>(w, "mnuWOApplicationInformation")->trigger(); },
         kHost + "/freetnv.htm" + kTag, "http://" + kHost + "/freetnv.htm" + kTag},
        {"mnuWOHome", [&] { Find<QAction>(w, "mnuWOHome")->trigger(); },
         kHost + "/index.htm" + kTag, "http://" + kHost + "/index.htm" + kTag},
        {"statusBar web panel",
         [&] {
             // A click inside the status bar's web panel.
             QTest::mouseClick(Find<PanelStatusBar>(w, "statusBar"), Qt::LeftButton, {},
                               QPoint(40, 9));
         },
         kHost + "/index.htm" + kTag, "http://" + kHost + "/index.htm" + kTag},
        {"mnuWOFreeware", [&] { Find<QAction>(w, "mnuWOFreeware")->trigger(); },
         kHost + "/freeware.htm" + kTag, "http://" + kHost + "/freeware.htm" + kTag},
        {"mnuWOSuggestionBox", [&] { Find<QAction>(w, "mnuWOSuggestionBox")->trigger(); },
         kHost + "/suggest.htm" + kTag, "http://" + kHost + "/suggest.htm" + kTag},
        {"mnuWOGlimmet", [&] { Find<QAction>(w, "mnuWOGlimmet")->trigger(); },
         QString(config::GlimmetSiteHost) + "/index.htm" + kTag,
         QString("http://") + config::GlimmetSiteHost + "/index.htm" + kTag},
        {"mnuWOPallendor", [&] { Find<QAction>(w, "mnuWOPallendor")->trigger(); },
         QString(config::PallendorSiteHost) + "/index.htm" + kTag,
         QString("http://") + config::PallendorSiteHost + "/index.htm" + kTag},
        {"mnuWOBlog", [&] { Find<QAction>(w, "mnuWOBlog")->trigger(); },
         kHost + "/blogsite.htm" + kTag, "http://" + kHost + "/blogsite.htm" + kTag},
        {"mnuWOTryLQVS", [&] { Find<QAction>(w, "mnuWOTryLQVS")->trigger(); },
         kHost + "/lqvs.htm" + kTag, "http://" + kHost + "/lqvs.htm" + kTag},
        {"mnuWOTryOSTRP", [&] { Find<QAction>(w, "mnuWOTryOSTRP")->trigger(); },
         kHost + "/ostrpro.htm" + kTag, "http://" + kHost + "/ostrpro.htm" + kTag},
        {"mnuWOTryPMBLN", [&] { Find<QAction>(w, "mnuWOTryPMBLN")->trigger(); },
         kHost + "/buypmbln.htm" + kTag, "http://" + kHost + "/buypmbln.htm" + kTag},
        {"mnuWOTrySRVK", [&] { Find<QAction>(w, "mnuWOTrySRVK")->trigger(); },
         kHost + "/srvk.htm" + kTag, "http://" + kHost + "/srvk.htm" + kTag},
        {"mnuWOTryKSTP", [&] { Find<QAction>(w, "mnuWOTryKSTP")->trigger(); },
         kHost + "/kstpro.htm" + kTag, "http://" + kHost + "/kstpro.htm" + kTag},
        {"mnuWOTryQMK", [&] { Find<QAction>(w, "mnuWOTryQMK")->trigger(); },
         kHost + "/qmk.htm" + kTag, "http://" + kHost + "/qmk.htm" + kTag},
        {"mnuWOMailSuggestions", [&] { Find<QAction>(w, "mnuWOMailSuggestions")->trigger(); },
         QString("mailto:tnv1500Free.Suggest@") + config::MakerMailDomain,
         QString("mailto:tnv1500Free.Suggest@") + config::MakerMailDomain},
        {"mnuWOMailSupport", [&] { Find<QAction>(w, "mnuWOMailSupport")->trigger(); },
         QString("mailto:tnv1500Free.Support@") + config::MakerMailDomain,
         QString("mailto:tnv1500Free.Support@") + config::MakerMailDomain},
        {"imgScreenShot",
         [&] {
             QTest::mouseClick(Find<PictureBox>(w, "imgScreenShot"), Qt::LeftButton, {},
                               QPoint(100, 80));
         },
         "http://" + kHost + "/qmk.htm" + kTag + "AboutQMK",
         "http://" + kHost + "/qmk.htm" + kTag + "AboutQMK"},
    };
    // Page2 holds the screenshot and the promotional labels, so it must be current for clicks to
    // reach them.
    Find<QTabWidget>(w, "nbkMain")->setCurrentWidget(Find<QWidget>(w, "Page2"));
    for (const auto& c : cases) {
        opened_.clear();
        // Clearing the stored address first proves that each sender sets it itself.
        Find<LinkControl>(w, "UrlOnline")->setAddress({});
        c.act();
        EXPECT_EQ(Find<LinkControl>(w, "UrlOnline")->address(), c.stored) << c.sender;
        // Exactly one address must be opened per action.
        EXPECT_EQ(opened(), QStringList{c.url}) << c.sender;
    }
}

TEST_F(LinksTest, PromotionalLinksOpenOnAnyButtonPressWithoutTheReferralTag) {
    TfrmMain& w = *window_;
    auto* const HTMLabel1 = Find<HtmlLabel>(w, "HTMLabel1");
    Find<QTabWidget>(w, "nbkMain")->setCurrentWidget(Find<QWidget>(w, "Page2"));
    const QString page = "http://" + kHost + "/qmk.htm?source=freetnv1500";
    for (HtmlLabel* label :
         {HTMLabel1, Find<HtmlLabel>(w, "HTMLabel2"), Find<HtmlLabel>(w, "HTMLabel3")}) {
        const QPoint link = firstLinkIn(label);
        ASSERT_NE(link, QPoint(-1, -1)) << label->objectName().toStdString();
        // The page opens on press, whichever button. The release is sent after the check, so the
        // next press starts from no button held.
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            opened_.clear();
            QTest::mousePress(label, button, {}, link);
            EXPECT_EQ(opened(), QStringList{page})
                << label->objectName().toStdString() << " on press of " << button;
            QTest::mouseRelease(label, button, {}, link);
        }
    }
    // Four links in all, the product's name in every one of them.
    const QString all = HTMLabel1->html() + Find<HtmlLabel>(w, "HTMLabel2")->html() +
                        Find<HtmlLabel>(w, "HTMLabel3")->html();
    // Each of the four anchors must match this exact href and text.
    EXPECT_EQ(all.count("<a href=\"" + page + "\">Quillmark</a>"), 4);
    opened_.clear();
    // A point near the bottom-right corner, expected to fall outside every link.
    QTest::mousePress(HTMLabel1, Qt::LeftButton, {},
                      QPoint(HTMLabel1->width() - 2, HTMLabel1->height() - 2));
    EXPECT_TRUE(opened_.isEmpty()) << "text outside the links opens nothing";
}

TEST_F(LinksTest, AboutLogoOpensTheHomePageWithTheDialogsTag) {
    TfrmAbout about;
    frmAbout = &about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(about.imgLogo, Qt::LeftButton, {}, QPoint(50, 20));
    // The dialog's own name is appended after the referral tag.
    EXPECT_EQ(about.urlHome->address(), "http://" + kHost + "/index.htm" + kTag + "frmAbout");
    EXPECT_EQ(opened(), QStringList{"http://" + kHost + "/index.htm" + kTag + "frmAbout"});
    // A right click is no click.
    QTest::mouseClick(about.imgLogo, Qt::RightButton, {}, QPoint(50, 20));
    // The count stays at one.
    EXPECT_EQ(opened_.size(), 1);
    // The pointing-hand cursor is expected once the pointer rests over the logo.
    movePointer(about.imgLogo, QPoint(60, 20));
    EXPECT_EQ(about.imgLogo->cursor().shape(), Qt::PointingHandCursor);
    about.close();
}

TEST_F(LinksTest, TheHiddenLinkCutsLongAddressesAndIgnoresEmptyOnes) {
    tenvara::LinkControl link;
    link.click();
    EXPECT_TRUE(opened_.isEmpty()) << "an empty address opens nothing";

    // A 2000-character path is cut to exactly kMaxAddressLength characters, as shown by the opened
    // address.
    link.setAddress("http://" + kHost + "/" + QString(2000, 'a'));
    link.click();
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(opened_[0].toString().size(), tenvara::LinkControl::kMaxAddressLength);

    // A refused address only beeps: the caller sees no error.
    accept_ = false;
    link.setAddress(kHost + "/index.htm");
    EXPECT_NO_THROW(link.click());
    EXPECT_EQ(opened_.size(), 2);
}

TEST_F(LinksTest, AFailingLinkIsReportedFromTheMenuButDroppedFromTheWebPanel) {
    QStringList boxes;
    tenvara::MessageBox::ScopedAnswerer answerer([&](const tenvara::MessageBoxRequest& box) {
        boxes << box.text;
        return QMessageBox::Ok;
    });
    tenvara::ShellOpen::ScopedOpener failing(
        [](const QUrl&) -> bool { throw std::runtime_error("no desktop"); });

    // The web panel drops the thrown error, so no box appears.
    QTest::mouseClick(Find<PanelStatusBar>(*window_, "statusBar"), Qt::LeftButton, {},
                      QPoint(40, 9));
    EXPECT_TRUE(boxes.isEmpty());

    // The same failure from the menu raises one box, which begins with the general error text.
    Find<QAction>(*window_, "mnuWOHome")->trigger();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("An unidentified error has occurred."));
}

}  // namespace
