/*
 * Decides when the sidebar column has to be given a new width. apply() compares the current width
 * with the limits of the present form and returns a move only if the width is outside them or the
 * form differs from the one last applied. applyTo() wraps it for callers that need a plain number,
 * with -1 for no move.
 */
#include "app/SidebarWidthSync.h"

#include "app/SidebarLayout.h"

SidebarWidthSync::SidebarWidthSync(QObject *parent)
    : QObject(parent)
{
}

void SidebarWidthSync::setCompact(bool value)
{
    if (m_compact == value)
        return;
    m_compact = value;
    emit compactChanged();
    // The limits depend on the form as well as on the text scale.
    emit limitsChanged();
}

void SidebarWidthSync::setAnimated(bool value)
{
    if (m_animated == value)
        return;
    m_animated = value;
    emit animatedChanged();
}

void SidebarWidthSync::setTextScale(double value)
{
    if (qFuzzyCompare(m_textScale, value))
        return;
    m_textScale = value;
    emit limitsChanged();
}

double SidebarWidthSync::minimum() const
{
    return SidebarLayout::columnWidth(m_compact, m_textScale).minimum;
}

double SidebarWidthSync::maximum() const
{
    return SidebarLayout::columnWidth(m_compact, m_textScale).maximum;
}

double SidebarWidthSync::defaultWidth() const
{
    return SidebarLayout::columnWidth(m_compact, m_textScale).ideal;
}

std::optional<SidebarWidthSync::Move> SidebarWidthSync::apply(double currentWidth)
{
    const double low = minimum();
    const double high = maximum();
    // Half a point of tolerance avoids moves for rounding: at scale 1, 211.6 is left alone
    // although the minimum is 212.
    if (currentWidth >= low - 0.5 && currentWidth <= high + 0.5 && m_last == m_compact)
        return std::nullopt;
    m_last = m_compact;
    const bool fits = !m_compact && currentWidth >= low && currentWidth <= high;
    // Leaving the icon-only form at 78 gives the default width, 228 at scale 1, while a width of
    // 240 already fits and is kept.
    const double target = m_compact ? low : (fits ? currentWidth : defaultWidth());
    const Move move{target, m_animated && m_ready};
    // Set only after the move has read it, so the move that first sets it is not yet affected.
    m_ready = true;
    return move;
}

double SidebarWidthSync::applyTo(double currentWidth)
{
    const std::optional<Move> move = apply(currentWidth);
    m_lastMoveAnimated = move && move->animated;
    return move ? move->target : -1;
}

#include "moc_SidebarWidthSync.cpp"
