#pragma once

#include <QPainterPath>
#include <QRectF>

// The broom's head: a trapezoid widening from 0.2 of the width inside the
// top edge to the full bottom edge, with four bristle lines down to the
// bottom edge at 0.2, 0.4, 0.6 and 0.8 of the width.
class PemmoBroomHead
{
public:
    static QPainterPath outline(const QRectF &rect);
    static QPainterPath bristles(const QRectF &rect);
};
