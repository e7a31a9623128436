#pragma once

#include <QList>
#include <QString>
#include <QStringList>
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

// The user defaults key of the chosen list, and how many it holds at most.
inline constexpr const char *listKey = "notchActions";
inline constexpr int limit = 4;

// The quick tool an action stands for (its raw value); none for the first six.
std::optional<QString> quickTool(Action action);
// Texts in the current language. The quick-tool cases take their quick
// tool's command ("t.<tool>"), and its raw value while no such command exists.
QString title(Action action);
QString symbol(Action action);

// The list "notchActions" names: clean, release, shelf while the key is
// absent; otherwise its comma-separated raw values in order (empty pieces and
// unknown names skipped, repeats kept), at most `limit`.
QList<Action> parseList();
QList<Action> parseList(const std::optional<QString> &stored);
// Stores the first `limit` actions of `actions`, joined by ",".
void saveList(const QList<Action> &actions);

} // namespace NotchAction
