#pragma once

#include "capture/CaptureTypes.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <utility>

class QPainter;

// How marks are drawn, the same on the canvas and in every output: the line
// width follows the drawing's width, arrows get two wings 30° either side of
// the shaft, covers are opaque black whatever their colour.
namespace CaptureDrawing {

// W ÷ 450 × 2.5, at least 2.
double lineWidth(double width);
// "yellow", "white"; every other name is red.
QColor strokeColor(const QString &name);
// The ends of the two wings of an arrow from `a` to `b` drawn at line width
// `line`: each 4 × line long.
std::pair<QPointF, QPointF> arrowWings(QPointF a, QPointF b, double line);

// Draws `marks` into `painter`, whose y axis points down, over a drawing of
// `width` × `height` (pixels when flattening).
void drawMarks(QPainter &painter, const QList<CaptureMark> &marks, double width, double height);

// The image in sRGB with the marks burnt in, at its pixel size; null when
// `image` is null.
QImage flatten(const QImage &image, const QList<CaptureMark> &marks);

// The largest size of the image's aspect that fits `area`.
QSizeF fitted(QSizeF image, QSizeF area);

// The marks' fingerprint: the first 8 bytes of the SHA-256 of their JSON with
// sorted keys, in lower-case hex.
QString marksFingerprint(const QList<CaptureMark> &marks);
// "Pemmo-<ID>-<fingerprint>.png", the File Shelf's copy of a record.
QString shelfFileName(const CaptureRecord &record);

} // namespace CaptureDrawing
