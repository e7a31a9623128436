/*
 * Measures every position from the pointer and panel origin saved at the first changed(); once
 * past the threshold, moved stays set until ended() clears the state.
 */
#include "widgets/WidgetDrag.h"

#include <QLineF>

std::optional<QPointF> WidgetDrag::changed(const QPointF &pointer, const std::function<QPointF()> &panelOrigin)
{
    if (!m_state)
        m_state = State{pointer, panelOrigin(), false};
    if (!m_state->moved && QLineF(m_state->start, pointer).length() <= threshold)
        return std::nullopt;
    m_state->moved = true;
    return m_state->origin + (pointer - m_state->start);
}

bool WidgetDrag::ended()
{
    const bool moved = m_state && m_state->moved;
    m_state.reset();
    return moved;
}
