/*
 * Paints the snap wheel and fades the accent from the old selection to the new one. setSelection()
 * records both selections and restarts one animation; each of its ticks asks for a repaint, and
 * paint() asks share() how much accent a part gets at that moment. Nothing is cached between
 * paints, so colours and size take effect with the next one.
 */
#include "tools/SnapWheelShape.h"

#include "design/MotionPolicy.h"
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

// `from` turned `share` of the way into `to`.
QColor blend(const QColor &from, const QColor &to, double share)
{
    const auto mix = [share](double a, double b) { return a + (b - a) * share; };
    return QColor::fromRgbF(float(mix(from.redF(), to.redF())), float(mix(from.greenF(), to.greenF())),
                            float(mix(from.blueF(), to.blueF())), float(mix(from.alphaF(), to.alphaF())));
}

} // namespace

SnapWheelShape::SnapWheelShape(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &SnapWheelShape::colorsChanged, this, [this] { update(); });
    m_change.setStartValue(0.0);
    m_change.setEndValue(1.0);
    m_change.setDuration(kChangeMs);
    m_change.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_change, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void SnapWheelShape::setSelection(int selection)
{
    if (selection == m_selection)
        return;
    m_previous = std::exchange(m_selection, selection);
    // start() does nothing on a running animation, so it is stopped first; a quick second change
    // then fades from 0 again. The part selected before the previous one loses its accent at once.
    m_change.stop();
    if (!MotionPolicy::isReduced())
        m_change.start();
    emit selectionChanged();
    // With reduced motion no animation tick follows, so this call is what repaints the wheel.
    update();
}

double SnapWheelShape::share(int index) const
{
    // An animation that is not running counts as complete, which gives the immediate change under
    // reduced motion. Going from 2 to 3 at progress 0.25, sector 3 shows 0.25 of the accent and
    // sector 2 still 0.75. A selection of -1 matches no part.
    const double progress = m_change.state() == QAbstractAnimation::Running ? m_change.currentValue().toDouble() : 1;
    if (index == m_selection)
        return progress;
    if (index == m_previous)
        return 1 - progress;
    return 0;
}

void SnapWheelShape::paint(QPainter *painter)
{
    const double size = std::min(width(), height());
    const QPointF centre(width() / 2, height() / 2);
    painter->setRenderHint(QPainter::Antialiasing);

    // The disc.
    painter->setPen(QPen(m_rim, 1));
    painter->setBrush(m_ground);
    // Half a pixel less radius keeps the one-pixel rim inside the item.
    painter->drawEllipse(centre, size / 2 - 0.5, size / 2 - 0.5);

    // Eight sectors of 42°, 3° apart from their neighbours, each outlined by
    // 13 points along the outer arc and 13 back along the inner one.
    const double inner = size * 0.2 + 4, outer = size * 0.5 - 10;
    const auto at = [&centre](double radius, double degrees) {
        const double radians = degrees * std::numbers::pi / 180;
        // The sine is subtracted because the painter's y grows downwards; positive angles
        // therefore turn upwards.
        return QPointF(centre.x() + radius * std::cos(radians), centre.y() - radius * std::sin(radians));
    };
    painter->setPen(Qt::NoPen);
    for (int index = 0; index < 8; ++index) {
        // Centres each sector on a multiple of 45°: sector 1 spans 24° to 66°.
        const double start = index * 45.0 - 21;
        QPolygonF outline;
        for (int step = 0; step <= 12; ++step)
            outline << at(outer, start + step * 3.5);
        for (int step = 12; step >= 0; --step)
            outline << at(inner, start + step * 3.5);
        painter->setBrush(blend(faded(m_primary, 0.07), m_accent, share(index)));
        painter->drawPolygon(outline);
    }

    // The centre and its symbol.
    const bool maximize = m_selection == int(SnapAction::maximize);
    // For size 190 the circle's radius is 36 and the sectors run from 42 to 85, which leaves a
    // ring of 6 between them.
    const double centreRadius = (size * 0.4 - 4) / 2;
    painter->setBrush(blend(faded(m_primary, 0.07), m_accent, share(int(SnapAction::maximize))));
    painter->drawEllipse(centre, centreRadius, centreRadius);
    const std::optional<SnapAction> action = SnapAction::fromRawValue(m_selection);
    const double symbol = size * 0.11 * 1.15;
    SymbolImage::paintSymbol(painter, action ? action->symbol() : QStringLiteral("macwindow"),
                             maximize ? QColor(Qt::white) : m_primary,
                             QRectF(centre.x() - symbol / 2, centre.y() - symbol / 2, symbol, symbol));
}

#include "moc_SnapWheelShape.cpp"
