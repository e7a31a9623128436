#pragma once

#include <QRectF>
#include <QString>
#include <optional>

// Where a snapped window goes: a half, a quarter or the whole visible frame.
// Raw values 0 to 7 run counter-clockwise from the right in 45° steps, 8 is
// maximize; 9 or more is no action.
class SnapAction
{
public:
    enum Id { right, topRight, top, topLeft, left, bottomLeft, bottom, bottomRight, maximize };

    constexpr SnapAction(Id id)
        : m_id(id)
    {
    }

    static std::optional<SnapAction> fromRawValue(int raw);
    // The direction of the pointer's offset (dx right, dy up): none within
    // `radius` of the centre (a distance of exactly `radius` is a
    // direction), else the 45° sector around the offset's angle.
    static std::optional<SnapAction> fromOffset(double dx, double dy, double radius);

    Id value() const { return m_id; }
    int rawValue() const { return int(m_id); }
    // The target inside `visible`, both with the origin at the bottom left
    // and y growing upwards.
    QRectF frame(const QRectF &visible) const;
    // The symbol name of the action.
    QString symbol() const;

    friend constexpr bool operator==(SnapAction a, SnapAction b) { return a.m_id == b.m_id; }

private:
    Id m_id;
};
