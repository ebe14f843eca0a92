// The main window as a frame: start-up, the application-wide handlers, centring, and close.
#include "ui/Main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "calc/Comparison.h"
#include "calc/Exceptions.h"
#include "config/TenvaraConfig.h"
#include "platform/Application.h"
#include "platform/CenterForm.h"
#include "platform/HelpViewer.h"
#include "platform/HintTracker.h"
#include "platform/InstallLayout.h"
#include "platform/MessageBox.h"
#include "platform/SettingsLocation.h"
#include "platform/SingleInstance.h"
#include "ui/AllCostsPage.h"
#include "ui/OverTheYearsPage.h"
#include "ui/Pictures.h"
#include "ui/WhatIfPage.h"
#include "update/ProgramWebFileInfo.h"
#include "update/WebFileInfo.h"
#include "widgets/FocusRules.h"
#include "widgets/TFnpNumericEdit.h"
#include "widgets/TNumEdit.h"

QPointer<TfrmMain> frmMain;

namespace {

constexpr int kClientWidth = 658;
constexpr int kClientHeight = 384;
constexpr int kFirstRunHelpTopic = 10000;

using tenvara::Application;

}  // namespace

TfrmMain::TfrmMain(const QString& programFolder, const QString& guardName)
    // CustomizeWindowHint: without it the window manager gets the default buttons, maximize
    // included.
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint) {
    frmMain = this;
    setObjectName("frmMain");
    setWindowTitle(tenvara::config::ProductName);

    // The guard runs before anything else: a second copy brings the first one forward and is
    // told not to show its window.
    const QString title = Application::instance().title();
    guard_ = new tenvara::SingleInstance(guardName.isEmpty() ? title : guardName, this);
    guard_->setWindow(this);
    secondCopy_ = !guard_->isFirst();

    WebFileInfo = new tenvara::TWebFileInfo(this);
    tenvara::ConfigureProgramWebFileInfo(*WebFileInfo);

    // The hint style replaces the application's style, which re-polishes every widget: it goes in
    // before the window is built so that the window keeps its own font.
    Application::instance().setHintPause(Application::kDefaultHintPause);

    buildFrame();
    // The border is not resizable: the window keeps the size of what it holds.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    wireCalculatorPage();
    buildMenus();
    // The help window belongs to this window: the window manager keeps it with it.
    tenvara::HelpViewer::setOwner(this);
    buildToolbar();
    buildStatusBar();
    buildPromotionPage();
    // Made after the calculator page is wired: leaving its boxes works out its own figures only.
    // The extra pages are made inside the notebook, so their boxes are measured in the window's
    // font from the start.
    pageAllCosts = new AllCostsPage(nbkMain);
    nbkMain->addTab(pageAllCosts, "All costs");
    Application::connectHandler(pageAllCosts, &AllCostsPage::costsChanged, this,
                                [this](const tenvara::AllCostsInputs& costs) {
                                    SavedValues.AllCosts = costs;
                                    if (pageOverTheYears) pageOverTheYears->showCosts(costs);
                                    pageWhatIf->showCosts(costs);
                                });
    pageWhatIf = new WhatIfPage(nbkMain);
    nbkMain->addTab(pageWhatIf, "What if");
    pageOverTheYears = new OverTheYearsPage(nbkMain);
    nbkMain->addTab(pageOverTheYears, "Over the years");
    ProgramFolder = programFolder;
    // A second copy only brings the first forward: it loads nothing, computes nothing and so
    // can show no box.
    if (!secondCopy_) FormCreate(this);
}

TfrmMain::~TfrmMain() {
    // The page's boxes go before the window's fields: a box that loses the focus while it is
    // destroyed must not recalculate into a half-destroyed window.
    const auto children = findChildren<QWidget*>();
    for (QWidget* child : children) child->blockSignals(true);
    FormDestroy(this);
}

void TfrmMain::FormDestroy(QObject* /*sender*/) {
    if (frmMain == this) frmMain = nullptr;
    // The error handler must not outlive the window it calls into.
    Application& app = Application::instance();
    if (app.onException().owner == this) app.setOnException({});
}

