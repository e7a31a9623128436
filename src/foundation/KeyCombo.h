#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// A key with its modifiers, as hot keys store and register it: the macOS
// virtual key code, the Carbon modifier mask (command 0x100, shift 0x200,
// option 0x800, control 0x1000) and what the user sees ("⌃⌥⌘Space").
struct KeyCombo
{
    quint32 keyCode = 0;
    quint32 carbonMods = 0;
    QString display;

    static constexpr quint32 command = 0x100;
    static constexpr quint32 shift = 0x200;
    static constexpr quint32 option = 0x800;
    static constexpr quint32 control = 0x1000;

    // A key press while recording: acceptable with control, option or
    // command held, or for a function key alone; none otherwise (shift alone
    // does not count). `characters` is what the key types without modifiers.
    static std::optional<KeyCombo> fromKeyPress(quint32 keyCode, quint32 heldMods, const QString &characters);
    // "F5", "Space", "↩", …; other keys their typed characters upper-cased.
    static QString keyName(quint32 keyCode, const QString &characters);
    static bool isFunctionKey(quint32 keyCode);

    // {"keyCode", "carbonMods", "display"}; none when a field is missing or of another type.
    QJsonObject toJson() const;
    static std::optional<KeyCombo> fromJson(const QJsonValue &value);

    friend bool operator==(const KeyCombo &, const KeyCombo &) = default;
};
