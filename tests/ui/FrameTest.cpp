// The window as a frame: its size and border, the page's Tab order, the application-wide
// error messages and the centring of dialogs.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "calc/Exceptions.h"
#include "tests/ui/MainWindowFixture.h"
#include "widgets/TFnpNumericEdit.h"
#include "widgets/TNumEdit.h"

namespace tenvara::test {
namespace {

using FrameTest = MainWindowTest;

// The client area must be 658 by 384, and equal minimum and maximum sizes keep the frame from
// being resized. After showCentred, the frame's top left must not lie at a negative position.
TEST_F(FrameTest, FixedSizeWindowWithTheClientAreaOfTheForm) {
    writeIni("[GeneralValues]\nRun=1\n");
    TfrmMain& w = start();
    w.showCentred();
    EXPECT_EQ(w.centralWidget()->size(), QSize(658, 384));
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "the border is not resizable";
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_GE(w.frameGeometry().left(), 0);
    EXPECT_GE(w.frameGeometry().top(), 0);
    w.close();
}

TEST_F(FrameTest, TabVisitsTheInputsThenTheBracket) {
    writeIni("[GeneralValues]\nRun=1\n");
    TfrmMain& w = start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const QList<QWidget*> expected = {Find<TNumEdit>(w, "edtCurrentRent"),
                                      Find<TFnpNumericEdit>(w, "edtAnnualRentIncreasePercent"),
                                      Find<TNumEdit>(w, "edtPurchasePrice"),
                                      Find<TFnpNumericEdit>(w, "edtDownpaymentPercent"),
                                      Find<TFnpNumericEdit>(w, "edtTermYears"),
                                      Find<TFnpNumericEdit>(w, "edtInterestRate"),
                                      Find<TFnpNumericEdit>(w, "edtYearsUntilSell"),
                                      Find<TFnpNumericEdit>(w, "edtAppreciationRate"),
                                      Find<TFnpNumericEdit>(w, "edtPropertyTaxRate"),
                                      Find<QComboBox>(w, "cbTaxRate")};
    // The focus starts where activation puts it, and each of the nine Tab presses must reach the
    // next input. The result boxes are passed over, as their ClickFocus policy allows.
    QList<QWidget*> visited = {QApplication::focusWidget()};
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    EXPECT_EQ(visited, expected);
    EXPECT_TRUE(boxes_.empty());
    w.hide();
}

TEST_F(FrameTest, LabelsEndSevenPixelsLeftOfTheirBoxes) {
    writeIni("[GeneralValues]\nRun=1\n");
    TfrmMain& w = start();
    // These three geometries fix the columns that the label edges below are measured against.
    EXPECT_EQ(Find<TNumEdit>(w, "edtCurrentRent")->geometry(), QRect(213, 34, 103, 23));
    EXPECT_EQ(Find<TNumEdit>(w, "edtTotalSavings")->geometry(), QRect(538, 274, 103, 23));
    EXPECT_EQ(Find<QComboBox>(w, "cbTaxRate")->geometry(), QRect(442, 130, 41, 23));
    QStringList wrong;
    for (QLabel* label : Find<QWidget>(w, "pageRentOrBuy")->findChildren<QLabel*>()) {
        // The + 1 turns right() into the edge. 206 and 531 lie 7 pixels left of the box columns at
        // 213 and 538, and 437 lies before the bracket box at 442. 316 and 641 are the columns'
        // own right edges (213 + 103, 538 + 103).
        const int right = label->geometry().right() + 1;
        if (right != 206 && right != 531 && right != 437 && right != 316 && right != 641)
            wrong << label->text();
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(", ").toStdString();
}

// Where each box of the page stands, and whether it is an input (white, on the Tab key's path)
// or a result (yellow, passed by).
TEST_F(FrameTest, EveryBoxStandsInItsRowAndColumnInItsColour) {
    writeIni("[GeneralValues]\nRun=1\n");
    TfrmMain& w = start();
    const struct {
        const char* name;
        int left;
        int top;
        bool input;
    } boxes[] = {
        {"edtCurrentRent", 213, 34, true},          {"edtAnnualRentIncreasePercent", 213, 58, true},
        {"edtPurchasePrice", 213, 82, true},        {"edtDownpaymentPercent", 213, 106, true},
        {"edtAmountBorrowed", 213, 130, false},     {"edtTermYears", 213, 154, true},
        {"edtInterestRate", 213, 178, true},        {"edtMonthlyPayment", 213, 202, false},
        {"edtYearsUntilSell", 213, 226, true},      {"edtAppreciationRate", 213, 250, true},
        {"edtPropertyTaxRate", 213, 274, true},     {"edtTotalExpendituresBUYING", 538, 34, false},
        {"edtRemainingBalance", 538, 58, false},    {"edtAppreciatedValue", 538, 82, false},
        {"edtTotalEquity", 538, 106, false},        {"edtTaxSavings", 538, 130, false},
        {"edtAveragePaymentBuy", 538, 154, false},  {"edtTotalPaidBuy", 538, 178, false},
        {"edtAveragePaymentRent", 538, 226, false}, {"edtTotalPaidRent", 538, 250, false},
        {"edtTotalSavings", 538, 274, false},
    };
    // Counting the page's direct line-edit children against the table means no box can be added or
    // dropped without the table changing too.
    EXPECT_EQ(Find<QWidget>(w, "pageRentOrBuy")
                  ->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)
                  .size(),
              std::size(boxes));
    for (const auto& b : boxes) {
        const auto* box = Find<QWidget>(w, "pageRentOrBuy")->findChild<QLineEdit*>(b.name);
        ASSERT_NE(box, nullptr) << b.name;
        EXPECT_EQ(box->geometry(), QRect(b.left, b.top, 103, 23)) << b.name;
        EXPECT_EQ(box->palette().color(QPalette::Base),
                  b.input ? QColor(Qt::white) : QColor(Qt::yellow))
            << b.name;
        // StrongFocus puts inputs on the Tab path; ClickFocus keeps results off it while still
        // letting a click give them the focus.
        EXPECT_EQ(box->focusPolicy(), b.input ? Qt::StrongFocus : Qt::ClickFocus) << b.name;
    }
}

TEST_F(FrameTest, AppOnExceptionShowsItsTwoMessagesToTheCharacter) {
    writeIni("[GeneralValues]\nRun=1\n");
    TfrmMain& w = start();
    // A math error gets its own text, while a conversion error and any other exception share the
    // general text, whatever their own message says. The expected strings keep the exact line
    // breaks, \n\r in one and \r\n in the other.
    w.AppOnException(&w, EMathError(EMathError::Kind::ZeroDivide, "division by zero"));
    w.AppOnException(&w, EConvertError("'' is not a valid floating point value"));
    w.AppOnException(&w, std::runtime_error("anything else"));
    ASSERT_EQ(boxes_.size(), 3u);
    EXPECT_EQ(boxes_[0].text,
              "The results of this calculation cannot\n\rbe determined using the values you have "
              "entered.\n\r\n\rPlease try again with smaller numbers.");
    EXPECT_EQ(
        boxes_[1].text,
        "An unidentified error has occurred.\r\n\r\nIf you wish contact Brackenfold Software    "
        "\r\n\r\nat:  support@brackenfold.example");
    EXPECT_EQ(boxes_[2].text, boxes_[1].text) << "the error's own text is never shown";
    for (const MessageBoxRequest& box : boxes_) {
        EXPECT_EQ(box.caption, "Information");
        EXPECT_EQ(box.icon, QMessageBox::Information);
        EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(box.parent, nullptr) << "centred on the screen";
    }
}

struct CenterCase {
    QPoint mainAt;
    QSize dialog;
    QPoint expected;
};

TEST_F(FrameTest, CenterFormPutsTheDialogOverTheWindowNeverBeyondTheTopLeft) {
    writeIni("[GeneralValues]\nRun=1\n");
    TfrmMain& w = start();
    w.show();
    // Outer sizes, frames included: the example's 658 wide window is what this platform's
    // frame makes of the 658 wide client area.
    const int width = w.frameGeometry().width();
    const int height = w.frameGeometry().height();
    // The expected place is the window's top left plus half the size difference on each axis,
    // using C++ integer division that truncates toward zero, and then held at 0. In the second
    // case y is 0 + (-101 / 2) = -50, held to 0, while x comes to 50.
    const CenterCase cases[] = {
        // 100 + (658 - 301) / 2 = 278 with a 658 wide frame.
        {{100, 100}, {301, 200}, {100 + (width - 301) / 2, 100 + (height - 200) / 2}},
        // A negative odd difference is truncated toward zero: 100 + (-101 / 2) = 50, not 49.
        {{100, 0}, {width + 101, height + 101}, {50, 0}},
        // Wider and higher than the window near the top left corner: 0, not negative.
        {{10, 10}, {width + 300, height + 300}, {0, 0}},
    };
    // Checks the arithmetic quoted in the first case's comment.
    EXPECT_EQ(100 + (658 - 301) / 2, 278);
    for (const CenterCase& c : cases) {
        w.move(c.mainAt);
        // The move must land exactly, or the expected positions, which are measured from it, mean
        // nothing.
        ASSERT_EQ(w.frameGeometry().topLeft(), c.mainAt);
        // A fresh dialog for each case, fixed to the case's size before CenterForm places it.
        QDialog dialog;
        dialog.setFixedSize(c.dialog);
        w.CenterForm(&dialog);
        EXPECT_EQ(dialog.frameGeometry().topLeft(), c.expected) << c.dialog.width();
    }
    w.hide();
}

}  // namespace
}  // namespace tenvara::test