void TfrmMain::buildFrame() {
    QFont windowFont("Arial");
    windowFont.setPixelSize(12);  // 9 point at 96 dots per inch
    setFont(windowFont);
    // The font database fills on the first measure of a text. Done now, before the first control
    // is made, it overlaps that control's wait for the session bus (see GuiApplication).
    QFontMetrics(font()).horizontalAdvance(windowTitle());

    auto* client = new QWidget(this);
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    Panel2 = new QFrame(client);
    Panel2->setObjectName("Panel2");
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setGeometry(0, 0, kClientWidth, 32);

    nbkMain = new QTabWidget(client);
    nbkMain->setAccessibleName("Pages");
    nbkMain->setObjectName("nbkMain");
    nbkMain->setGeometry(0, 32, kClientWidth, 333);
    // On the tab bar alone: a style sheet on the notebook would stop the window's font from
    // reaching the pages.
    nbkMain->tabBar()->setStyleSheet(
        "QTabBar::tab:selected { color: blue; font-family: Arial; font-size: 13px; }");
    pageRentOrBuy = new QWidget;
    pageRentOrBuy->setObjectName("pageRentOrBuy");
    nbkMain->addTab(pageRentOrBuy, "Rent or Buy?");
    buildCalculatorPage(pageRentOrBuy);

    statusBar = new PanelStatusBar(client);
    statusBar->setAccessibleName("Status bar");
    statusBar->setObjectName("statusBar");
    statusBar->setSizeGripEnabled(false);
    statusBar->setGeometry(0, kClientHeight - 19, kClientWidth, 19);
}

void TfrmMain::wireCalculatorPage() {
    // Leaving any box recomputes the page, inputs and results alike.
    for (TNumEdit* box : findChildren<TNumEdit*>())
        Application::connectHandler(box, &TNumEdit::exited, this, [this, box] { CalcTNV(box); });
    for (TFnpNumericEdit* box : findChildren<TFnpNumericEdit*>())
        Application::connectHandler(box, &TFnpNumericEdit::exited, this,
                                    [this, box] { CalcTNV(box); });

    // The tax bracket recomputes on every change of its text, typed or picked, and when left.
    Application::connectHandler(cbTaxRate, &QComboBox::editTextChanged, this,
                                [this] { CalcTNV(cbTaxRate); });
    cbTaxRate->installEventFilter(this);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cbTaxRate) {
        // Leaving the bracket recalculates by the numeric boxes' rule: losing the window's
        // activation (to an error box, a dialog, another program) is not leaving it.
        if (event->type() == QEvent::FocusOut &&
            tenvara::leavesBox(static_cast<QFocusEvent*>(event)->reason()))
            Application::dispatch(cbTaxRate, [this] { CalcTNV(cbTaxRate); });
        // The wheel passing over the box must not pick another bracket.
        if (event->type() == QEvent::Wheel) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::FormCreate(QObject* sender) {
    ReferralSuffix = "Free";
    ReferralTag = QString("?ref=") + tenvara::config::ProductCode + ReferralSuffix;
    setWindowTitle(QString(tenvara::config::ProductName) + ", " + tenvara::config::ProductVersion);
    if (ProgramFolder.isEmpty()) ProgramFolder = QCoreApplication::applicationDirPath();
    if (!ProgramFolder.endsWith('/')) ProgramFolder += '/';

    SettingsFolder = tenvara::SettingsLocation::folderFor(ProgramFolder);

    // A value that cannot be loaded or shown takes its default, so the page shows a usable
    // scenario and the next save writes a valid file; one box names every such key.
    SavedValues = tenvara::DefaultSavedValues();
    std::vector<tenvara::KeyProblem> problems;
    try {
        tenvara::LoadSavedValues(SettingsFolder, SavedValues);
    } catch (const tenvara::ESavedValuesError& e) {
        problems = e.problems();
    } catch (const std::exception& e) {
        tenvara::MessageBox::showError(QString::fromUtf8(e.what()));
    }
    const std::vector<tenvara::KeyProblem> notShown = ShowSavedValues();
    // The costs as their boxes hold them (three decimals) are what the next save writes.
    pageAllCosts->setCosts(SavedValues.AllCosts);
    SavedValues.AllCosts = pageAllCosts->costs();
    if (pageOverTheYears) pageOverTheYears->showCosts(SavedValues.AllCosts);
    pageWhatIf->showCosts(SavedValues.AllCosts);
    problems.insert(problems.end(), notShown.begin(), notShown.end());
    if (!problems.empty()) tenvara::MessageBox::showError(tenvara::problemsMessage(problems));

    Application& app = Application::instance();
    app.setOnException(
        {[this](QObject* s, const std::exception& e) { AppOnException(s, e); }, this});
    Application::connectHandler(&app, &Application::activated, this,
                                [this] { ApplicationActivate(this); });
    Application::connectHandler(&app, &Application::hintChanged, this,
                                [this, &app] { AppOnHint(&app); });
    tenvara::HintTracker::install();
    app.setHelpFile(tenvara::locateHelpFile(ProgramFolder));
    app.setHintPause(400);
    app.setHintHidePause(8000);

    // The end of the desktop session saves the values as a close would; without this they
    // would be lost, since the session ends the program without closing its window.
    Application::connectHandler(qApp, &QGuiApplication::commitDataRequest, this,
                                [this] { AppOnSessionEnd(qApp); });

    try {
        CalcTNV(sender);
    } catch (const std::exception& e) {
        AppOnException(sender, e);
        return;
    }

    if (!SavedValues.Run) {
        tenvara::HelpViewer::instance()->showTopic(app.helpFile(), kFirstRunHelpTopic);
    }
    SavedValues.Run = true;
}

bool TfrmMain::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        Application::dispatch(this, [this] { FormActivate(this); });
    }
    return QMainWindow::event(event);
}

