#include "foundation/NotchAction.h"

#include <array>

namespace NotchAction {

namespace {

constexpr std::array<const char *, screenSaver + 1> rawValues{
    "clean",     "release",  "shelf",      "checkup",       "capture",      "pomodoro",
    "keepAwake", "darkMode", "lockScreen", "cleanKeyboard", "desktopIcons", "screenSaver",
};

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

} // namespace NotchAction
