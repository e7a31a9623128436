/*
 * Builds a KeyCombo from a recorded key press, names keys for display and converts combos to and
 * from JSON. One table of function keys serves two purposes: it supplies their names, and it
 * decides which keys are accepted without a modifier.
 */
#include "foundation/KeyCombo.h"

#include <utility>

namespace {

constexpr std::pair<quint32, const char *> kFunctionKeys[] = {
    {122, "F1"},  {120, "F2"},  {99, "F3"},   {118, "F4"},  {96, "F5"},   {97, "F6"},   {98, "F7"},
    {100, "F8"},  {101, "F9"},  {109, "F10"}, {103, "F11"}, {111, "F12"}, {105, "F13"}, {107, "F14"},
    {113, "F15"}, {106, "F16"}, {64, "F17"},  {79, "F18"},  {80, "F19"},  {90, "F20"},
};

const char *functionKeyName(quint32 keyCode)
{
    for (const auto &[code, name] : kFunctionKeys) {
        if (code == keyCode)
            return name;
    }
    return nullptr;
}

} // namespace

bool KeyCombo::isFunctionKey(quint32 keyCode)
{
    return functionKeyName(keyCode) != nullptr;
}

QString KeyCombo::keyName(quint32 keyCode, const QString &characters)
{
    switch (keyCode) {
    case 36:
        return QStringLiteral("↩");
    case 48:
        return QStringLiteral("⇥");
    case 51:
        return QStringLiteral("⌫");
    case 123:
        return QStringLiteral("←");
    case 124:
        return QStringLiteral("→");
    case 125:
        return QStringLiteral("↓");
    case 126:
        return QStringLiteral("↑");
    case 49:
        return QStringLiteral("Space");
    default:
        break;
    }
    if (const char *name = functionKeyName(keyCode))
        return QString::fromLatin1(name);
    // Reached only by keys without a fixed name; "?" keeps the display from ending in bare
    // modifier glyphs.
    return characters.isEmpty() ? QStringLiteral("?") : characters.toUpper();
}

std::optional<KeyCombo> KeyCombo::fromKeyPress(quint32 keyCode, quint32 heldMods, const QString &characters)
{
    // Shift with a letter is refused, while F5 (code 96) passes with no modifier at all.
    if (!(heldMods & (control | option | command)) && !isFunctionKey(keyCode))
        return std::nullopt;
    KeyCombo combo;
    combo.keyCode = keyCode;
    // The array order fixes the glyph order, and bits outside these four masks are dropped. Held
    // modifiers 0x1900 with key 49 give "⌃⌥⌘Space".
    const std::pair<quint32, const char *> order[] = {{control, "⌃"}, {option, "⌥"}, {shift, "⇧"}, {command, "⌘"}};
    for (const auto &[mask, glyph] : order) {
        if (heldMods & mask) {
            combo.carbonMods |= mask;
            combo.display += QString::fromUtf8(glyph);
        }
    }
    combo.display += keyName(keyCode, characters);
    return combo;
}

QJsonObject KeyCombo::toJson() const
{
    // QJsonValue has no constructor for unsigned numbers, so a plain quint32 would be ambiguous;
    // qint64 holds its full range.
    return {{QStringLiteral("keyCode"), qint64(keyCode)},
            {QStringLiteral("carbonMods"), qint64(carbonMods)},
            {QStringLiteral("display"), display}};
}

std::optional<KeyCombo> KeyCombo::fromJson(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const QJsonValue code = object.value(QStringLiteral("keyCode"));
    const QJsonValue mods = object.value(QStringLiteral("carbonMods"));
    const QJsonValue display = object.value(QStringLiteral("display"));
    // JSON numbers arrive as doubles. The range is tested before the cast, because casting a
    // double that does not fit is undefined; the last test refuses fractions, as 36.5 becomes 36.
    const auto isCount = [](const QJsonValue &v) {
        return v.isDouble() && v.toDouble() >= 0 && v.toDouble() <= 0xffffffffu && v.toDouble() == qint64(v.toDouble());
    };
    if (!value.isObject() || !isCount(code) || !isCount(mods) || !display.isString())
        return std::nullopt;
    // The display text is taken as stored, not rebuilt from the code and modifiers.
    return KeyCombo{quint32(code.toInteger()), quint32(mods.toInteger()), display.toString()};
}
