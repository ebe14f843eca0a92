/*
 * Builds and drives the single help window: tabs for the contents list and for a keyword index
 * with a search field, beside a text browser, under Back, How to Use Help and Close buttons. Each
 * public show command calls load(), which rereads the help file, refills both lists, shows and
 * raises the window and, on failure, puts a missing-file message in the browser. Pages go through
 * showPage(), which records the context on show and keeps a history of earlier topics for Back.
 * Links between topics are relative "#context" anchors handled by openLink(); other links go to
 * ShellOpen.
 */
#include "platform/HelpViewer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/Application.h"
#include "platform/ShellOpen.h"

namespace tenvara {

namespace {
// A QPointer, so it reads null once the viewer has been deleted and instance() then makes a new
// one.
QPointer<HelpViewer>& shared() {
    static QPointer<HelpViewer> viewer;
    return viewer;
}

// Held weakly: a destroyed owner leaves this null, and the next viewer is made without a parent.
QPointer<QWidget>& owner() {
    static QPointer<QWidget> window;
    return window;
}

// Shown by showHelpOnHelp when the help file has no kUsingHelpTopic topic or could not be read.
const char* const kUsingHelpPage =
    "<h2>How to Use Help</h2>"
    "<p>The help window has two tabs on its left side.</p>"
    "<p><b>Contents</b> lists every topic of the help file. Click a topic to read it.</p>"
    "<p><b>Index</b> lists the keywords of the help file. Type the first letters of a word into "
    "the "
    "field above the list to jump to the matching keywords, then double-click a keyword or press "
    "Enter to show its topic.</p>"
    "<p>Underlined words in a topic lead to other topics. <b>Back</b> returns to the topic you "
    "read "
    "before.</p>"
    "<p>Close the help window at any time; the program goes on as before.</p>";
}  // namespace

HelpViewer* HelpViewer::instance() {
    if (!shared()) {
        // The owner at creation becomes the parent; a later setOwner() does not move an existing
        // viewer.
        shared() = new HelpViewer(owner());
        // The window must not outlive the event loop of the program that opened it.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, shared(), [] { quit(); });
    }
    return shared();
}

HelpViewer* HelpViewer::existing() { return shared(); }

// Does nothing when no viewer exists; after the delete, shared() reads null.
void HelpViewer::quit() { delete shared().data(); }

void HelpViewer::setOwner(QWidget* window) { owner() = window; }

// A dialog-type window: the window system ties only such windows to their owner. It keeps the
// buttons of a plain window.
HelpViewer::HelpViewer(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint) {
    // The help window never keeps the program alive once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The tie is made only when the owner's native window exists as the viewer's is made; at the
    // first start the help opens before the owner shows.
    if (parent) parent->window()->winId();
    // The splitter sizes below, 220 plus 500, fill this width.
    resize(720, 520);

    tabs_ = new QTabWidget;
    contents_ = new QListWidget;
    tabs_->addTab(contents_, tr("Contents"));

    auto* indexPage = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    search_ = new QLineEdit;
    search_->setPlaceholderText(tr("Type a keyword"));
    index_ = new QListWidget;
    indexLayout->addWidget(search_);
    indexLayout->addWidget(index_);
    tabs_->addTab(indexPage, tr("Index"));

    browser_ = new QTextBrowser;
    // Links are not followed by the browser itself; anchorClicked passes each one to openLink().
    browser_->setOpenLinks(false);

    // Names a screen reader gives the parts of the window.
    tabs_->setAccessibleName(tr("Contents and index"));
    contents_->setAccessibleName(tr("Contents"));
    search_->setAccessibleName(tr("Keyword"));
    index_->setAccessibleName(tr("Index"));
    browser_->setAccessibleName(tr("Help topic"));

    auto* back = new QPushButton(tr("&Back"));
    auto* usingHelp = new QPushButton(tr("&How to Use Help"));
    auto* close = new QPushButton(tr("&Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(usingHelp);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* splitter = new QSplitter;
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    // Extra width from resizing goes to the topic text, not the tabs.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 500});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter);

    auto& app = Application::instance();
    // Each list item carries its topic's context number under Qt::UserRole, set by fillLists().
    app.connectHandler(contents_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        showTopic(file_.path(), item->data(Qt::UserRole).toInt());
    });
    app.connectHandler(contents_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        showTopic(file_.path(), item->data(Qt::UserRole).toInt());
    });
    app.connectHandler(index_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        showTopic(file_.path(), item->data(Qt::UserRole).toInt());
    });
    app.connectHandler(search_, &QLineEdit::textChanged, this,
                       [this](const QString& text) { filterIndex(text); });
    // Enter opens the index row that filterIndex() last selected, if any.
    app.connectHandler(search_, &QLineEdit::returnPressed, this, [this] {
        if (QListWidgetItem* item = index_->currentItem())
            showTopic(file_.path(), item->data(Qt::UserRole).toInt());
    });
    app.connectHandler(browser_, &QTextBrowser::anchorClicked, this,
                       [this](const QUrl& url) { openLink(url); });
    app.connectHandler(back, &QPushButton::clicked, this, [this] { goBack(); });
    app.connectHandler(usingHelp, &QPushButton::clicked, this,
                       [this] { showHelpOnHelp(file_.path()); });
    // Close only hides the window, so the viewer and its history stay for the next command.
    app.connectHandler(close, &QPushButton::clicked, this, [this] { hide(); });
}

