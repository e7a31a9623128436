/*
 * Maps each action to its stored name, its texts and its symbol, and reads and writes the user's
 * chosen list. The enum's order ties it together: it indexes both tables, and the position of
 * `pomodoro` splits actions with texts of their own from quick tools, whose texts come from the
 * command registry. A stored list passes through fromRawValue() piece by piece, and saveList()
 * writes the same names back.
 */
#include "foundation/NotchAction.h"

#include "foundation/CommandRegistry.h"
#include "foundation/Defaults.h"
#include "foundation/Lang.h"

#include <array>

namespace NotchAction {

namespace {

// Indexed by the enum's value, so the order must match Action. A surplus name fails to compile,
// but a missing one leaves a null pointer in the last slot.
constexpr std::array<const char *, screenSaver + 1> rawValues{
    "clean",     "release",  "shelf",      "checkup",       "capture",      "pomodoro",
    "keepAwake", "darkMode", "lockScreen", "cleanKeyboard", "desktopIcons", "screenSaver",
};

struct Texts
{
    const char *zh;
    const char *en;
    const char *symbol;
};

// The first six cases; the others are quick tools.
constexpr std::array<Texts, pomodoro + 1> ownTexts{{
    {"清理缓存", "Clean", "sparkles"},
    {"高占用应用", "Busy Apps", "cpu"},
    {"文件架", "Files", "tray"},
    {"一键体检", "Check-up", "stethoscope"},
    {"截图", "Capture", "viewfinder"},
    {"番茄钟", "Pomodoro", "timer"},
}};

const Command *toolCommand(Action action)
{
    // keepAwake, for example, looks up the command "t.keepAwake"; the first six actions give
    // nullptr without a lookup.
    const std::optional<QString> tool = quickTool(action);
    return tool ? CommandRegistry::shared().find(QStringLiteral("t.") + *tool) : nullptr;
}

} // namespace

const QList<Action> &allCases()
{
    static const QList<Action> all = [] {
        QList<Action> list;
        for (int i = 0; i < int(rawValues.size()); ++i)
            list.append(Action(i));
        return list;
    }();
    return all;
}

QString rawValue(Action action)
{
    return QString::fromLatin1(rawValues.at(std::size_t(action)));
}

std::optional<Action> fromRawValue(QStringView raw)
{
    for (Action action : allCases()) {
        if (raw == QLatin1String(rawValues.at(std::size_t(action))))
            return action;
    }
    return std::nullopt;
}

std::optional<QString> quickTool(Action action)
{
    // Depends on declaration order: an action declared after pomodoro counts as a quick tool, one
    // declared before it needs a row in ownTexts.
    if (action <= pomodoro)
        return std::nullopt;
    return rawValue(action);
}

QString title(Action action)
{
    if (action <= pomodoro) {
        const Texts &texts = ownTexts.at(std::size_t(action));
        return Lang::pick(QString::fromUtf8(texts.zh), QString::fromUtf8(texts.en));
    }
    const Command *command = toolCommand(action);
    return command ? command->title() : rawValue(action);
}

QString symbol(Action action)
{
    if (action <= pomodoro)
        return QString::fromLatin1(ownTexts.at(std::size_t(action)).symbol);
    const Command *command = toolCommand(action);
    return command ? command->symbol : QString();
}

QList<Action> parseList()
{
    return parseList(Defaults::shared().stringValue(QString::fromLatin1(listKey)));
}

QList<Action> parseList(const std::optional<QString> &stored)
{
    // Only an absent value gives the defaults; a stored one without a single known name gives an
    // empty list.
    if (!stored)
        return {clean, release, shelf};
    QList<Action> list;
    for (const QString &piece : stored->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Only recognised names count towards the limit: "clean,,foo,shelf" gives clean and shelf,
        // with room for two more.
        if (const std::optional<Action> action = fromRawValue(piece))
            list.append(*action);
        if (list.size() == limit)
            break;
    }
    return list;
}

void saveList(const QList<Action> &actions)
{
    QStringList raw;
    for (Action action : actions.mid(0, limit))
        raw.append(rawValue(action));
    Defaults::shared().setValue(QString::fromLatin1(listKey), raw.join(QLatin1Char(',')));
}

} // namespace NotchAction
