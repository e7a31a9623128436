#pragma once

#include <QList>
#include <QString>
#include <optional>

// The key held down to snap windows. Its identity is its raw value, the case
// name, stored under "windowSnapTrigger".
class SnapTrigger
{
public:
    enum Id { fn, rightOption, rightCommand };

    constexpr SnapTrigger(Id id = fn)
        : m_id(id)
    {
    }

    // The trigger named exactly by `raw`; none for any other text.
    static std::optional<SnapTrigger> fromRawValue(const QString &raw);
    static QList<SnapTrigger> allCases();

    Id value() const { return m_id; }
    QString rawValue() const;
    // "fn 🌐", "Right Option", "Right Command" in the current language.
    QString title() const;

    // The key as a Mac key event names it: the code of its flags-changed
    // events (63, 61, 54), the modifier flag set while it is down, and the
    // other modifiers that must all be up for a gesture to start.
    quint32 keyCode() const;
    quint32 flag() const;
    quint32 otherModifiers() const;

    friend constexpr bool operator==(SnapTrigger a, SnapTrigger b) { return a.m_id == b.m_id; }

private:
    Id m_id;
};
