// Fails any test of this program that leaves a top-level window open behind it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace {

class NoLeakedWindows : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& test) override {
        QStringList open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                open << QString::fromLatin1(w->metaObject()->className()) + " \"" +
                            w->windowTitle() + '"';
        EXPECT_TRUE(open.isEmpty())
            << test.name() << " left open: " << open.join(", ").toStdString();
    }
};

const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoLeakedWindows);
    return true;
}();

}  // namespace
