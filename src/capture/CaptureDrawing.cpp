/*
 * Draws marks over a picture, for the canvas and for a flattened copy, and works out the fitted
 * size and the file name that go with a capture. Mark points are fractions, so drawMarks scales
 * them and the line width to the size it is given, and flatten calls it with the image's own pixel
 * size.
 */
#include "capture/CaptureDrawing.h"

#include <QColorSpace>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace CaptureDrawing {

// A width of 900 gives a line of 5; below 360 the minimum of 2 applies.
double lineWidth(double width)
{
    return std::max(2.0, width / 450.0 * 2.5);
}

// Any other name, even an unknown one, gives red.
QColor strokeColor(const QString &name)
{
    if (name == QLatin1String("yellow"))
        return QColor::fromRgbF(1, 0.8f, 0, 1);
    if (name == QLatin1String("white"))
        return QColor::fromRgbF(1, 1, 1, 1);
    return QColor::fromRgbF(1, 0.22f, 0.2f, 1);
}

std::pair<QPointF, QPointF> arrowWings(QPointF a, QPointF b, double line)
{
    const double theta = std::atan2(b.y() - a.y(), b.x() - a.x());
    const double head = 4 * line;
    const QPointF left(b.x() - head * std::cos(theta - M_PI / 6), b.y() - head * std::sin(theta - M_PI / 6));
    const QPointF right(b.x() - head * std::cos(theta + M_PI / 6), b.y() - head * std::sin(theta + M_PI / 6));
    return {left, right};
}

void drawMarks(QPainter &painter, const QList<CaptureMark> &marks, double width, double height)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = lineWidth(width);
    const auto scaled = [&](const CapturePoint &p) { return QPointF(p.x * width, p.y * height); };
    for (const CaptureMark &mark : marks) {
        if (mark.points.isEmpty())
            continue;
        QPen pen(strokeColor(mark.color), line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QPointF a = scaled(mark.points.first());
        const QPointF b = scaled(mark.points.last());
        // A drag up or to the left would give a negative size, so the corners are put in order.
        const QRectF span = QRectF(a, b).normalized();
        switch (mark.tool) {
        case CaptureTool::rectangle:
            painter.drawRect(span);
            break;
        case CaptureTool::pen: {
            QPainterPath path(a);
            for (qsizetype i = 1; i < mark.points.size(); ++i)
                path.lineTo(scaled(mark.points.at(i)));
            painter.drawPath(path);
            break;
        }
        case CaptureTool::cover:
            painter.fillRect(span, Qt::black);
            break;
        case CaptureTool::arrow: {
            const auto [left, right] = arrowWings(a, b, line);
            QPainterPath path(a);
            path.lineTo(b);
            // A new subpath draws the head as one stroke through the tip, so its two sides join
            // there.
            path.moveTo(left);
            path.lineTo(b);
            path.lineTo(right);
            painter.drawPath(path);
            break;
        }
        }
    }
    painter.restore();
}

QImage flatten(const QImage &image, const QList<CaptureMark> &marks)
{
    if (image.isNull())
        return {};
    QImage flat = image;
    // Colours are converted before the sRGB tag is set below, because setting the tag leaves pixel
    // values unchanged. An image without a colour space is taken as sRGB.
    if (flat.colorSpace().isValid() && flat.colorSpace() != QColorSpace(QColorSpace::SRgb))
        flat.convertToColorSpace(QColorSpace::SRgb);
    flat.convertTo(QImage::Format_ARGB32_Premultiplied);
    flat.setColorSpace(QColorSpace::SRgb);
    if (flat.isNull())
        return {};
    QPainter painter(&flat);
    drawMarks(painter, marks, flat.width(), flat.height());
    painter.end();
    return flat;
}

// Fills the area as far as the aspect allows, enlarging small images too: 1600 by 1000 in 800 by
// 800 gives 800 by 500.
QSizeF fitted(QSizeF image, QSizeF area)
{
    if (image.width() <= 0 || image.height() <= 0)
        return {};
    const double aspect = image.width() / image.height();
    const double width = std::min(aspect * area.height(), area.width());
    return {width, width / aspect};
}

QString marksFingerprint(const QList<CaptureMark> &marks)
{
    // QJsonObject keeps its keys sorted, so the compact text is the sorted-key form.
    const QByteArray json = QJsonDocument(CaptureRecords::marksJson(marks)).toJson(QJsonDocument::Compact);
    // Eight bytes of the hash give 16 hex digits.
    return QString::fromLatin1(QCryptographicHash::hash(json, QCryptographicHash::Sha256).left(8).toHex());
}

// The fingerprint ties the name to the marks: the same record with the same marks gets the same
// name again.
QString shelfFileName(const CaptureRecord &record)
{
    return QStringLiteral("Pemmo-") + record.idString() + QLatin1Char('-') + marksFingerprint(record.marks)
           + QStringLiteral(".png");
}

} // namespace CaptureDrawing
