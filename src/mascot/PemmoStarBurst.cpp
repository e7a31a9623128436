/*
 * Computes every particle directly from the progress, the seed and its index, so no particle state
 * is stored and the same inputs give the same picture. The setters ask for a redraw, which leads
 * to paint and on to the static painter; that one can also be called without an item.
 */
#include "mascot/PemmoStarBurst.h"

#include "design/SymbolImage.h"
#include "design/Theme.h"

#include <QPainter>
#include <QtMath>
#include <cmath>

PemmoStarBurst::PemmoStarBurst(QQuickItem *parent)
    : PemmoEffectItem(parent)
{
    setImplicitSize(260, 260);
}

void PemmoStarBurst::setProgress(double t)
{
    if (t == m_t)
        return;
    m_t = t;
    redraw();
    emit burstChanged();
}

void PemmoStarBurst::setSeed(int seed)
{
    if (seed == m_seed)
        return;
    m_seed = seed;
    redraw();
    emit burstChanged();
}

void PemmoStarBurst::paint(QPainter *painter)
{
    paintBurst(painter, boundingRect().center(), mascotSize(), m_t, m_seed, Theme::palette(Theme::current()).accent);
}

void PemmoStarBurst::paintBurst(QPainter *painter, QPointF centre, double s, double t, int seed, const QColor &accent)
{
    // Invisible before it starts and once it is over.
    if (!(t > 0 && t < 1) || s <= 0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Fading is slow at first: opacity is still 0.75 at t = 0.5.
    painter->setOpacity(1 - t * t);
    for (int i = 0; i < 12; ++i) {
        const QString symbol = i % 3 == 0 ? QStringLiteral("sparkle") : QStringLiteral("star.fill");
        const double font = (i % 2 == 0 ? 0.07 : 0.05) * s;
        const QColor color = i % 2 == 1 ? accent : QColor(0xF4, 0xB9, 0x5A);
        // The double remainder keeps the step within 0 to 4 even for a negative seed, so the reach
        // is 0.5 to 0.8 of the size. Seed -3 with i = 0 gives step 2 and a reach of 0.65.
        const double r = s * (0.5 + 0.075 * (((seed + 7 * i) % 5 + 5) % 5));
        const double a = i / 12.0 * 2 * M_PI + seed;
        // The absolute sine sends each particle upwards at first, while the fall grows with t
        // squared. With r = 0.5 * s and a sine of 1, at t = 0.5 it has risen 0.25 * s, fallen
        // 0.175 * s and sits 0.125 * s above the centre, counting the fixed 0.05 lift.
        const QPointF offset(t * r * std::cos(a), t * t * 0.7 * s - t * r * std::abs(std::sin(a)) - 0.05 * s);
        painter->save();
        painter->translate(centre + offset);
        painter->rotate(220 * t);
        SymbolImage::paintSymbol(painter, symbol, color, QRectF(-font / 2, -font / 2, font, font));
        painter->restore();
    }
    painter->restore();
}

#include "moc_PemmoStarBurst.cpp"
