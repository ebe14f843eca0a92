// The "Please Wait" dialog: a small box with one line of text that stays up, modally, while the
// component waits for a request to end. Escape or its close box ask for the request to be
// aborted; the dialog itself closes when the request has ended.
#pragma once

#include <QDialog>

class QLabel;

namespace tenvara {

class TWaitDialog : public QDialog {
    Q_OBJECT

public:
    TWaitDialog(const QString& Text, const QFont& font);

    QLabel* lblText = nullptr;

    // Escape and the close box come here; the dialog stays until the request's end closes it.
    void reject() override;

signals:
    void AbortRequested();
};

}  // namespace tenvara
