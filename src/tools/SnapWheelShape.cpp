#include "tools/SnapWheelShape.h"

#include "design/SymbolImage.h"
#include "tools/SnapAction.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace {

QColor faded(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

SnapWheelShape::SnapWheelShape(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &SnapWheelShape::colorsChanged, this, [this] { update(); });
}

void SnapWheelShape::setSelection(int selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    emit selectionChanged();
    update();
}

void SnapWheelShape::paint(QPainter *painter)
{
    const double size = std::min(width(), height());
    const QPointF centre(width() / 2, height() / 2);
    painter->setRenderHint(QPainter::Antialiasing);

    // The disc.
    painter->setPen(QPen(m_rim, 1));
    painter->setBrush(m_ground);
    painter->drawEllipse(centre, size / 2 - 0.5, size / 2 - 0.5);

    // Eight sectors of 42°, 3° apart from their neighbours, each outlined by
    // 13 points along the outer arc and 13 back along the inner one.
    const double inner = size * 0.2 + 4, outer = size * 0.5 - 10;
    const auto at = [&centre](double radius, double degrees) {
        const double radians = degrees * std::numbers::pi / 180;
        return QPointF(centre.x() + radius * std::cos(radians), centre.y() - radius * std::sin(radians));
    };
    painter->setPen(Qt::NoPen);
    for (int index = 0; index < 8; ++index) {
        const double start = index * 45.0 - 21;
        QPolygonF outline;
        for (int step = 0; step <= 12; ++step)
            outline << at(outer, start + step * 3.5);
        for (int step = 12; step >= 0; --step)
            outline << at(inner, start + step * 3.5);
        painter->setBrush(index == m_selection ? m_accent : faded(m_primary, 0.07));
        painter->drawPolygon(outline);
    }

    // The centre and its symbol.
    const bool maximize = m_selection == int(SnapAction::maximize);
    const double centreRadius = (size * 0.4 - 4) / 2;
    painter->setBrush(maximize ? m_accent : faded(m_primary, 0.07));
    painter->drawEllipse(centre, centreRadius, centreRadius);
    const std::optional<SnapAction> action = SnapAction::fromRawValue(m_selection);
    const double symbol = size * 0.11 * 1.15;
    SymbolImage::paintSymbol(painter, action ? action->symbol() : QStringLiteral("macwindow"),
                             maximize ? QColor(Qt::white) : m_primary,
                             QRectF(centre.x() - symbol / 2, centre.y() - symbol / 2, symbol, symbol));
}
