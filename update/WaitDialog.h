// The "Please Wait" dialog: a small borderless-icon box with one line of text that stays up,
// modally, while the component waits for a request to end.
#pragma once

#include <QDialog>

class QLabel;

namespace tenvara {

class TWaitDialog : public QDialog {
    Q_OBJECT

public:
    TWaitDialog(const QString& Text, const QFont& font);

    QLabel* lblText = nullptr;

protected:
    // The wait has no Cancel: only the request's end (or a client exception) ends it.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace tenvara
