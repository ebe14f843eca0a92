/*
 * Tests the help viewer and the help file behind it. The viewer is a single shared window that
 * opens topics, the contents, the keyword search and help on help from a file path, and reports
 * through its return value whether the request was met. A separate group parses the real help file
 * and a small inline document to check titles, links and index order. TearDown quits the viewer
 * and checks that none remains, so each test starts with a new instance.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "platform/HelpFile.h"
#include "platform/HelpViewer.h"

using tenvara::HelpFile;
using tenvara::HelpViewer;

namespace {

// The help file's path is fixed by the build as TENVARA_HELP_FILE.
const QString kHelpPath = QStringLiteral(TENVARA_HELP_FILE);

class HelpViewerTest : public ::testing::Test {
protected:
    void TearDown() override {
        HelpViewer::quit();
        EXPECT_EQ(HelpViewer::existing(), nullptr);
    }
};

TEST_F(HelpViewerTest, OpensAtTheWelcomeTopic) {
    HelpViewer* viewer = HelpViewer::instance();
    EXPECT_TRUE(viewer->showTopic(kHelpPath, 10000));
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->currentTopic(), 10000);
    EXPECT_TRUE(viewer->pageText().startsWith("Welcome to Tenvara"));
    // The check confirms that only the requested topic's section is shown, not the whole file.
    EXPECT_FALSE(viewer->pageText().contains("Rent or Buy? page\nThe page has two columns"))
        << "only the one topic is shown";
    EXPECT_EQ(viewer->windowTitle(), "Tenvara Help");
}

TEST_F(HelpViewerTest, MissingFileGetsTheViewersOwnMessage) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("freetnv.hlp");
    HelpViewer* viewer = HelpViewer::instance();
    // A missing file still opens the viewer, which shows its own message naming the path. Every
    // show call returns false, but help on help still shows its built-in page.
    EXPECT_FALSE(viewer->showTopic(missing, 10000));
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->pageText().contains("cannot be found")) << viewer->pageText().toStdString();
    EXPECT_TRUE(viewer->pageText().contains(missing));
    EXPECT_FALSE(viewer->showContents(missing));
    EXPECT_FALSE(viewer->showSearch(missing));
    EXPECT_FALSE(viewer->showHelpOnHelp(missing));
    EXPECT_TRUE(viewer->pageText().contains("How to Use Help")) << "help on help needs no file";
}

TEST_F(HelpViewerTest, UnknownTopicShowsTheContentsAndFails) {
    HelpViewer* viewer = HelpViewer::instance();
    // An unknown number falls back to the contents page, which names the number, and the call
    // returns false.
    EXPECT_FALSE(viewer->showTopic(kHelpPath, 4711));
    EXPECT_TRUE(viewer->pageText().contains("Contents"));
    EXPECT_TRUE(viewer->pageText().contains("4711"));
}

TEST_F(HelpViewerTest, ContentsListEveryTopicAndItsLinksLead_there) {
    HelpViewer* viewer = HelpViewer::instance();
    ASSERT_TRUE(viewer->showContents(kHelpPath));
    // The contents page counts as topic 0.
    EXPECT_EQ(viewer->currentTopic(), 0);
    EXPECT_TRUE(viewer->pageText().contains("Current Rent"));
    // Emitting anchorClicked stands in for clicking a link; "#10110" leads to the topic with that
    // number.
    emit viewer->browser()->anchorClicked(QUrl("#10110"));
    EXPECT_EQ(viewer->currentTopic(), 10110);
    EXPECT_TRUE(viewer->pageText().startsWith("Current Rent"));
}

TEST_F(HelpViewerTest, KeywordSearchFindsTheTopic) {
    HelpViewer* viewer = HelpViewer::instance();
    ASSERT_TRUE(viewer->showSearch(kHelpPath));
    ASSERT_GT(viewer->indexList()->count(), 30);
    // Typing a prefix selects the first index entry that starts with it, ignoring case, and Return
    // opens that entry's topic.
    QTest::keyClicks(viewer->searchField(), "equi");
    ASSERT_NE(viewer->indexList()->currentItem(), nullptr);
    EXPECT_TRUE(
        viewer->indexList()->currentItem()->text().startsWith("equity", Qt::CaseInsensitive));
    QTest::keyClick(viewer->searchField(), Qt::Key_Return);
    EXPECT_EQ(viewer->currentTopic(), 10350);

    // The second argument fills in the search field, so Return alone opens the matching topic.
    ASSERT_TRUE(viewer->showSearch(kHelpPath, "toss"));
    QTest::keyClick(viewer->searchField(), Qt::Key_Return);
    EXPECT_EQ(viewer->currentTopic(), 10410);
}

TEST_F(HelpViewerTest, HelpOnHelpAndBack) {
    HelpViewer* viewer = HelpViewer::instance();
    ASSERT_TRUE(viewer->showTopic(kHelpPath, 10000));
    ASSERT_TRUE(viewer->showHelpOnHelp(kHelpPath));
    EXPECT_EQ(viewer->currentTopic(), HelpViewer::kUsingHelpTopic);
    EXPECT_TRUE(viewer->pageText().startsWith("Using Help"));
    const auto buttons = viewer->findChildren<QPushButton*>();
    for (QPushButton* b : buttons)
        if (b->text() == "&Back") b->click();
    EXPECT_EQ(viewer->currentTopic(), 10000);
}

TEST_F(HelpViewerTest, QuitClosesTheHelpThisProgramOpened) {
    HelpViewer::instance()->showTopic(kHelpPath, 10000);
    QPointer<HelpViewer> viewer = HelpViewer::existing();
    ASSERT_TRUE(viewer);
    HelpViewer::quit();
    // The QPointer turns null only when the viewer is deleted, which shows that quit destroys it.
    EXPECT_FALSE(viewer);
    HelpViewer::quit();  // nothing open: nothing happens
}

// The help file itself: every box and result of the page has its topic, and every link of a
// topic leads to a topic that exists.
TEST(HelpFileTest, ExplainsEveryBoxAndResult) {
    HelpFile file;
    ASSERT_TRUE(file.load(kHelpPath));
    QSet<QString> titles;
    for (const auto& topic : file.topics()) titles << topic.title;
    const char* boxes[] = {
        "Current Rent",
        "Annual Rent Increase (%)",
        "Purchase Price of Home",
        "Down Payment Percentage (%)",
        "Term of Mortgage Loan in Years",
        "Interest Rate on Mortgage (%)",
        "Years You Will Own Before Selling",
        "Annual Home Appreciation Rate (%)",
        "Annual Property Tax Rate (%)",
        "Federal Tax Rate",
        "Amount Borrowed",
        "Your Monthly Payment (P&I)",
        "Total Expenditures if BUYING",
        "Remaining Mortgage Balance",
        "Appreciated Home Value",
        "Total Equity",
        "Savings",
        "Average Effective Monthly Cost",
        "Total Effective Cost if BUYING",
        "Average Monthly Rent Payment",
        "Total Cost if RENTING",
        "Welcome to Tenvara",
        "Using Help",
    };
    // Each box and result must have a topic titled exactly as listed.
    for (const char* box : boxes) EXPECT_TRUE(titles.contains(box)) << box;
    ASSERT_NE(file.topic(10000), nullptr);
    ASSERT_NE(file.topic(HelpViewer::kUsingHelpTopic), nullptr);

    QFile raw(kHelpPath);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(raw.readAll());
    // Every numeric href anchor in the raw file must name an existing topic.
    static const QRegularExpression link("href=\"#(\\d+)\"");
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const int context = it.next().captured(1).toInt();
        EXPECT_NE(file.topic(context), nullptr) << "dangling link to " << context;
    }
    EXPECT_FALSE(html.contains("spec", Qt::CaseInsensitive));
}

TEST(HelpFileTest, SplitsTopicsAndSortsTheIndex) {
    HelpFile file;
    // Each h2 holding a named anchor starts a topic; the anchor's name is the topic number. A
    // title attribute adds index words separated by ';'.
    file.parse(
        "<html><head><title>T</title></head><body>"
        "<h2><a name=\"2\" title=\"zeta;Alpha\"></a>Second</h2><p>two</p>"
        "<h2><a name=\"1\"></a>First <i>one</i></h2><p>one</p>"
        "</body></html>");
    ASSERT_EQ(file.topics().size(), 2);
    EXPECT_EQ(file.documentTitle(), "T");
    EXPECT_EQ(file.topics()[0].context, 2);
    EXPECT_TRUE(file.topics()[0].html.contains("two"));
    EXPECT_FALSE(file.topics()[0].html.contains("one"));
    // Inline tags are dropped from titles: "First <i>one</i>" becomes "First one".
    EXPECT_EQ(file.topics()[1].title, "First one");
    EXPECT_FALSE(file.topics()[1].html.contains("</body>"));
    QStringList words;
    for (const auto& entry : file.index()) words << entry.first;
    // Topics keep their order in the file, while the index sorts its words without regard to case,
    // so "zeta" comes after "Second".
    EXPECT_EQ(words, QStringList({"Alpha", "First one", "Second", "zeta"}));
}

}  // namespace
