/*
 * Draws repeatable test pictures and writes them to disk. A seeded generator picks the colours and
 * shapes of a scene; the noisy variant draws that scene and then disturbs its pixels, while
 * brightening works on a copy of a given image.
 */
#include "PhotoFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>

namespace PhotoFixtures {

QImage scene(int seed, QSize size)
{
    // The factor is odd, so different seeds stay different even when the product wraps at 32 bits.
    QRandomGenerator random(quint32(seed) * 7919u + 17u);
    QImage image(size, QImage::Format_RGB32);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor::fromHsv(random.bounded(360), 80 + random.bounded(150), 90 + random.bounded(160)));
    sky.setColorAt(1, QColor::fromHsv(random.bounded(360), 80 + random.bounded(150), 40 + random.bounded(200)));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 60 + random.bounded(190), 30 + random.bounded(220)));
        // At width 640 this gives 80 to 399. Shapes may start left of or above the image and are
        // clipped.
        const int w = size.width() / 8 + random.bounded(size.width() / 2);
        const int h = size.height() / 8 + random.bounded(size.height() / 2);
        const QRect rect(random.bounded(size.width()) - w / 3, random.bounded(size.height()) - h / 3, w, h);
        if (random.bounded(2))
            painter.drawEllipse(rect);
        else
            painter.drawRect(rect);
    }
    return image;
}

QImage brightened(const QImage &source, int amount)
{
    // Fixes the layout at 32 bits per pixel, which the QRgb access to each line relies on.
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgb(std::min(255, qRed(p) + amount), std::min(255, qGreen(p) + amount),
                           std::min(255, qBlue(p) + amount));
        }
    }
    return image;
}

QImage noisy(int seed, QSize size)
{
    QImage image = scene(seed, size);
    QRandomGenerator random(quint32(seed) + 99u);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // From -20 to 20, the same for all three channels, so lightness changes rather than
            // hue.
            const int n = int(random.bounded(41)) - 20;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + n, 255), qBound(0, qGreen(p) + n, 255), qBound(0, qBlue(p) + n, 255));
        }
    }
    return image;
}

bool save(const QImage &image, const QString &path, int quality)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, nullptr, quality);
}

} // namespace PhotoFixtures
