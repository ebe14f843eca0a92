// GoogleTest entry for tests that need a QApplication (widgets, event loops, network).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale("en_US"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