HelpViewer::~HelpViewer() = default;

// The file is reread on every command, so a changed help file shows at once; the title falls back
// to "Help" when the document has none.
bool HelpViewer::load(const QString& helpFile) {
    const bool ok = file_.load(helpFile);
    const QString title = file_.documentTitle().isEmpty() ? tr("Help") : file_.documentTitle();
    setWindowTitle(title);
    fillLists();
    show();
    Application::bringForward(this);
    // On failure HelpFile has no topics, so the lists were just emptied, and this message fills
    // the browser.
    if (!ok) showMissingFile();
    return ok;
}

void HelpViewer::fillLists() {
    contents_->clear();
    for (const HelpTopic& topic : file_.topics()) {
        auto* item = new QListWidgetItem(topic.title, contents_);
        item->setData(Qt::UserRole, topic.context);
    }
    index_->clear();
    // The pairs arrive already sorted from HelpFile::index().
    for (const auto& [word, context] : file_.index()) {
        auto* item = new QListWidgetItem(word, index_);
        item->setData(Qt::UserRole, context);
    }
}

// Setting current_ to 0 keeps the next page from pushing anything onto the history; the path is
// escaped because it goes into HTML.
void HelpViewer::showMissingFile() {
    current_ = 0;
    browser_->setHtml(QStringLiteral("<h2>%1</h2><p>%2</p>")
                          .arg(tr("Help is not available"),
                               tr("The help file \"%1\" cannot be found or read. Reinstalling the "
                                  "program puts it back beside the program.")
                                   .arg(file_.path().toHtmlEscaped())));
}

void HelpViewer::showPage(int context, const QString& html, bool remember) {
    // For example, reading 10100 and then opening 10200 pushes 10100; opening 10200 again pushes
    // nothing, and pages with context 0 are never pushed.
    if (remember && current_ != 0 && current_ != context) history_ << current_;
    current_ = context;
    browser_->setHtml(html);
}

bool HelpViewer::showTopic(const QString& helpFile, int context) {
    if (!load(helpFile)) return false;
    const HelpTopic* topic = file_.topic(context);
    // The contents page is shown with a note appended, and false is returned even though the
    // window is showing.
    if (!topic) {
        showContents(helpFile);
        browser_->append(tr("<p><i>Topic %1 is not in this help file.</i></p>").arg(context));
        return false;
    }
    tabs_->setCurrentWidget(contents_);
    // Every matching row is made current in turn, so with duplicate numbers the last match stays
    // selected.
    for (int row = 0; row < contents_->count(); ++row)
        if (contents_->item(row)->data(Qt::UserRole).toInt() == context)
            contents_->setCurrentRow(row);
    showPage(context, topic->html);
    return true;
}

bool HelpViewer::showContents(const QString& helpFile) {
    if (!load(helpFile)) return false;
    tabs_->setCurrentWidget(contents_);
    QString html = QStringLiteral("<h2>%1</h2><ul>").arg(tr("Contents"));
    for (const HelpTopic& topic : file_.topics())
        html += QStringLiteral("<li><a href=\"#%1\">%2</a></li>")
                    .arg(topic.context)
                    .arg(topic.title.toHtmlEscaped());
    html += QStringLiteral("</ul>");
    // Context 0 marks the contents page, which is therefore never recorded for Back.
    showPage(0, html);
    return true;
}

bool HelpViewer::showSearch(const QString& helpFile, const QString& keyword) {
    if (!load(helpFile)) return false;
    // The index page was added second in the constructor, so it sits at position 1.
    tabs_->setCurrentWidget(tabs_->widget(1));
    search_->setText(keyword);
    filterIndex(keyword);
    search_->setFocus();
    search_->selectAll();
    return true;
}

bool HelpViewer::showHelpOnHelp(const QString& helpFile) {
    // When loading fails, the built-in page replaces the missing-file message and the result is
    // still false.
    const bool ok = load(helpFile);
    if (ok && file_.topic(kUsingHelpTopic)) return showTopic(helpFile, kUsingHelpTopic);
    showPage(0, QString::fromUtf8(kUsingHelpPage));
    return ok;
}

// Empty text matches the first row; text that matches nothing leaves the selection as it was.
void HelpViewer::filterIndex(const QString& text) {
    // Partial keys: jump to the first keyword that starts with the typed text.
    for (int row = 0; row < index_->count(); ++row) {
        if (index_->item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
            index_->setCurrentRow(row);
            index_->scrollToItem(index_->item(row), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void HelpViewer::openLink(const QUrl& url) {
    // "#10100" opens topic 10100, while a non-numeric fragment such as "#top" is ignored; absolute
    // addresses go to ShellOpen.
    if (url.isRelative() && url.hasFragment()) {
        bool isNumber = false;
        const int context = url.fragment().toInt(&isNumber);
        if (isNumber) showTopic(file_.path(), context);
        return;
    }
    ShellOpen::openAddress(url.toString());
}

void HelpViewer::goBack() {
    if (history_.isEmpty()) return;
    const int context = history_.takeLast();
    // The page being left is not pushed, so repeated Back walks further back; an entry whose topic
    // has vanished from the reloaded file is dropped without showing anything.
    if (const HelpTopic* topic = file_.topic(context)) showPage(context, topic->html, false);
}

QString HelpViewer::pageText() const { return browser_->toPlainText(); }

}  // namespace tenvara
