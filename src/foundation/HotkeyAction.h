#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <optional>

// The nine application actions a system-wide shortcut can run. The position
// of a case (0 to 8) is also the hot-key identifier of its binding; the raw
// value (the case name) is what "hotkeys" and "hotkeysCleared" store.
class HotkeyAction
{
    Q_GADGET
public:
    enum Value : quint8 {
        openVesk,
        palette,
        clipboard,
        quickClean,
        release,
        notch,
        cleanKeyboard,
        lockScreen,
        captureRegion,
    };
    Q_ENUM(Value)
    static constexpr int count = 9;

    constexpr HotkeyAction(Value value = openVesk)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }
    constexpr int position() const { return int(m_value); }

    QString rawValue() const;
    static std::optional<HotkeyAction> fromRawValue(const QString &raw);
    // Shown by the settings page.
    QString title() const;
    static const std::array<HotkeyAction, count> &allCases();

private:
    Value m_value;
};
