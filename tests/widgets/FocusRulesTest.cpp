// Money, rate and year boxes alike: what counts as leaving a box and what coming back to it
// does, with real focus changes through a menu bar and the window's activation.
#include <gtest/gtest.h>

#include <QLayout>
#include <QMenuBar>

#include "tests/support/LocaleGuard.h"
#include "tests/widgets/BoxHost.h"
#include "tests/widgets/KeyScript.h"
#include "widgets/TFnpNumericEdit.h"
#include "widgets/TNumEdit.h"

using tenvara::TFnpNumericEdit;
using tenvara::TNumEdit;
using tenvara::test::BoxHost;
using tenvara::test::LocaleGuard;
using tenvara::test::playKeys;

namespace {

// Alt pressed alone puts the focus into the menu bar, and Escape brings it back (the focus moves
// here as the menu bar moves it; whether Alt alone reaches the menu bar is the style's choice):
// the box has not been left, and what was typed stays as typed. A menu command that moves the
// focus on from the menu bar leaves the box after all.
template <typename Box, typename... Args>
void checkMenuBar(Args... args) {
    LocaleGuard locale("en_US");
    BoxHost<Box> host(args...);
    auto* bar = new QMenuBar;
    bar->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Reset"));
    host.window.layout()->setMenuBar(bar);
    bar->show();
    host.tabIn();
    playKeys(host.box, "42");
    const QString typed = host.box->text();

    bar->setFocus(Qt::MenuBarFocusReason);
    ASSERT_TRUE(bar->hasFocus());
    EXPECT_EQ(host.exits, 0);
    host.box->setFocus(Qt::MenuBarFocusReason);
    EXPECT_EQ(host.exits, 0);
    EXPECT_EQ(host.box->text(), typed);

    bar->setFocus(Qt::MenuBarFocusReason);
    host.other->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(host.exits, 1) << "the focus moved on from the menu bar";
}

TEST(FocusRules, TheMenuBarIsNotLeavingTheMoneyBox) { checkMenuBar<TNumEdit>(); }
TEST(FocusRules, TheMenuBarIsNotLeavingTheRateBox) { checkMenuBar<TFnpNumericEdit>(3); }

// The focus coming back to a box by the activation of its window selects the whole text, so
// typing replaces it, also when the box was entered before the window lost the activation.
template <typename Box, typename... Args>
void checkActivation(Args... args) {
    LocaleGuard locale("en_US");
    BoxHost<Box> host(args...);
    host.tabIn();
    playKeys(host.box, "{END}");
    ASSERT_FALSE(host.box->hasSelectedText());

    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    host.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));

    EXPECT_TRUE(host.box->hasFocus());
    EXPECT_FALSE(host.box->text().isEmpty());
    EXPECT_EQ(host.box->selectedText(), host.box->text());
    EXPECT_EQ(host.exits, 0) << "losing the activation is not leaving the box";
}

TEST(FocusRules, ActivationSelectsTheMoneyBoxText) { checkActivation<TNumEdit>(); }
TEST(FocusRules, ActivationSelectsTheYearBoxText) { checkActivation<TFnpNumericEdit>(0); }

}  // namespace
