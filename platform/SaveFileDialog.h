// The save-file dialog over QFileDialog, answerable in tests like the message boxes.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace tenvara {

struct SaveFileRequest {
    QWidget* parent = nullptr;
    QString caption;           // empty: the platform's own title
    QString filter;            // "Description|pattern|Description|pattern", patterns split by ";"
    int filterIndex = 1;       // 1-based entry of `filter` selected at the start
    QString fileName;          // preset name (or path)
    QString defaultExtension;  // without the dot; empty: none is added
    bool overwritePrompt = true;
    bool pathMustExist = false;  // the dialog refuses a file in a folder that does not exist
};

struct SaveFileResult {
    bool accepted = false;
    QString path;         // the chosen file's full path
    int filterIndex = 0;  // 1-based entry selected when the dialog closed
};

class SaveFileDialog {
public:
    using Answerer = std::function<SaveFileResult(const SaveFileRequest&)>;

    static SaveFileResult exec(const SaveFileRequest& request);

    // The pipe-separated filter as QFileDialog name filters, one for each entry.
    static QStringList nameFilters(const QString& filter);

    static void setAnswerer(Answerer answerer);

    class ScopedAnswerer {
    public:
        explicit ScopedAnswerer(Answerer answerer);
        ~ScopedAnswerer();
        ScopedAnswerer(const ScopedAnswerer&) = delete;
        ScopedAnswerer& operator=(const ScopedAnswerer&) = delete;

    private:
        Answerer previous_;
    };
};

}  // namespace tenvara
