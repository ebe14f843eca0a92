// The main menu and the shortcut menu of the main window.
#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include "config/TenvaraConfig.h"
#include "platform/Application.h"
#include "ui/Main.h"
#include "ui/Pictures.h"

namespace {

using tenvara::Application;
using tenvara::pictures::Glyph;
namespace config = tenvara::config;

// The submenu is owned by parent, not by the menu it is added to. The menu and its menu action
// share one object name, so a lookup by name finds either.
QMenu* addSubmenu(QWidget* parent, QMenu* into, const QString& name, const QString& caption,
                  Glyph glyph) {
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    menu->setIcon(tenvara::pictures::icon(glyph));
    into->addMenu(menu);
    return menu;
}

// Separators get object names like the other entries, so the window's members can keep and change
// them, as the hidden ones below show.
QAction* addSeparator(QMenu* into, const QString& name) {
    QAction* separator = into->addSeparator();
    separator->setObjectName(name);
    return separator;
}

}  // namespace

// Panel2 and nbkMain must exist before this runs, because the last loop attaches the shortcut menu
// to them. GoOnline matches the action pointers stored here.
void TfrmMain::buildMenus() {
    // Each entry runs its handler through the dispatcher, with itself as the sender.
    auto entry = [this](QMenu* into, const QString& name, const QString& caption, Glyph glyph,
                        void (TfrmMain::*handler)(QObject*)) {
        // Each action is owned by the menu it appears in.
        auto* action = new QAction(tenvara::pictures::icon(glyph), caption, into);
        action->setObjectName(name);
        // Icons show beside the captions even where the platform would hide menu icons by default.
        action->setIconVisibleInMenu(true);
        into->addAction(action);
        // A null handler leaves the entry with no connection at all; only the two print entries
        // use it.
        if (handler)
            Application::connectHandler(action, &QAction::triggered, this,
                                        [this, action, handler] { (this->*handler)(action); });
        return action;
    };

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName("MainMenu1");
    setMenuBar(MainMenu1);

    mnuFile = MainMenu1->addMenu("&File");
    mnuFile->setObjectName("mnuFile");
    // The toolbar's Reset has a menu twin.
    mnuFileReset1 =
        entry(mnuFile, "mnuFileReset1", "&Reset", Glyph::Reset, &TfrmMain::btnResetClick);
    // N2 is hidden together with the two print entries, so no separator is left standing on its
    // own.
    N2 = addSeparator(mnuFile, "N2");
    N2->setVisible(false);
    // Print Setup and Print have no handler and are both hidden and disabled, so they cannot be
    // reached from the menu.
    mnuFilePrintSetup1 =
        entry(mnuFile, "mnuFilePrintSetup1", "Prin&t Setup...", Glyph::PrintSetup, nullptr);
    mnuFilePrintSetup1->setVisible(false);
    mnuFilePrintSetup1->setEnabled(false);
    mnuFilePrint1 = entry(mnuFile, "mnuFilePrint1", "&Print...", Glyph::Print, nullptr);
    mnuFilePrint1->setVisible(false);
    mnuFilePrint1->setEnabled(false);
    // N3 stays visible and is the only separator between Reset and Exit.
    N3 = addSeparator(mnuFile, "N3");
    mnuFileExit1 = entry(mnuFile, "mnuFileExit1", "E&xit", Glyph::Exit, &TfrmMain::btnExitClick);

    mnuInternet = MainMenu1->addMenu("&Brackenfold Online");
    mnuInternet->setObjectName("mnuInternet");
    BrackenfoldontheWeb =
        addSubmenu(this, mnuInternet, "BrackenfoldontheWeb", "&Brackenfold on the Web", Glyph::Web);
    mnuWOApplicationInformation =
        entry(BrackenfoldontheWeb, "mnuWOApplicationInformation", "&Tenvara Online ",
              Glyph::ProductPage, &TfrmMain::GoOnline);
    N4 = addSeparator(BrackenfoldontheWeb, "N4");
    mnuWOHome =
        entry(BrackenfoldontheWeb, "mnuWOHome", "&Home Page", Glyph::Home, &TfrmMain::GoOnline);
    mnuWOFreeware = entry(BrackenfoldontheWeb, "mnuWOFreeware", "Freeware Page", Glyph::Freeware,
                          &TfrmMain::GoOnline);
    mnuWOSuggestionBox = entry(BrackenfoldontheWeb, "mnuWOSuggestionBox", "&Suggestion Box",
                               Glyph::Suggest, &TfrmMain::GoOnline);
    N5 = addSeparator(BrackenfoldontheWeb, "N5");
    mnuWOGlimmet =
        entry(BrackenfoldontheWeb, "mnuWOGlimmet",
              QString("&") + config::GlimmetSiteName + " - Calculators for Your Website ...",
              Glyph::PartnerCalculators, &TfrmMain::GoOnline);
    mnuWOPallendor = entry(BrackenfoldontheWeb, "mnuWOPallendor",
                           QString("&") + config::PallendorSiteName + " - Promotional Software ...",
                           Glyph::PartnerPromotion, &TfrmMain::GoOnline);
    mnuWOBlog =
        entry(mnuInternet, "mnuWOBlog", "Brackenfold &Blog ...", Glyph::Blog, &TfrmMain::GoOnline);
    // The mail entries stay mapped to their links but are not offered.
    ContactBrackenfoldbyEmail = addSubmenu(this, mnuInternet, "ContactBrackenfoldbyEmail",
                                           "Contact Brackenfold by &Email", Glyph::Mail);
    // Hiding the menu action hides the whole submenu. Its entries are still created, so their
    // pointers in GoOnline's table are set.
    ContactBrackenfoldbyEmail->menuAction()->setVisible(false);
    mnuWOMailSuggestions = entry(ContactBrackenfoldbyEmail, "mnuWOMailSuggestions",
                                 "&Send Suggestions", Glyph::MailSuggest, &TfrmMain::GoOnline);
    mnuWOMailSupport = entry(ContactBrackenfoldbyEmail, "mnuWOMailSupport", "Contact &Tech Support",
                             Glyph::MailSupport, &TfrmMain::GoOnline);
    N6 = addSeparator(mnuInternet, "N6");
    mnuInternetDownload1 = addSubmenu(this, mnuInternet, "mnuInternetDownload1",
                                      "&Download Evaluation Software", Glyph::Download);
    mnuWOTryLQVS = entry(mnuInternetDownload1, "mnuWOTryLQVS", "&Lindqvar", Glyph::TryLindqvar,
                         &TfrmMain::GoOnline);
    mnuWOTryOSTRP = entry(mnuInternetDownload1, "mnuWOTryOSTRP", "&Ostrel", Glyph::TryOstrel,
                          &TfrmMain::GoOnline);
    mnuWOTryPMBLN = entry(mnuInternetDownload1, "mnuWOTryPMBLN", "&Pemberlin", Glyph::TryPemberlin,
                          &TfrmMain::GoOnline);
    mnuWOTrySRVK = entry(mnuInternetDownload1, "mnuWOTrySRVK", "&Sorvik", Glyph::TrySorvik,
                         &TfrmMain::GoOnline);
    mnuWOTryKSTP = entry(mnuInternetDownload1, "mnuWOTryKSTP", "&Kestrum", Glyph::TryKestrum,
                         &TfrmMain::GoOnline);
    mnuWOTryQMK = entry(mnuInternetDownload1, "mnuWOTryQMK", "&Quillmark", Glyph::TryQuillmark,
                        &TfrmMain::GoOnline);
    N7 = addSeparator(mnuInternet, "N7");
    // The update entry goes to ShowUpdate, not GoOnline, so it needs no entry in the link table.
    mnuInternetUpdate = entry(mnuInternet, "mnuInternetUpdate", "Check for &New Version ...",
                              Glyph::Update, &TfrmMain::ShowUpdate);

    mnuHelp = MainMenu1->addMenu("&Help");
    mnuHelp->setObjectName("mnuHelp");
    Contents =
        entry(mnuHelp, "Contents", "&Contents", Glyph::Contents, &TfrmMain::mnuHelpContentsClick);
    // F1 anywhere in the window, whichever control has the focus.
    Contents->setShortcut(QKeySequence(Qt::Key_F1));
    Contents->setShortcutContext(Qt::WindowShortcut);
    N8 = addSeparator(mnuHelp, "N8");
    SearchforHelpOn = entry(mnuHelp, "SearchforHelpOn", "&Search for Help On...", Glyph::Search,
                            &TfrmMain::mnuHelpSearchClick);
    HowtoUseHelp = entry(mnuHelp, "HowtoUseHelp", "&How to Use Help", Glyph::HowToUseHelp,
                         &TfrmMain::mnuHelpHowClick);
    N9 = addSeparator(mnuHelp, "N9");
    About = entry(mnuHelp, "About", "&About...", Glyph::About, &TfrmMain::MnuHelpAboutClick);

    // mnuPop is never put into the menu bar; it appears only through the popup calls below.
    mnuPop = new QMenu(this);
    mnuPop->setObjectName("mnuPop");
    mnuPopDisclaimer = entry(mnuPop, "mnuPopDisclaimer", "Disclaimer...", Glyph::Disclaimer,
                             &TfrmMain::btnDisclaimerClick);
    mnuPopAbout =
        entry(mnuPop, "mnuPopAbout", "&About...", Glyph::About, &TfrmMain::MnuHelpAboutClick);
    // N1 keeps Exit apart from Disclaimer and About.
    N1 = addSeparator(mnuPop, "N1");
    mnuPopExit = entry(mnuPop, "mnuPopExit", "E&xit", Glyph::Exit, &TfrmMain::btnExitClick);

    // Menus open in windows of their own, which do not inherit the window's font.
    for (QMenu* menu : findChildren<QMenu*>()) menu->setFont(font());

    // The shortcut menu belongs to the window, the toolbar and the notebook; their children pass
    // a right click they do not use up to them.
    for (QWidget* owner : std::initializer_list<QWidget*>{this, Panel2, nbkMain}) {
        // With this policy a right click emits customContextMenuRequested instead of delivering a
        // context menu event.
        owner->setContextMenuPolicy(Qt::CustomContextMenu);
        // The point arrives in the owner's own coordinates, so it is mapped through that owner.
        // Mapping it through the window would misplace the menu for Panel2 and nbkMain.
        connect(owner, &QWidget::customContextMenuRequested, this,
                [this, owner](const QPoint& at) { mnuPop->popup(owner->mapToGlobal(at)); });
    }
}
