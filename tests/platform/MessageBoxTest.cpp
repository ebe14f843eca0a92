/*
 * Checks the message box and save-file dialog wrappers in two ways. With a scoped answerer
 * installed, each call hands its request to a callback, and that callback's return value stands in
 * for the user's choice, so no window opens. Without an answerer, a real modal window opens. A
 * zero-delay timer queued before the call then finds that window as the active modal widget, reads
 * what it shows and closes it. The pure text helpers are checked from tables: the full stop rule,
 * line break handling and the pipe filter conversion.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>

#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/SaveFileDialog.h"

using tenvara::Application;
using tenvara::MessageBox;
using tenvara::MessageBoxRequest;
using tenvara::SaveFileDialog;
using tenvara::SaveFileRequest;
using tenvara::SaveFileResult;

namespace {

TEST(MessageBoxTest, AnswererSeesEveryBoxAndAnswersIt) {
    // showMessage and showError take no caption, and the expected table shows them using this
    // title.
    Application::instance().setTitle("Tenvara");
    QList<MessageBoxRequest> boxes;
    MessageBox::ScopedAnswerer answerer([&](const MessageBoxRequest& r) {
        boxes << r;
        // Only the question box offers No, so it alone is answered No and every other box gets Ok.
        return r.buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    });

    MessageBox::information("Information", "An unidentified error has occurred.");
    MessageBox::warning(
        "Connection Error",
        "Could not retrieve version information from the Internet.\rError unknown.");
    const auto answer = MessageBox::question("Update Available", "Download the update?");
    MessageBox::showMessage("404");
    MessageBox::showError("'abc' is not a valid floating point value");

    // The answerer's button comes back unchanged as question's result.
    EXPECT_EQ(answer, QMessageBox::No);
    ASSERT_EQ(boxes.size(), 5);
    const struct {
        const char* caption;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    } expected[] = {
        {"Information", QMessageBox::Information, QMessageBox::Ok},
        {"Connection Error", QMessageBox::Warning, QMessageBox::Ok},
        {"Update Available", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},
        {"Tenvara", QMessageBox::NoIcon, QMessageBox::Ok},
        {"Tenvara", QMessageBox::Critical, QMessageBox::Ok},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(boxes[i].caption, expected[i].caption) << i;
        EXPECT_EQ(boxes[i].icon, expected[i].icon) << i;
        EXPECT_EQ(boxes[i].buttons, expected[i].buttons) << i;
    }
    // The answerer gets the raw carriage return, while a real box shows it as a line feed (see the
    // real-box test below).
    EXPECT_EQ(boxes[1].text,
              "Could not retrieve version information from the Internet.\rError unknown.")
        << "the answerer sees the text as given";
    // showError passes its text through the full stop rule: it ends in a letter, so a stop is
    // added.
    EXPECT_EQ(boxes[4].text, "'abc' is not a valid floating point value.");
}

// Answerers stack. The inner one takes every box while it lives, and once it leaves scope the
// outer one answers again, so each counter ends at one.
TEST(MessageBoxTest, ScopedAnswerersNest) {
    int outer = 0;
    int inner = 0;
    {
        MessageBox::ScopedAnswerer a(
            [&](const MessageBoxRequest&) { return ++outer, QMessageBox::Ok; });
        {
            MessageBox::ScopedAnswerer b(
                [&](const MessageBoxRequest&) { return ++inner, QMessageBox::Ok; });
            MessageBox::information("x", "y");
        }
        MessageBox::information("x", "y");
    }
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
}

// The table fits a rule that compares the last character with '.'. '/' sits just above it and gets
// a stop, while '-', ',', ')', the quote and the blank sit below it and get none. 'ä' is above it
// as well. An empty message stays empty.
TEST(MessageBoxTest, FullStopIsAddedAfterCharactersAboveTheFullStop) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"'x' is not a valid floating point value", "'x' is not a valid floating point value."},
        {"Unable to write to /tmp/FreeTNV.ini", "Unable to write to /tmp/FreeTNV.ini."},
        {"Error 42", "Error 42."},
        {"Already ends.", "Already ends."},
        {"Ends in a blank ", "Ends in a blank "},
        {"Quoted 'text'", "Quoted 'text'"},
        {"In brackets (x)", "In brackets (x)"},
        {"Comma,", "Comma,"},
        {"Dash-", "Dash-"},
        {"Slash/", "Slash/."},
        {"Colon:", "Colon:."},
        {"Question?", "Question?."},
        {"Umlaut \u00e4", "Umlaut \u00e4."},
        {"", ""},
    };
    // fromUtf8 because the umlaut case is written as UTF-8 in a char literal.
    for (const auto& c : cases)
        EXPECT_EQ(MessageBox::withFullStop(QString::fromUtf8(c.message)),
                  QString::fromUtf8(c.shown))
            << c.message;
}

// \r, \r\n and \n\r each count as one break. So "\n\r\n\r" gives two line feeds, and "\r\r" gives
// two as well.
TEST(MessageBoxTest, LineBreaksShowAsOneLineFeedEach) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"one\rtwo", "one\ntwo"},
        {"one\r\ntwo", "one\ntwo"},
        {"one\n\rtwo\n\r\n\rthree", "one\ntwo\n\nthree"},
        {"a\r\n\r\nb", "a\n\nb"},
        {"a\r\rb", "a\n\nb"},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageBox::displayText(c.text), QString(c.shown)) << c.text;
}

TEST(MessageBoxTest, RealBoxShowsTheTextAndReturnsThePressedButton) {
    QString shownText;
    QString shownCaption;
    // A zero-delay single shot runs once the modal box's own event loop is turning, so the box is
    // already up when the lambda looks for it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        shownCaption = box->windowTitle();
        // Clicking No ends the box's loop, which lets question return.
        box->button(QMessageBox::No)->click();
    });
    const auto answer = MessageBox::question(
        "Install Update", "Do you want to install the update now?\rThis will close Tenvara.");
    EXPECT_EQ(answer, QMessageBox::No);
    EXPECT_EQ(shownCaption, "Install Update");
    EXPECT_EQ(shownText, "Do you want to install the update now?\nThis will close Tenvara.");
}

// Boxes show texts that come from the network or a file: markup in them is shown as typed.
TEST(MessageBoxTest, RealBoxShowsMarkupAsPlainText) {
    // Starts at AutoText, so a box that never appeared fails the check instead of passing it.
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    // If this were rendered, the text would show bold markup and load an image from a local path.
    // It must appear as typed.
    MessageBox::information("Tenvara", "<b>9.9</b> <img src=\"/etc/hostname\">");
    EXPECT_EQ(format, Qt::PlainText);
}

// The filter is a pipe-separated list of label and pattern pairs. A label that already shows its
// pattern in brackets is kept as it is. Any other label gets the pattern appended in brackets,
// with semicolons becoming spaces. An empty filter gives no filters.
TEST(SaveFileDialogTest, PipeFilterBecomesNameFilters) {
    EXPECT_EQ(SaveFileDialog::nameFilters(
                  "Application (*.EXE)|*.EXE|Zipped File|*.ZIP|All Files (*.*)|*.*"),
              QStringList({"Application (*.EXE)", "Zipped File (*.ZIP)", "All Files (*.*)"}));
    EXPECT_EQ(SaveFileDialog::nameFilters("Pictures|*.png;*.jpg"),
              QStringList({"Pictures (*.png *.jpg)"}));
    EXPECT_TRUE(SaveFileDialog::nameFilters("").isEmpty());
}

TEST(SaveFileDialogTest, AnswererSeesTheRequestAndChoosesTheFile) {
    SaveFileRequest seen;
    SaveFileDialog::ScopedAnswerer answerer([&](const SaveFileRequest& r) {
        seen = r;
        // exec passes the answerer's result back field by field.
        return SaveFileResult{true, "/tmp/tnv1600", 2};
    });
    SaveFileRequest request;
    request.filter = "Application (*.EXE)|*.EXE|Zipped File|*.ZIP|All Files (*.*)|*.*";
    request.fileName = "tnv1600.exe";
    const SaveFileResult result = SaveFileDialog::exec(request);
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.path, "/tmp/tnv1600");
    EXPECT_EQ(result.filterIndex, 2);
    EXPECT_EQ(seen.fileName, "tnv1600.exe");
    // The request set neither the filter index nor the overwrite prompt, so these are their
    // defaults.
    EXPECT_EQ(seen.filterIndex, 1);
    EXPECT_TRUE(seen.overwritePrompt);
}

TEST(SaveFileDialogTest, RealDialogReturnsTheChosenPathAndFilter) {
    const QString folder = QDir::tempPath();
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // filterIndex 2 preselects the second filter, so indices count from one. Choosing the
        // third filter below comes back as 3.
        EXPECT_EQ(dialog->selectedNameFilter(), "Zipped File (*.ZIP)");
        dialog->selectNameFilter("All Files (*.*)");
        dialog->selectFile(folder + "/tenvara-platform-test-choice.zip");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    SaveFileRequest request;
    request.filter = "Application (*.EXE)|*.EXE|Zipped File|*.ZIP|All Files (*.*)|*.*";
    request.filterIndex = 2;
    request.fileName = folder + "/preset.zip";
    request.overwritePrompt = true;
    const SaveFileResult result = SaveFileDialog::exec(request);
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.path, folder + "/tenvara-platform-test-choice.zip");
    EXPECT_EQ(result.filterIndex, 3);
}

}  // namespace
