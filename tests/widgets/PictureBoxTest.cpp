#include <gtest/gtest.h>

#include <QPixmap>
#include <QTest>
#include <QWidget>

#include "widgets/PictureBox.h"

using tenvara::PictureBox;

namespace {

// A picture of a box is painted once, when the box first shows, at the density it shows at.
TEST(PictureBox, PaintsItsPictureWhenFirstShown) {
    QWidget page;
    int paints = 0;
    qreal paintedAt = 0;
    auto* box = new PictureBox(&page);
    box->setPicture([&](qreal devicePixelRatio) {
        ++paints;
        paintedAt = devicePixelRatio;
        QPixmap pixmap(QSize(20, 10) * devicePixelRatio);
        pixmap.setDevicePixelRatio(devicePixelRatio);
        pixmap.fill(Qt::red);
        return pixmap;
    });
    box->setGeometry(0, 0, 20, 10);
    EXPECT_EQ(paints, 0) << "a box that is not shown paints nothing";
    EXPECT_TRUE(box->pixmap().isNull());

    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(paintedAt, box->devicePixelRatioF());
    EXPECT_EQ(box->pixmap().deviceIndependentSize(), QSizeF(20, 10));

    page.hide();
    page.show();
    EXPECT_EQ(paints, 1) << "showing again keeps the picture";

    // A new picture for a box on show is painted at once.
    box->setPicture([&](qreal) {
        ++paints;
        return QPixmap(5, 5);
    });
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(box->pixmap().size(), QSize(5, 5));
}

}  // namespace
