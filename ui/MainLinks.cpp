// The web links of the main window, the promotional page and the help commands.
#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QTabWidget>
#include <utility>
#include <vector>

#include "calc/Exceptions.h"
#include "config/TenvaraConfig.h"
#include "platform/Application.h"
#include "platform/HelpViewer.h"
#include "ui/Main.h"
#include "ui/Pictures.h"
#include "widgets/HtmlLabel.h"
#include "widgets/LinkControl.h"
#include "widgets/PictureBox.h"

namespace {

namespace config = tenvara::config;

// The advertised product's page as its own links give it, without the referral tag.
QString promotionAddress() {
    // The address is fixed to http and leaves out ReferralTag, so it differs from the one the
    // screenshot opens, which appends ReferralTag and a further suffix after the page name.
    return QString("http://") + config::MakerSiteHost + "/qmk.htm?source=freetnv1500";
}

// Both arguments fill %1 and %2 in a single arg call, so a "%2" inside the address is not replaced
// again by the caption.
QString productLink(const QString& caption) {
    return QString("<a href=\"%1\">%2</a>").arg(promotionAddress(), caption);
}

}  // namespace

// A single handler serves every web and mail command: the sender is compared by pointer with each
// listed object in the table's order, and the first match supplies the address.
void TfrmMain::GoOnline(QObject* sender) {
    const QString maker = config::MakerSiteHost;
    // The local part of each mail address is the product code, then ReferralSuffix, then a
    // per-entry part such as ".Suggest", followed by "@" and the mail domain.
    const QString mailbox = QString("mailto:") + config::ProductCode + ReferralSuffix;
    // The table is rebuilt on every call, so it always uses the current ReferralTag and the
    // current member pointers. Every entry except the two mail entries appends ReferralTag after
    // the page name.
    const std::vector<std::pair<const QObject*, QString>> links = {
        {mnuWOApplicationInformation, maker + "/freetnv.htm" + ReferralTag},
        {mnuWOHome, maker + "/index.htm" + ReferralTag},
        {statusBar, maker + "/index.htm" + ReferralTag},
        {mnuWOFreeware, maker + "/freeware.htm" + ReferralTag},
        {mnuWOSuggestionBox, maker + "/suggest.htm" + ReferralTag},
        {mnuWOGlimmet, config::GlimmetSiteHost + QString("/index.htm") + ReferralTag},
        {mnuWOPallendor, config::PallendorSiteHost + QString("/index.htm") + ReferralTag},
        {mnuWOBlog, maker + "/blogsite.htm" + ReferralTag},
        {mnuWOTryLQVS, maker + "/lqvs.htm" + ReferralTag},
        {mnuWOTryOSTRP, maker + "/ostrpro.htm" + ReferralTag},
        {mnuWOTryPMBLN, maker + "/buypmbln.htm" + ReferralTag},
        {mnuWOTrySRVK, maker + "/srvk.htm" + ReferralTag},
        {mnuWOTryKSTP, maker + "/kstpro.htm" + ReferralTag},
        {mnuWOTryQMK, maker + "/qmk.htm" + ReferralTag},
        {mnuWOMailSuggestions, mailbox + ".Suggest@" + config::MakerMailDomain},
        {mnuWOMailSupport, mailbox + ".Support@" + config::MakerMailDomain},
    };
    // Only the first matching entry is used; the loop returns as soon as it has opened an address.
    for (const auto& [from, address] : links) {
        if (from == sender) {
            // UrlOnline receives the address first, so the click that follows opens the address
            // just chosen and not an earlier one.
            UrlOnline->setAddress(address);
            UrlOnline->click();
            return;
        }
    }
    // Reached only when the sender is none of the listed objects, for example a command wired to
    // GoOnline but left out of the table.
    throw tenvara::Exception("No web address for this command");
}

void TfrmMain::imgScreenShotClick(QObject* /*sender*/) {
    // The fixed suffix is joined directly to ReferralTag, with nothing in between.
    UrlOnline->setAddress(QString("http://") + config::MakerSiteHost + "/qmk.htm" + ReferralTag +
                          "AboutQMK");
    UrlOnline->click();
}

