#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Pictures for the photo tests, drawn with QImage: a scene made of a few
// shapes chosen by `seed`, so each seed is a different picture and the same
// seed is the same picture.
namespace PhotoFixtures {

QImage scene(int seed, QSize size = QSize(640, 480));
// `image` made brighter by `amount` (0…255 added to each channel).
QImage brightened(const QImage &image, int amount);
// A picture with noise, so even a small one encodes to more than 20,000 bytes.
QImage noisy(int seed, QSize size = QSize(200, 200));
// Saves `image` at `path` (format by extension), creating folders.
bool save(const QImage &image, const QString &path, int quality = 90);

} // namespace PhotoFixtures
