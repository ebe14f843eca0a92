// The Disclaimer dialog: a fixed no-warranty text. It frees itself when closed.
#pragma once

#include <QDialog>
#include <QPointer>

class QPushButton;
namespace tenvara {
class HtmlLabel;
}

class TfrmDisclaim : public QDialog {
    Q_OBJECT

public:
    static const char* const kDisclaimerHtml;

    explicit TfrmDisclaim(QWidget* parent = nullptr);
    ~TfrmDisclaim() override;

    void FormCreate(QObject* sender);
    void btnCloseClick(QObject* sender);
    void FormClose(QObject* sender);
    void FormDestroy(QObject* sender);

    tenvara::HtmlLabel* HTMLabel1 = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The open Disclaimer dialog; set by its opener, cleared when the dialog is destroyed.
extern QPointer<TfrmDisclaim> frmDisclaim;
