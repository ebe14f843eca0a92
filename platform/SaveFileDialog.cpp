#include "platform/SaveFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/Application.h"
#include "platform/MessageBox.h"

namespace tenvara {

namespace {
SaveFileDialog::Answerer& answerer() {
    static SaveFileDialog::Answerer current;
    return current;
}

// Stays open, with a message, when the chosen file's folder does not exist, so the user can
// correct the path where it was typed.
class PathCheckingFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    bool pathMustExist = false;

    void accept() override {
        const QStringList files = selectedFiles();
        if (pathMustExist && !files.isEmpty()) {
            const QString folder = QFileInfo(files.constFirst()).absolutePath();
            if (!QDir(folder).exists()) {
                MessageBoxRequest box{
                    windowTitle(),
                    QStringLiteral("%1\rThe folder does not exist.\rCheck the path and try again.")
                        .arg(QDir::toNativeSeparators(folder)),
                    QMessageBox::Warning, QMessageBox::Ok};
                box.parent = this;
                MessageBox::show(box);
                return;
            }
        }
        QFileDialog::accept();
    }
};
}  // namespace

QStringList SaveFileDialog::nameFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        // QFileDialog reads the patterns from the last parentheses of the entry.
        if (description.endsWith(u'(' + patterns + u')'))
            result << description;
        else
            result << description + QStringLiteral(" (") + patterns + u')';
    }
    return result;
}

SaveFileResult SaveFileDialog::exec(const SaveFileRequest& request) {
    if (answerer()) return answerer()(request);

    PathCheckingFileDialog dialog(request.parent, request.caption);
    // Kept with the window it is asked for from, so it cannot be minimised alone.
    if (!request.parent) Application::keepWithOwner(&dialog, Application::dialogOwner());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The check needs the dialog's own accept, which a desktop's native dialog does not call
    // before it closes.
    dialog.pathMustExist = request.pathMustExist;
    if (request.pathMustExist) dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = nameFilters(request.filter);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    dialog.setDefaultSuffix(request.defaultExtension);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);

    SaveFileResult result;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
    result.accepted = true;
    result.path = dialog.selectedFiles().constFirst();
    result.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return result;
}

void SaveFileDialog::setAnswerer(Answerer a) { answerer() = std::move(a); }

SaveFileDialog::ScopedAnswerer::ScopedAnswerer(Answerer a) : previous_(answerer()) {
    answerer() = std::move(a);
}

SaveFileDialog::ScopedAnswerer::~ScopedAnswerer() { answerer() = std::move(previous_); }

}  // namespace tenvara
