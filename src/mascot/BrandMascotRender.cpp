// Draws the mascot artwork the program ships as its "BrandMascot" image: the
// finished dessert in its everyday look, happy, on a transparent square. Run
// at build time; the application bundles the picture.
#include "mascot/PemmoFigurePainter.h"

#include <QGuiApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vesk-brand-mascot OUTPUT.png\n");
        return 2;
    }
    // The figure's own square, without the canvas's margin for what may
    // stand out of it (the everyday dessert has nothing there).
    const int side = 512;
    const int canvas = int(side * 1.4);
    const int margin = (canvas - side) / 2;
    const QImage image =
        PemmoFigurePainter::render(QSize(canvas, canvas), PemmoPose{}).copy(margin, margin, side, side);
    return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
