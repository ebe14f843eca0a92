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

const QString Host = config::MakerSiteHost;
const QString Tag = "?ref=tnv1500Free";

// A point in the middle of a label's first link.
QPoint firstLinkIn(const HtmlLabel* label) {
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
         Host + "/freetnv.htm" + Tag, "http://" + Host + "/freetnv.htm" + Tag},
        {"mnuWOHome", [&] { Find<QAction>(w, "mnuWOHome")->trigger(); }, Host + "/index.htm" + Tag,
         "http://" + Host + "/index.htm" + Tag},
        {"statusBar web panel",
         [&] {
             QTest::mouseClick(Find<PanelStatusBar>(w, "statusBar"), Qt::LeftButton, {},
                               QPoint(40, 9));
         },
         Host + "/index.htm" + Tag, "http://" + Host + "/index.htm" + Tag},
        {"mnuWOFreeware", [&] { Find<QAction>(w, "mnuWOFreeware")->trigger(); },
         Host + "/freeware.htm" + Tag, "http://" + Host + "/freeware.htm" + Tag},
        {"mnuWOSuggestionBox", [&] { Find<QAction>(w, "mnuWOSuggestionBox")->trigger(); },
         Host + "/suggest.htm" + Tag, "http://" + Host + "/suggest.htm" + Tag},
        {"mnuWOGlimmet", [&] { Find<QAction>(w, "mnuWOGlimmet")->trigger(); },
         QString(config::GlimmetSiteHost) + "/index.htm" + Tag,
         QString("http://") + config::GlimmetSiteHost + "/index.htm" + Tag},
        {"mnuWOPallendor", [&] { Find<QAction>(w, "mnuWOPallendor")->trigger(); },
         QString(config::PallendorSiteHost) + "/index.htm" + Tag,
         QString("http://") + config::PallendorSiteHost + "/index.htm" + Tag},
        {"mnuWOBlog", [&] { Find<QAction>(w, "mnuWOBlog")->trigger(); },
         Host + "/blogsite.htm" + Tag, "http://" + Host + "/blogsite.htm" + Tag},
        {"mnuWOTryLQVS", [&] { Find<QAction>(w, "mnuWOTryLQVS")->trigger(); },
         Host + "/lqvs.htm" + Tag, "http://" + Host + "/lqvs.htm" + Tag},
        {"mnuWOTryOSTRP", [&] { Find<QAction>(w, "mnuWOTryOSTRP")->trigger(); },
         Host + "/ostrpro.htm" + Tag, "http://" + Host + "/ostrpro.htm" + Tag},
        {"mnuWOTryPMBLN", [&] { Find<QAction>(w, "mnuWOTryPMBLN")->trigger(); },
         Host + "/buypmbln.htm" + Tag, "http://" + Host + "/buypmbln.htm" + Tag},
        {"mnuWOTrySRVK", [&] { Find<QAction>(w, "mnuWOTrySRVK")->trigger(); },
         Host + "/srvk.htm" + Tag, "http://" + Host + "/srvk.htm" + Tag},
        {"mnuWOTryKSTP", [&] { Find<QAction>(w, "mnuWOTryKSTP")->trigger(); },
         Host + "/kstpro.htm" + Tag, "http://" + Host + "/kstpro.htm" + Tag},
        {"mnuWOTryQMK", [&] { Find<QAction>(w, "mnuWOTryQMK")->trigger(); },
         Host + "/qmk.htm" + Tag, "http://" + Host + "/qmk.htm" + Tag},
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
         "http://" + Host + "/qmk.htm" + Tag + "AboutQMK",
         "http://" + Host + "/qmk.htm" + Tag + "AboutQMK"},
    };
    Find<QTabWidget>(w, "nbkMain")->setCurrentWidget(Find<QWidget>(w, "Page2"));
    for (const auto& c : cases) {
        opened_.clear();
        Find<LinkControl>(w, "UrlOnline")->setAddress({});
        c.act();
        EXPECT_EQ(Find<LinkControl>(w, "UrlOnline")->address(), c.stored) << c.sender;
        EXPECT_EQ(opened(), QStringList{c.url}) << c.sender;
    }
}

TEST_F(LinksTest, PromotionalLinksOpenOnAnyButtonPressWithoutTheReferralTag) {
    TfrmMain& w = *window_;
    auto* const HTMLabel1 = Find<HtmlLabel>(w, "HTMLabel1");
    Find<QTabWidget>(w, "nbkMain")->setCurrentWidget(Find<QWidget>(w, "Page2"));
    const QString page = "http://" + Host + "/qmk.htm?source=freetnv1500";
    for (HtmlLabel* label :
         {HTMLabel1, Find<HtmlLabel>(w, "HTMLabel2"), Find<HtmlLabel>(w, "HTMLabel3")}) {
        const QPoint link = firstLinkIn(label);
        ASSERT_NE(link, QPoint(-1, -1)) << label->objectName().toStdString();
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
    EXPECT_EQ(all.count("<a href=\"" + page + "\">Quillmark</a>"), 4);
    opened_.clear();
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
    EXPECT_EQ(about.urlHome->address(), "http://" + Host + "/index.htm" + Tag + "frmAbout");
    EXPECT_EQ(opened(), QStringList{"http://" + Host + "/index.htm" + Tag + "frmAbout"});
    // A right click is no click.
    QTest::mouseClick(about.imgLogo, Qt::RightButton, {}, QPoint(50, 20));
    EXPECT_EQ(opened_.size(), 1);
    movePointer(about.imgLogo, QPoint(60, 20));
    EXPECT_EQ(about.imgLogo->cursor().shape(), Qt::PointingHandCursor);
    about.close();
}

TEST_F(LinksTest, TheHiddenLinkCutsLongAddressesAndIgnoresEmptyOnes) {
    tenvara::LinkControl link;
    link.click();
    EXPECT_TRUE(opened_.isEmpty()) << "an empty address opens nothing";

    link.setAddress("http://" + Host + "/" + QString(2000, 'a'));
    link.click();
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(opened_[0].toString().size(), tenvara::LinkControl::MaxAddressLength);

    // A refused address only beeps: the caller sees no error.
    accept_ = false;
    link.setAddress(Host + "/index.htm");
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

    QTest::mouseClick(Find<PanelStatusBar>(*window_, "statusBar"), Qt::LeftButton, {},
                      QPoint(40, 9));
    EXPECT_TRUE(boxes.isEmpty());

    Find<QAction>(*window_, "mnuWOHome")->trigger();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("An unidentified error has occurred."));
}

}  // namespace
