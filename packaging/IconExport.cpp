// Writes the program's house icon for the desktop's icon theme: one SVG and PNGs at the theme's
// sizes, painted by the same vector drawing as the window icon.
// Usage: tenvara-icon-export <output folder> <base name> <size>...
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

#include "ui/Pictures.h"

namespace {

void paintHome(QPainter& painter, qreal side) {
    tenvara::pictures::paint(painter, tenvara::pictures::Glyph::Home, QIcon::Normal, side);
}

bool writeSvg(const QString& path) {
    constexpr int side = 16;  // the drawing's own grid: the SVG scales from there
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(side, side));
    svg.setViewBox(QRect(0, 0, side, side));
    svg.setTitle(QStringLiteral("Tenvara"));
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    paintHome(painter, side);
    return painter.end();
}

bool writePng(const QString& path, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintHome(painter, side);
    painter.end();
    return image.save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    // No display is needed to paint into files.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fputs("usage: tenvara-icon-export <folder> <name> <size>...\n", stderr);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);

    bool ok = QDir().mkpath(out.filePath(QStringLiteral("scalable/apps"))) &&
              writeSvg(out.filePath(QStringLiteral("scalable/apps/%1.svg").arg(name)));
    for (int i = 3; ok && i < argc; ++i) {
        const int side = QByteArray(argv[i]).toInt();
        const QString folder = QStringLiteral("%1x%1/apps").arg(side);
        ok = side > 0 && QDir().mkpath(out.filePath(folder)) &&
             writePng(out.filePath(QStringLiteral("%1/%2.png").arg(folder, name)), side);
    }
    if (!ok) std::fputs("tenvara-icon-export: could not write the icons\n", stderr);
    return ok ? 0 : 1;
}
