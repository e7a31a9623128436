// The capture studio's costs for bench/capture_to_file.sh:
//   screen OUT.png       the whole X screen ($DISPLAY) read and written as the
//                        region capture writes its file
//   gen OUT.png W H      a page of text lines to recognise
//   flatten IN OUT       IN with a cover mark burnt in, as PNG (not timed)
//   flatocr IN           IN decoded, flattened with the same mark and
//                        recognised, as the studio's "Extract Text" does;
//                        prints the text
#include "capture/CaptureDrawing.h"
#include "capture/CaptureImage.h"
#include "capture/CaptureText.h"
#include "platform/capture/RegionCapture.h"

#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

namespace {

const QList<CaptureMark> marks = {{CaptureTool::cover, {{0.55, 0.02}, {0.95, 0.08}}, QStringLiteral("red")},
                                  {CaptureTool::arrow, {{0.1, 0.9}, {0.3, 0.95}}, QStringLiteral("red")}};

int usage()
{
    std::fprintf(stderr, "usage: vesk-capture screen OUT | gen OUT W H | flatten IN OUT | flatocr IN\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return usage();
    const QString mode = QString::fromLocal8Bit(argv[1]);
    if (mode == QLatin1String("screen")) {
        const QImage screen = platform::grabX11Screen();
        return !screen.isNull() && platform::writeCapturePng(screen, QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (mode == QLatin1String("gen") && argc >= 5) {
        QImage page(QString::fromLocal8Bit(argv[3]).toInt(), QString::fromLocal8Bit(argv[4]).toInt(),
                    QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        QFont font(QStringLiteral("Noto Sans"));
        font.setPixelSize(page.height() / 40);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const int step = page.height() / 16;
        for (int line = 1; line < 16; ++line)
            painter.drawText(QPointF(page.width() * 0.05, line * step),
                             QStringLiteral("Line %1: the quarterly figures and the review notes").arg(line));
        painter.end();
        return page.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    if (mode == QLatin1String("flatten") && argc >= 4) {
        const QImage flat = CaptureDrawing::flatten(CaptureImage::decode(QString::fromLocal8Bit(argv[2])), marks);
        return !flat.isNull() && flat.save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    if (mode == QLatin1String("flatocr")) {
        const QImage flat = CaptureDrawing::flatten(CaptureImage::decode(QString::fromLocal8Bit(argv[2])), marks);
        const std::optional<QString> text = CaptureText::recognize(flat);
        if (!text)
            return 1;
        std::printf("%s\n", text->toUtf8().constData());
        return 0;
    }
    return usage();
}
