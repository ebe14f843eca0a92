// The help window: shows the topics of a help file (see HelpFile), its contents, its keyword
// index and a page on using help. The program keeps one viewer, opened on demand and closed
// with quit().
#pragma once

#include <QList>
#include <QWidget>

#include "platform/HelpFile.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTextBrowser;
class QUrl;

namespace tenvara {

class HelpViewer : public QWidget {
    Q_OBJECT

public:
    // The topic on using help, when the help file has one.
    static constexpr int kUsingHelpTopic = 90000;

    // The program's viewer, made on first use; existing() does not make one.
    static HelpViewer* instance();
    static HelpViewer* existing();
    // Closes and destroys the help this program opened, if any.
    static void quit();
    // The window the help belongs to: a viewer made from now on is a window of its own that the
    // window manager keeps with the owner (above it, minimised and restored with it).
    static void setOwner(QWidget* owner);

    explicit HelpViewer(QWidget* parent = nullptr);
    ~HelpViewer() override;

    // Each command (re)reads the file, shows the window and returns false, with the viewer's
    // own message in the window, when the file or the topic is missing.
    bool showTopic(const QString& helpFile, int context);
    bool showContents(const QString& helpFile);
    bool showSearch(const QString& helpFile, const QString& keyword = {});
    bool showHelpOnHelp(const QString& helpFile);

    const HelpFile& file() const { return file_; }
    // The topic on show, or 0 for the contents and the viewer's own pages.
    int currentTopic() const { return current_; }
    QString pageText() const;
    QTextBrowser* browser() const { return browser_; }
    QLineEdit* searchField() const { return search_; }
    QListWidget* indexList() const { return index_; }

private:
    bool load(const QString& helpFile);
    void showPage(int context, const QString& html, bool remember = true);
    void showMissingFile();
    void fillLists();
    void filterIndex(const QString& text);
    void openLink(const QUrl& url);
    void goBack();

    HelpFile file_;
    int current_ = 0;
    QList<int> history_;
    QTabWidget* tabs_ = nullptr;
    QListWidget* contents_ = nullptr;
    QLineEdit* search_ = nullptr;
    QListWidget* index_ = nullptr;
    QTextBrowser* browser_ = nullptr;
};

}  // namespace tenvara