// The cursor is set again on every move; the modifiers and coordinates are ignored.
void TfrmMain::imgScreenShotMouseMove(QObject* /*sender*/, Qt::KeyboardModifiers /*shift*/,
                                      int /*x*/, int /*y*/) {
    imgScreenShot->setCursor(Qt::PointingHandCursor);
}

void TfrmMain::buildPromotionPage() {
    // Page2 is created without a parent and is owned by the notebook once insertTab adds it.
    Page2 = new QWidget;
    Page2->setObjectName("Page2");
    // The second page, whatever pages follow it.
    nbkMain->insertTab(1, Page2, "Try Quillmark");

    Panel1 = new QFrame(Page2);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(3, 3, 647, 300);
    Panel1->setFrameStyle(QFrame::NoFrame);
    // Without autoFillBackground the palette's white Window colour would not be painted behind the
    // labels.
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);

    QFont textFont("Arial");
    // A pixel size keeps the text height fixed whatever the screen's resolution.
    textFont.setPixelSize(13);  // HTML font size 2
    // Every label is placed on Panel1 with the shared font. The font is captured by reference,
    // which holds only while this function runs, as the lambda does.
    auto label = [this, &textFont](const QString& name, const QRect& geometry,
                                   const QString& html) {
        auto* l = new HtmlLabel(Panel1);
        l->setObjectName(name);
        l->setGeometry(geometry);
        l->setFont(textFont);
        l->setHtml(html);
        return l;
    };
    // The linked product name is built once and reused in all three labels.
    const QString name = productLink("Quillmark");
    HTMLabel3 = label("HTMLabel3", QRect(10, 12, 207, 20), "<b>" + name + "</b>");
    HTMLabel2 = label("HTMLabel2", QRect(10, 40, 368, 177),
                      "<p>" + name +
                          " bundles more than a dozen financial calculators, so you can try your "
                          "own numbers before "
                          "you make a real-estate purchase. All of them for just $29.95.</p>"
                          "<p>It gives you the tools for the money side of buying or selling a "
                          "home: a comprehensive real "
                          "estate and mortgage calculator, again for only $29.95.</p>"
                          "<p><i>" +
                          name + " makes real-estate math easy!</i></p>");
    HTMLabel1 = label(
        "HTMLabel1", QRect(10, 219, 629, 76),
        "<p>Besides its calculators, " + name +
            " adds an interest rate conversion table, sample text for closing credit accounts, a "
            "documentation list, a home inspection form, a mover's to-do list, a fraction and "
            "decimal chart, and tips for buyers and sellers.</p>");

    imgScreenShot = new PictureBox(Panel1);
    imgScreenShot->setObjectName("imgScreenShot");
    imgScreenShot->setPicture(tenvara::pictures::screenshot);
    imgScreenShot->setGeometry(QRect(QPoint(383, 12), tenvara::pictures::kScreenshotSize));
    imgScreenShot->setToolTip("Click to go online and learn more about Quillmark");
    using tenvara::Application;
    // Both events are routed through Application::connectHandler, with the picture passed as the
    // sender, in the same way as the menu handlers.
    Application::connectHandler(imgScreenShot, &PictureBox::clicked, this,
                                [this] { imgScreenShotClick(imgScreenShot); });
    Application::connectHandler(imgScreenShot, &PictureBox::mouseMoved, this,
                                [this](Qt::KeyboardModifiers shift, int x, int y) {
                                    imgScreenShotMouseMove(imgScreenShot, shift, x, y);
                                });
}

// The three help commands open the same help file from the application and differ only in the view
// they ask for.
void TfrmMain::mnuHelpContentsClick(QObject* /*sender*/) {
    tenvara::HelpViewer::instance()->showContents(tenvara::Application::instance().helpFile());
}

void TfrmMain::mnuHelpSearchClick(QObject* /*sender*/) {
    tenvara::HelpViewer::instance()->showSearch(tenvara::Application::instance().helpFile());
}

void TfrmMain::mnuHelpHowClick(QObject* /*sender*/) {
    tenvara::HelpViewer::instance()->showHelpOnHelp(tenvara::Application::instance().helpFile());
}
