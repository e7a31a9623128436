#pragma once

#include <QPointF>
#include <functional>
#include <optional>

// One drag of a widget by hand, in points with y growing upward. The panel
// follows the pointer only once it has travelled more than 3 points from
// where the press began; a press that never got that far is a click.
class WidgetDrag
{
public:
    static constexpr double threshold = 3;

    // The pointer is at `pointer`; `panelOrigin` tells where the panel stands
    // when the drag begins. Gives the panel's new origin, or none while the
    // pointer has not yet gone past the threshold.
    std::optional<QPointF> changed(const QPointF &pointer, const std::function<QPointF()> &panelOrigin);
    // The button went up: true when the panel was moved, false for a click.
    bool ended();
    bool active() const { return m_state.has_value(); }

private:
    struct State
    {
        QPointF start;
        QPointF origin;
        bool moved = false;
    };
    std::optional<State> m_state;
};
