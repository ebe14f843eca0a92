// The main window: the frame, the calculator page and its recalculation, start-up and close.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <exception>

#include "SavedValues.h"

class QComboBox;
class QFrame;
class QLabel;
class QStatusBar;
class QTabWidget;
class QWidget;
class OverTheYearsPage;
namespace tenvara {
class SingleInstance;
class TNumEdit;
class TWebFileInfo;
class TFnpNumericEdit;
}  // namespace tenvara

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
    void ShowSavedValues();
    void btnResetClick(QObject* sender);
    void btnExitClick(QObject* sender);
    void AppOnException(QObject* sender, const std::exception& error);
    void ApplicationActivate(QObject* sender);
    void CenterForm(QWidget* dialog) const;
    void FormDestroy(QObject* sender);
    // The desktop session is ending (log-off, shutdown): save as a close would.
    void AppOnSessionEnd(QObject* sender);

    // Shows the window centred on the screen, as at start-up.
    void showCentred();

    // The scenario of the page's Reset, with the first-run flag cleared.
    static tenvara::SavedValues DefaultSavedValues();

    tenvara::SavedValues SavedValues;
    QString ProgramFolder;
    QString ReferralSuffix;
    QString ReferralTag;
    tenvara::TWebFileInfo* WebFileInfo = nullptr;  // the update component, owned by the window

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

    // The year-by-year page, the notebook's last.
    OverTheYearsPage* pageOverTheYears = nullptr;

    // The frame around the page.
    QFrame* Panel2 = nullptr;
    QStatusBar* statusBar = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildFrame();
    void buildCalculatorPage(QWidget* page);
    void wireCalculatorPage();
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
