// The main window: the frame, the calculator page and its recalculation, start-up and close.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <exception>
#include <functional>
#include <vector>

#include "settings/SavedValues.h"
#include "ui/CalculatorPageFields.h"
#include "widgets/PanelStatusBar.h"

class QAction;
class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QTabWidget;
class QWidget;
class AllCostsPage;
class OverTheYearsPage;
namespace tenvara {
class HtmlLabel;
class LinkControl;
class PictureBox;
class PictureButton;
class SingleInstance;
class TNumEdit;
class TWebFileInfo;
class TFnpNumericEdit;
}  // namespace tenvara

using tenvara::HtmlLabel;
using tenvara::LinkControl;
using tenvara::PanelStatusBar;
using tenvara::PictureBox;
using tenvara::PictureButton;
using tenvara::TFnpNumericEdit;
using tenvara::TNumEdit;

class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    // programFolder: where the settings and help files lie; empty means the executable's folder.
    // guardName: the name of the single-instance lock; empty means the application's title.
    explicit TfrmMain(const QString& programFolder = {}, const QString& guardName = {});
    ~TfrmMain() override;

    // Whether the single-instance guard found another running copy; that copy was brought
    // forward and this one must end without showing its window.
    bool isSecondCopy() const { return secondCopy_; }

    void FormCreate(QObject* sender);
    void FormActivate(QObject* sender);
    void CalcTNV(QObject* sender);
    // Puts SavedValues into the inputs. A stored amount too large for its box takes its
    // default, in the box and the record; the problems name those keys.
    std::vector<tenvara::KeyProblem> ShowSavedValues();
    void btnResetClick(QObject* sender);
    void btnExitClick(QObject* sender);
    void AppOnException(QObject* sender, const std::exception& error);
    void ApplicationActivate(QObject* sender);
    // Centres a dialog over this window (tenvara::CenterForm).
    void CenterForm(QWidget* dialog) const;
    void FormDestroy(QObject* sender);
    // The desktop session is ending (log-off, shutdown): save as a close would.
    void AppOnSessionEnd(QObject* sender);

    // Menus, toolbar, status bar, links, help and the modal dialogs.
    void GoOnline(QObject* sender);
    void ShowUpdate(QObject* sender);
    void MnuHelpAboutClick(QObject* sender);
    void btnDisclaimerClick(QObject* sender);
    void mnuHelpContentsClick(QObject* sender);
    void mnuHelpSearchClick(QObject* sender);
    void mnuHelpHowClick(QObject* sender);
    void imgScreenShotClick(QObject* sender);
    void imgScreenShotMouseMove(QObject* sender, Qt::KeyboardModifiers shift, int x, int y);
    void statusBarMouseMove(QObject* sender, Qt::KeyboardModifiers shift, int x, int y);
    void statusBarPanelClick(const PanelStatusBar::Panel& panel, Qt::MouseButton button,
                             Qt::KeyboardModifiers shift, QPoint position);
    void statusBarResize(QObject* sender);
    void AppOnHint(QObject* sender);

    // How the opener disposes of a modal dialog once its loop has ended.
    enum class DialogDisposal { Release, DestroyNow };
    // Opens a modal dialog centred over the window. `create` makes the dialog and stores it in
    // its program-wide reference.
    void ShowModalDialog(const std::function<QDialog*()>& create, DialogDisposal disposal);
    // Where the opener puts a dialog of that outer size over the window's bounds: centred,
    // halves truncated toward zero, not kept on the screen.
    static QPoint ModalDialogPosition(const QRect& bounds, const QSize& dialog);

    // Shows the window centred on the screen, as at start-up.
    void showCentred();

    tenvara::SavedValues SavedValues;
    QString ProgramFolder;
    QString SettingsFolder;  // where FreeTNV.ini is loaded from and saved to
    QString ReferralTag;
    tenvara::TWebFileInfo* WebFileInfo = nullptr;  // the update component, owned by the window

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The page's field table names the boxes it lays out.
    friend const std::array<tenvara::page::Field, 21>& tenvara::page::Fields();

    QString ReferralSuffix;

    // The calculator page.
    QTabWidget* nbkMain = nullptr;
    QWidget* pageRentOrBuy = nullptr;
    TNumEdit* edtCurrentRent = nullptr;
    TFnpNumericEdit* edtAnnualRentIncreasePercent = nullptr;
    TNumEdit* edtPurchasePrice = nullptr;
    TFnpNumericEdit* edtDownpaymentPercent = nullptr;
    TNumEdit* edtAmountBorrowed = nullptr;
    TFnpNumericEdit* edtTermYears = nullptr;
    TFnpNumericEdit* edtInterestRate = nullptr;
    TNumEdit* edtMonthlyPayment = nullptr;
    TFnpNumericEdit* edtYearsUntilSell = nullptr;
    TFnpNumericEdit* edtAppreciationRate = nullptr;
    TFnpNumericEdit* edtPropertyTaxRate = nullptr;
    QComboBox* cbTaxRate = nullptr;
    TNumEdit* edtTotalExpendituresBUYING = nullptr;
    TNumEdit* edtRemainingBalance = nullptr;
    TNumEdit* edtAppreciatedValue = nullptr;
    TNumEdit* edtTotalEquity = nullptr;
    TNumEdit* edtTaxSavings = nullptr;
    TNumEdit* edtAveragePaymentBuy = nullptr;
    TNumEdit* edtTotalPaidBuy = nullptr;
    TNumEdit* edtAveragePaymentRent = nullptr;
    TNumEdit* edtTotalPaidRent = nullptr;
    TNumEdit* edtTotalSavings = nullptr;
    QLabel* lblInformation = nullptr;
    QLabel* lblResults = nullptr;

    // The page of the costs beyond the loan, before the year-by-year page, the notebook's last.
    AllCostsPage* pageAllCosts = nullptr;
    QPointer<OverTheYearsPage> pageOverTheYears;  // may be taken away, as a benchmark does

    // The frame around the page.
    QFrame* Panel2 = nullptr;
    PanelStatusBar* statusBar = nullptr;

    // The main menu.
    QMenuBar* MainMenu1 = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuFileReset1 = nullptr;
    QAction* N2 = nullptr;
    QAction* mnuFilePrintSetup1 = nullptr;
    QAction* mnuFilePrint1 = nullptr;
    QAction* N3 = nullptr;
    QAction* mnuFileExit1 = nullptr;
    QMenu* mnuInternet = nullptr;
    QMenu* BrackenfoldontheWeb = nullptr;
    QAction* mnuWOApplicationInformation = nullptr;
    QAction* N4 = nullptr;
    QAction* mnuWOHome = nullptr;
    QAction* mnuWOFreeware = nullptr;
    QAction* mnuWOSuggestionBox = nullptr;
    QAction* N5 = nullptr;
    QAction* mnuWOGlimmet = nullptr;
    QAction* mnuWOPallendor = nullptr;
    QAction* mnuWOBlog = nullptr;
    QMenu* ContactBrackenfoldbyEmail = nullptr;
    QAction* mnuWOMailSuggestions = nullptr;
    QAction* mnuWOMailSupport = nullptr;
    QAction* N6 = nullptr;
    QMenu* mnuInternetDownload1 = nullptr;
    QAction* mnuWOTryLQVS = nullptr;
    QAction* mnuWOTryOSTRP = nullptr;
    QAction* mnuWOTryPMBLN = nullptr;
    QAction* mnuWOTrySRVK = nullptr;
    QAction* mnuWOTryKSTP = nullptr;
    QAction* mnuWOTryQMK = nullptr;
    QAction* N7 = nullptr;
    QAction* mnuInternetUpdate = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* Contents = nullptr;
    QAction* N8 = nullptr;
    QAction* SearchforHelpOn = nullptr;
    QAction* HowtoUseHelp = nullptr;
    QAction* N9 = nullptr;
    QAction* About = nullptr;

    // The shortcut menu of the window, the toolbar and the notebook.
    QMenu* mnuPop = nullptr;
    QAction* mnuPopDisclaimer = nullptr;
    QAction* mnuPopAbout = nullptr;
    QAction* N1 = nullptr;
    QAction* mnuPopExit = nullptr;

    // The toolbar and the hidden link that opens every address of the window.
    PictureButton* btnReset = nullptr;
    PictureButton* btnUpdate = nullptr;
    PictureButton* btnHelp = nullptr;
    PictureButton* btnAbout = nullptr;
    PictureButton* btnExit = nullptr;
    LinkControl* UrlOnline = nullptr;

    // The promotional page.
    QWidget* Page2 = nullptr;
    QFrame* Panel1 = nullptr;
    HtmlLabel* HTMLabel1 = nullptr;
    HtmlLabel* HTMLabel2 = nullptr;
    HtmlLabel* HTMLabel3 = nullptr;
    PictureBox* imgScreenShot = nullptr;

    void buildFrame();
    void buildCalculatorPage(QWidget* page);
    void wireCalculatorPage();
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void buildPromotionPage();
    void FormClose();
    void saveSettings();
    bool eventFilter(QObject* watched, QEvent* event) override;

    tenvara::SingleInstance* guard_ = nullptr;
    bool secondCopy_ = false;
    bool activated_ = false;
};

// The program-wide reference to the main window: set when the window object is made, cleared
// when it is destroyed.
extern QPointer<TfrmMain> frmMain;
