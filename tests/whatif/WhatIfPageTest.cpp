/*
 * Drives the main window's "What if" page: finds its controls by object name, changes calculator
 * inputs, calls CalcTNV and checks the answer label, the sentence list, the chart and the table
 * against the engine, along with the page's out-of-date flag. The fixture starts a main window
 * over a temporary folder under an en_US locale and shows the page in SetUp, because the page
 * makes its controls only when first shown. Other tests check that a hidden page only marks itself
 * out of date and catches up when shown, the accessibility names and the keyboard path to the
 * table. The last two tests build their own window to see the first showing and a German locale.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string_view>

#include "calc/Exceptions.h"
#include "calc/WhatIf.h"
#include "platform/Application.h"
#include "settings/SavedValues.h"
#include "tests/support/FindControl.h"
#include "tests/support/LocaleGuard.h"
#include "tests/support/StartedWindow.h"
#include "ui/AllCostsPage.h"
#include "ui/Main.h"
#include "ui/WhatIfPage.h"
#include "widgets/MoneyText.h"
#include "widgets/SensitivityChart.h"
#include "widgets/TFnpNumericEdit.h"
#include "widgets/TNumEdit.h"

namespace {

using tenvara::ComparisonInputs;
using tenvara::Scenario;
using tenvara::SensitivityChart;

using tenvara::TFnpNumericEdit;
using tenvara::TNumEdit;
using tenvara::test::Find;

// A main window over a temporary program folder, the "What if" page shown.
class WhatIf : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        frm = tenvara::test::StartMainWindow(folder.path());
        ASSERT_NE(frm, nullptr);
        page = Find<WhatIfPage>(*frm, "pageWhatIf");
        // The page makes its controls when first shown.
        Notebook()->setCurrentWidget(page);
        sentences = Find<QListWidget>(*page, "lstSentences");
        answer = Find<QLabel>(*page, "lblAnswer");
        chart = Find<SensitivityChart>(*page, "chtSensitivity");
        table = Find<QTableWidget>(*page, "grdSensitivity");
        showTable = Find<QPushButton>(*page, "btnShowTable");
    }
    void TearDown() override { delete frm; }

    QString Sentence(int row) const { return sentences->item(row)->text(); }
    TNumEdit* MoneyBox(const char* name) const { return Find<TNumEdit>(*frm, name); }
    TFnpNumericEdit* NumericBox(const char* name) const {
        return Find<TFnpNumericEdit>(*frm, name);
    }
    QTabWidget* Notebook() const { return Find<QTabWidget>(*frm, "nbkMain"); }
    // Formats an amount as the page does under the current locale, so table cells are compared
    // without fixed strings.
    static QString Money(double amount) { return tenvara::money::shownText(amount, QLocale()); }

    // Declared first, so the locale is set before the window is built and restored only after the
    // other members are gone.
    tenvara::test::LocaleGuard locale{"en_US"};
    QTemporaryDir folder;
    TfrmMain* frm = nullptr;
    WhatIfPage* page = nullptr;
    QListWidget* sentences = nullptr;
    QLabel* answer = nullptr;
    SensitivityChart* chart = nullptr;
    QTableWidget* table = nullptr;
    QPushButton* showTable = nullptr;
};

TEST_F(WhatIf, StandsAfterAllCostsWithNamedControls) {
    const int index = Notebook()->indexOf(page);
    EXPECT_EQ(Notebook()->tabText(index), "What if");
    EXPECT_EQ(Notebook()->tabText(index - 1), "All costs");
    for (QWidget* control : {static_cast<QWidget*>(sentences), static_cast<QWidget*>(chart),
                             static_cast<QWidget*>(table)}) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(face);
        EXPECT_FALSE(face->text(QAccessible::Name).isEmpty())
            << control->objectName().toStdString();
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(chart)->role(), QAccessible::Chart);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(showTable)->text(QAccessible::Name),
              "Show as Table");
}

TEST_F(WhatIf, SentencesFollowTheCalculator) {
    // Thirteen sentences, one per what-if input, under the default inputs.
    ASSERT_EQ(sentences->count(), 13);
    EXPECT_EQ(answer->text(), "Buying saves $47,493.73 over 10 years.");
    EXPECT_EQ(Sentence(0), "Renting becomes cheaper if the rent is $388.54 a month or less.");
    EXPECT_EQ(Sentence(1), "Renting becomes cheaper if the purchase price is $289,540.35 or more.");
    EXPECT_EQ(Sentence(5), "The answer does not change for a down payment between 0 and 100 %.");
    EXPECT_EQ(Sentence(7), "Renting becomes cheaper if the interest rate is 12.074 % or more.");
    EXPECT_EQ(Sentence(12), "The answer does not change for a loan term between 1 and 50 years.");

    // A recalculation while the page shows brings it along at once.
    MoneyBox("edtCurrentRent")->setValue(300);
    frm->CalcTNV(MoneyBox("edtCurrentRent"));
    EXPECT_FALSE(page->isOutOfDate());
    EXPECT_EQ(answer->text(), "Renting saves $11,634.76 over 10 years.");
    // The other side of the same two neighbouring cents.
    EXPECT_EQ(Sentence(0), "Buying becomes cheaper if the rent is $388.55 a month or more.");
}

TEST_F(WhatIf, CostsOfTheAllCostsPageCount) {
    auto* costsPage = Find<AllCostsPage>(*frm, "pageAllCosts");
    Notebook()->setCurrentWidget(costsPage);
    // The new costs reach the page through costsChanged; while another tab shows, the page only
    // marks itself out of date.
    costsPage->setCosts({3, 6, 1, 7});
    emit costsPage->costsChanged(costsPage->costs());
    EXPECT_TRUE(page->isOutOfDate());

    Notebook()->setCurrentWidget(page);
    EXPECT_FALSE(page->isOutOfDate());
    // With costs set, the answer adds "all costs counted" and the rent flip moves to $774.82.
    EXPECT_EQ(answer->text(), "Renting saves $3,261.25 over 10 years, all costs counted.");
    EXPECT_EQ(Sentence(0), "Buying becomes cheaper if the rent is $774.82 a month or more.");
}

TEST_F(WhatIf, RecalculationWhileHiddenOnlyMarksItOutOfDate) {
    const QString before = Sentence(0);
    // Tab 0 is another page, so the What if page is hidden during the recalculation.
    Notebook()->setCurrentIndex(0);
    NumericBox("edtInterestRate")->setValue(13);
    frm->CalcTNV(NumericBox("edtInterestRate"));
    EXPECT_TRUE(page->isOutOfDate());
    // The hidden page keeps its old sentences until it is shown again.
    EXPECT_EQ(Sentence(0), before);

    Notebook()->setCurrentWidget(page);
    EXPECT_FALSE(page->isOutOfDate());
    EXPECT_EQ(answer->text().left(14), "Renting saves ");
    // At 13 % renting wins, so the interest flip turns around: 12.074 % or more at the default
    // becomes 12.073 % or less.
    EXPECT_EQ(Sentence(7), "Buying becomes cheaper if the interest rate is 12.073 % or less.");
}

TEST_F(WhatIf, InputsThatDoNotComputeLeaveNoFigures) {
    NumericBox("edtYearsUntilSell")->setValue(0);
    // Zero years until selling makes CalcTNV throw; by then the page has emptied its list, table
    // and chart and explains why in the answer label.
    EXPECT_THROW(frm->CalcTNV(NumericBox("edtYearsUntilSell")), tenvara::EMathError);
    EXPECT_EQ(sentences->count(), 0);
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_TRUE(chart->bars().isEmpty());
    EXPECT_EQ(answer->text(),
              "The figures of the Rent or Buy? page do not compute with its current inputs, so "
              "there is no answer to change.");

    // Restoring a computable input fills the page again.
    NumericBox("edtYearsUntilSell")->setValue(10);
    frm->CalcTNV(NumericBox("edtYearsUntilSell"));
    EXPECT_EQ(sentences->count(), 13);
}

TEST_F(WhatIf, AComparisonTooLongToSearchIsRefusedWithAReason) {
    // Both the loan term and the years until selling above 100 years: the page refuses the search
    // instead of working it out.
    NumericBox("edtTermYears")->setValue(150);
    NumericBox("edtYearsUntilSell")->setValue(150);
    frm->CalcTNV(NumericBox("edtYearsUntilSell"));
    EXPECT_EQ(sentences->count(), 0);
    EXPECT_TRUE(chart->bars().isEmpty());
    EXPECT_EQ(answer->text(),
              "This page covers comparisons of up to 100 years; with a loan term and years until "
              "selling both longer, it would keep the window waiting.");
}

// The chart's bars and the table's rows are the savings of the nudged scenarios, worked out
// here from the comparison itself, widest first.
TEST_F(WhatIf, ChartAndTableShowTheSavingsOfTheNudgedInputs) {
    const Scenario now{tenvara::DefaultInputs(), {}};
    // The saving is rent paid minus the total paid buying with all costs, so a positive figure
    // means buying costs less.
    auto saving = [&](auto set) {
        Scenario s = now;
        set(s);
        const tenvara::AllCostsComparison c = tenvara::ComputeAllCostsComparison(s.Inputs, s.Costs);
        return c.Comparison.TotalPaidRent - c.AllCosts.TotalPaidBuyAllCosts;
    };
    struct Expected {
        const char* label;
        double lowered;
        double raised;
    } const expected[] = {
        {"Current monthly rent", saving([](Scenario& s) { s.Inputs.CurrentRent = 675; }),
         saving([](Scenario& s) { s.Inputs.CurrentRent = 825; })},
        {"Interest rate (%)", saving([](Scenario& s) { s.Inputs.InterestRate = 6.5; }),
         saving([](Scenario& s) { s.Inputs.InterestRate = 8.5; })},
        {"Term of the loan (years)", saving([](Scenario& s) { s.Inputs.TermInYears = 25; }),
         saving([](Scenario& s) { s.Inputs.TermInYears = 35; })},
        {"Upkeep per year (%)", saving([](Scenario& s) { s.Costs.UpkeepPercentage = 0; }),
         saving([](Scenario& s) { s.Costs.UpkeepPercentage = 1; })},
    };
    const auto& bars = chart->bars();
    ASSERT_EQ(bars.size(), 13);
    ASSERT_EQ(table->rowCount(), 13);
    // The chart's axis is the saving of the unchanged scenario.
    EXPECT_EQ(chart->axis(), saving([](Scenario&) {}));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.label);
        int row = 0;
        while (row < bars.size() && bars[row].label != e.label) ++row;
        ASSERT_LT(row, bars.size());
        EXPECT_EQ(bars[row].lowered, e.lowered);
        EXPECT_EQ(bars[row].raised, e.raised);
        EXPECT_EQ(table->item(row, 0)->text(), e.label);
        EXPECT_EQ(table->item(row, 2)->text(), Money(e.lowered));
        EXPECT_EQ(table->item(row, 4)->text(), Money(e.raised));
    }
    const auto upkeep = table->findItems("Upkeep per year (%)", Qt::MatchExactly);
    ASSERT_EQ(upkeep.size(), 1);
    // The low upkeep value stops at 0 %, so its lowered side is not a step below the current
    // value.
    EXPECT_EQ(table->item(upkeep[0]->row(), 1)->text(), "0 %");  // it cannot go below 0
    EXPECT_EQ(table->item(upkeep[0]->row(), 3)->text(), "1 %");
    // Widest first: each bar's spread between raised and lowered saving is at least that of the
    // bar after it.
    for (int i = 1; i < bars.size(); ++i) {
        EXPECT_GE(std::fabs(*bars[i - 1].raised - *bars[i - 1].lowered),
                  std::fabs(*bars[i].raised - *bars[i].lowered))
            << i;
    }
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(chart)
                    ->text(QAccessible::Description)
                    .contains("Show as Table lists the same figures."));
}

TEST_F(WhatIf, TheTableIsReachedByKeyboard) {
    auto* figures = Find<QStackedWidget>(*page, "stkFigures");
    // The figures start as the chart; the button switches the stacked widget between chart and
    // table.
    EXPECT_EQ(figures->currentWidget(), chart);
    // The window must be active for the key clicks to move focus.
    QApplication::setActiveWindow(frm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm));
    sentences->setFocus(Qt::TabFocusReason);
    // The tab order runs from the sentence list to the button and then to the table.
    QTest::keyClick(sentences, Qt::Key_Tab);
    ASSERT_TRUE(showTable->hasFocus());
    QTest::keyClick(showTable, Qt::Key_Space);
    EXPECT_EQ(figures->currentWidget(), table);
    EXPECT_EQ(showTable->text(), "Show as Chart");
    QTest::keyClick(showTable, Qt::Key_Tab);
    EXPECT_TRUE(table->hasFocus());

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(table);
    // The table offers a table interface, and its first cell reads as the item's text.
    ASSERT_TRUE(face && face->tableInterface());
    EXPECT_EQ(face->tableInterface()->cellAt(0, 0)->text(QAccessible::Name),
              table->item(0, 0)->text());

    // Shift+Tab goes back to the button, and Space switches back to the chart.
    QTest::keyClick(table, Qt::Key_Backtab);
    QTest::keyClick(showTable, Qt::Key_Space);
    EXPECT_EQ(figures->currentWidget(), chart);
}

// The page makes its controls when first shown: what changed before that is shown then.
TEST(WhatIfFirstShown, ShowsTheCalculationsMadeBeforeIt) {
    tenvara::test::LocaleGuard locale{"en_US"};
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::unique_ptr<TfrmMain> window(tenvara::test::StartMainWindow(folder.path()));
    ASSERT_NE(window, nullptr);
    TfrmMain& frm = *window;
    auto* page = Find<WhatIfPage>(frm, "pageWhatIf");
    // No list exists yet: the page has not been shown.
    EXPECT_EQ(page->findChild<QListWidget*>(), nullptr);

    auto* rent = Find<TNumEdit>(frm, "edtCurrentRent");
    rent->setValue(300);
    frm.CalcTNV(rent);
    // A calculation before the first showing only marks the page out of date.
    EXPECT_TRUE(page->isOutOfDate());

    Find<QTabWidget>(frm, "nbkMain")->setCurrentWidget(page);
    EXPECT_FALSE(page->isOutOfDate());
    // The first showing brings in the calculation made before it, with the same figures as a
    // recalculation on a shown page.
    EXPECT_EQ(Find<QLabel>(*page, "lblAnswer")->text(), "Renting saves $11,634.76 over 10 years.");
    EXPECT_EQ(Find<QListWidget>(*page, "lstSentences")->item(0)->text(),
              "Buying becomes cheaper if the rent is $388.55 a month or more.");
}

// The sentences write amounts and numbers as the user's locale does.
TEST(WhatIfLocale, SentencesUseTheLocalesNumbers) {
    tenvara::test::LocaleGuard german{"de_DE"};
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::unique_ptr<TfrmMain> window(tenvara::test::StartMainWindow(folder.path()));
    ASSERT_NE(window, nullptr);
    TfrmMain& frm = *window;
    auto* page = Find<WhatIfPage>(frm, "pageWhatIf");
    Find<QTabWidget>(frm, "nbkMain")->setCurrentWidget(page);
    auto* list = Find<QListWidget>(*page, "lstSentences");
    ASSERT_EQ(list->count(), 13);
    // The amount is built from the locale's own money text, while the interest rate is checked
    // with the German decimal comma.
    EXPECT_EQ(list->item(0)->text(), "Renting becomes cheaper if the rent is " +
                                         tenvara::money::shownText(388.54, QLocale()) +
                                         " a month or less.");
    EXPECT_EQ(list->item(7)->text(),
              "Renting becomes cheaper if the interest rate is 12,074 % or more.");
}

}  // namespace
