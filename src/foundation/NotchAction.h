#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// The twelve one-tap actions the notch panel and the desktop widgets' buttons
// run. A case's raw value is its name; allCases() runs in declaration order.
namespace NotchAction {

enum Action {
    clean,
    release,
    shelf,
    checkup,
    capture,
    pomodoro,
    keepAwake,
    darkMode,
    lockScreen,
    cleanKeyboard,
    desktopIcons,
    screenSaver,
};

const QList<Action> &allCases();
QString rawValue(Action action);
// The action named exactly `raw` (case-sensitive, untrimmed); none otherwise.
std::optional<Action> fromRawValue(QStringView raw);

} // namespace NotchAction
