/*
 * Paints the menu bar item's pictures into off-screen images. The brand mark, the face and the
 * readout each start from a transparent 72 dpi canvas with the painter scaled, so their drawing
 * code works in points whatever the pixel density. A readout goes through three steps that share
 * the same widths and gap: column() turns a metric into texts and a width, readoutSize() adds the
 * widths up, and readout() walks the columns with the same sums. The shapes live in the alpha
 * channel, which lets tinted() put in another colour afterwards.
 */
#include "menubar/StatusButtonArt.h"

#include "design/BrandMark.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

namespace StatusButtonArt {

namespace {

constexpr double iconSide = 16;
constexpr double gap = 6;
constexpr double height = 22;

// Images at 72 dots per inch, so that a font's point size is one unit of the
// painter's scaled coordinates.
QImage canvas(QSizeF points, qreal scale)
{
    // Rounding up keeps a fractional size from losing its last row or column: 18 × 22 points at
    // scale 1.25 are 22.5 × 27.5, which become 23 × 28 pixels.
    QImage image(QSize(int(std::ceil(points.width() * scale)), int(std::ceil(points.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be filled before anything is blended onto it.
    image.fill(Qt::transparent);
    const int dotsPerMeter = qRound(72 / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

QFont labelFont()
{
    QFont font;
    font.setPointSizeF(7);
    font.setWeight(QFont::ExtraBold);
    return font;
}

QFont valueFont(double points)
{
    QFont font;
    font.setPointSizeF(points);
    font.setWeight(QFont::DemiBold);
    return font;
}

// The width of a text in points, on a 72-dpi image.
double textWidth(const QFont &font, const QString &text)
{
    // The tiny image only lends its 72 dpi to the font metrics. Measured against the screen's own
    // resolution, a width would not match what readout() paints.
    static const QImage device = canvas(QSizeF(1, 1), 1);
    return QFontMetricsF(font, &device).horizontalAdvance(text);
}

} // namespace

QSizeF brandMarkSize()
{
    return {18, 18};
}

QSizeF faceSize()
{
    return {18, 22};
}

QSizeF readoutSize(const QList<Column> &columns)
{
    // Two columns of 28 points make 16 + 6 + 28 + 6 + 28 = 84.
    double width = iconSide;
    for (const Column &column : columns)
        width += gap + column.width;
    return {std::ceil(width), height};
}

Column column(Metric metric, const MetricFigures &figures)
{
    struct Look
    {
        const char *label;
        double width;
    };
    // The metric's value is the index, so the rows must stay in the order of those values, 0 to 6.
    static constexpr std::array<Look, 7> looks = {
        {{"CPU", 28}, {"GPU", 28}, {"MEM", 28}, {"TEMP", 26}, {"NET", 44}, {"SSD", 44}, {"BAT", 28}}};
    const Look &look = looks[metric.value()];
    return {QString::fromLatin1(look.label), metric.valueText(figures), look.width};
}

QImage brandMark(qreal scale)
{
    QImage image = canvas(brandMarkSize(), scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    BrandMark::drawTemplate(&painter, QRectF(QPointF(0, 0), brandMarkSize()));
    return image;
}

QImage face(int level, qreal scale)
{
    QImage image = canvas(faceSize(), scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);

    // A trapezium with rounded corners, mirrored about x = 9, the middle of the 18-point width; an
    // edit on one side needs its counterpart on the other (5.7 and 12.3 add up to 18).
    QPainterPath body;
    body.moveTo(5.7, 3.6);
    body.lineTo(12.3, 3.6);
    body.quadTo(13.5, 3.6, 13.8, 4.8);
    body.lineTo(15.8, 15.0);
    body.quadTo(16.1, 16.8, 14.4, 16.8);
    body.lineTo(3.6, 16.8);
    body.quadTo(1.9, 16.8, 2.2, 15.0);
    body.lineTo(4.2, 4.8);
    body.quadTo(4.5, 3.6, 5.7, 3.6);
    body.closeSubpath();
    body.setFillRule(Qt::WindingFill);
    painter.fillPath(body, Qt::black);

    // Eyes and mouth are cut out of the body.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(6.15, 10.65, 1.9, 1.9));
    painter.drawEllipse(QRectF(9.95, 10.65, 1.9, 1.9));

    QPainterPath mouth;
    // The y axis points down, so a control point at 14.6, below the ends at 13.5, bends the line
    // into a smile, and one at 13.3, above 14.4, into a frown. Levels below 0 draw as 0, those
    // above 2 as 2.
    if (level <= 0) {
        mouth.moveTo(8, 13.5);
        mouth.quadTo(9, 14.6, 10, 13.5);
    } else if (level == 1) {
        mouth.moveTo(8, 14);
        mouth.lineTo(10, 14);
    } else {
        mouth.moveTo(8, 14.4);
        mouth.quadTo(9, 13.3, 10, 14.4);
    }
    // Without a brush only the line is cut; a filled path would also clear the area between the
    // curve and its chord.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(mouth);
    return image;
}

double valuePointSize(const QString &value, double width)
{
    // Measured at 10 pt and scaled in proportion: a value 32 points wide in a column of 28 gets 28
    // × 10 / 32 = 8.75 pt. At 50 points the result, 5.6, is raised to 7, and the text then runs
    // past its column.
    const double measured = textWidth(valueFont(10), value);
    if (width >= measured)
        return 10;
    return std::max(width * 10 / measured, 7.0);
}

QImage readout(const QList<Column> &columns, qreal scale)
{
    QImage image = canvas(readoutSize(columns), scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    BrandMark::drawTemplate(&painter, QRectF(0, (height - iconSide) / 2, iconSide, iconSide));

    painter.setPen(Qt::black);
    double x = iconSide + gap;
    for (const Column &column : columns) {
        painter.setFont(labelFont());
        // The 100-point box only anchors the text at its top left; the columns are spaced by their
        // own widths.
        painter.drawText(QRectF(x, 1.5, 100, 10), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, column.label);
        const double size = valuePointSize(column.value, column.width);
        // A shrunk value sits half a point lower.
        const double top = size < 10 ? 9.5 : 9;
        painter.setFont(valueFont(size));
        painter.drawText(QRectF(x, top, 100, 14), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, column.value);
        x += column.width + gap;
    }
    return image;
}

QImage tinted(const QImage &image, const QColor &color)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    // SourceIn multiplies the new colour by the alpha already there, so smooth edges stay smooth
    // and empty pixels stay empty.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), color);
    return out;
}

} // namespace StatusButtonArt