void TfrmMain::FormActivate(QObject* /*sender*/) {
    if (edtCurrentRent->isVisible()) edtCurrentRent->setFocus(Qt::TabFocusReason);
}

void TfrmMain::AppOnException(QObject* /*sender*/, const std::exception& error) {
    QString message;
    if (dynamic_cast<const tenvara::EMathError*>(&error)) {
        message =
            "The results of this calculation cannot\n\r"
            "be determined using the values you have entered.\n\r\n\r"
            "Please try again with smaller numbers.";
    } else {
        message = QString(
                      "An unidentified error has occurred.\r\n\r\n"
                      "If you wish contact Brackenfold Software    \r\n\r\n"
                      "at:  ") +
                  tenvara::config::SupportMailAddress;
    }
    tenvara::MessageBox::show({"Information", message, QMessageBox::Information, QMessageBox::Ok,
                               QMessageBox::Ok, nullptr});
}

void TfrmMain::ApplicationActivate(QObject* /*sender*/) { Application::bringActiveWindowForward(); }

void TfrmMain::CenterForm(QWidget* dialog) const { tenvara::CenterForm(dialog, this); }

void TfrmMain::btnExitClick(QObject* /*sender*/) { close(); }

void TfrmMain::closeEvent(QCloseEvent* event) {
    Application::dispatch(this, [this] { FormClose(); });
    event->accept();
}

void TfrmMain::FormClose() {
    tenvara::HelpViewer::quit();
    saveSettings();
}

void TfrmMain::AppOnSessionEnd(QObject* /*sender*/) { saveSettings(); }

void TfrmMain::saveSettings() {
    tenvara::SaveValuesAtExit(SettingsFolder, SavedValues, cbTaxRate->currentText());
}

void TfrmMain::showCentred() {
    // Centred on the screen when first shown; a negative position becomes 0.
    ensurePolished();
    adjustSize();
    const QRect screen = this->screen()->availableGeometry();
    const QSize size = frameGeometry().size();
    move(std::max(0, screen.x() + (screen.width() - size.width()) / 2),
         std::max(0, screen.y() + (screen.height() - size.height()) / 2));
    show();
    // The program's icon, the house of the rent-or-buy question, is painted at four sizes for the
    // window system, which takes it whenever it comes: after the window is on its way.
    QTimer::singleShot(0, this, [this] {
        setWindowIcon(tenvara::pictures::icon(tenvara::pictures::Glyph::Home));
    });
}
