/*
 * Draws mirrored stacks of small pages left and right of the mascot. A changed level asks for a
 * redraw, and paint passes the item's centre, the mascot size and the theme's colours to a static
 * painter that keeps no state of its own, so it can draw onto any painter.
 */
#include "mascot/PemmoCrowd.h"

#include "design/Theme.h"
#include "mascot/PemmoPaints.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

PemmoCrowd::PemmoCrowd(QQuickItem *parent)
    : PemmoEffectItem(parent)
{
}

void PemmoCrowd::setLevel(int level)
{
    if (level == m_level)
        return;
    m_level = level;
    redraw();
    emit levelChanged();
}

void PemmoCrowd::paint(QPainter *painter)
{
    const Palette palette = Theme::palette(Theme::current());
    paintPages(painter, boundingRect().center(), mascotSize(), m_level, palette.surface, palette.accent);
}

void PemmoCrowd::paintPages(QPainter *painter, QPointF centre, double s, int n, const QColor &surface,
                            const QColor &accent)
{
    if (n <= 0 || s <= 0)
        return;
    // All measures scale with the mascot: at s = 100 a page is 10 wide and 12 high.
    const double w = 0.1 * s;
    const double h = 0.12 * s;
    const QRectF page(-w / 2, -h / 2, w, h);
    QPainterPath shape;
    shape.addRoundedRect(page, 0.16 * w, 0.16 * w);
    // The floor of 1 keeps the text lines visible on small mascots: at s = 100, 0.05 * 12 gives
    // 0.6 and becomes 1.
    const double lineHeight = std::max(0.05 * h, 1.0);
    const double gap = 0.1 * h;
    const double columnTop = -(3 * lineHeight + 2 * gap) / 2;
    // Centres the widest line (0.62 w); the shorter third line starts at the same left edge.
    const double columnLeft = -0.62 * w / 2;
    QColor lines = accent;
    lines.setAlphaF(0.35f);
    QColor edge = accent;
    edge.setAlphaF(0.4f);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    for (int side : {-1, 1}) {
        for (int i = 0; i < n; ++i) {
            // For s = 100 and n = 2 the lower page sits 28 to the side and 13.5 below the centre,
            // the next 29.5 to the side and 2.5 below. The step up of 11 is less than the page
            // height of 12, so later pages overlap earlier ones. With n = 1 the page stands at 30,
            // further out.
            const QPointF at = centre + QPointF(s * side * (0.3 - 0.02 * (n - 1) + 0.015 * i), s * (0.135 - 0.11 * i));
            const double tilt = side * (i == 0 ? 6.0 : -9.0);
            PemmoPaints::shadowLayer(
                painter, 1.0, QColor(0, 0, 0, 20),
                [&](QPainter *p) {
                    p->translate(at);
                    p->rotate(tilt);
                    p->setPen(Qt::NoPen);
                    p->setBrush(surface);
                    p->drawPath(shape);
                    p->setBrush(lines);
                    const double widths[] = {0.62 * w, 0.62 * w, 0.4 * w};
                    for (int line = 0; line < 3; ++line) {
                        const QRectF capsule(columnLeft, columnTop + line * (lineHeight + gap), widths[line],
                                             lineHeight);
                        p->drawRoundedRect(capsule, lineHeight / 2, lineHeight / 2);
                    }
                    // The outline comes last so that the fill and the text lines do not cover it.
                    p->setPen(QPen(edge, std::max(0.008 * s, 1.0)));
                    p->setBrush(Qt::NoBrush);
                    p->drawPath(shape);
                },
                2.0, QPointF(0, 1));
        }
    }
    painter->restore();
}

#include "moc_PemmoCrowd.cpp"
