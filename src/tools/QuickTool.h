#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <optional>

// The sixteen one-click system switches and actions. A tool's raw value is
// its case name; the list of all cases runs in declaration order.
namespace QuickTool {
Q_NAMESPACE

enum Tool {
    cleanKeyboard,
    cleanScreen,
    keepAwake,
    darkMode,
    dockHide,
    menuBarHide,
    desktopIcons,
    hiddenFiles,
    emptyTrash,
    lockScreen,
    screenSaver,
    nightShift,
    trueTone,
    naturalScroll,
    pathBar,
    fileExtensions,
};
Q_ENUM_NS(Tool)
constexpr int count = fileExtensions + 1;

const QList<Tool> &allCases();
QString rawValue(Tool tool);
// The tool named exactly `raw`; none for any other text.
std::optional<Tool> fromRawValue(QStringView raw);

// A switch with an on and off state; the others act once.
bool isToggle(Tool tool);
// Texts in the current language.
QString title(Tool tool);
// The title in each language.
QString titleZh(Tool tool);
QString titleEn(Tool tool);
QString detail(Tool tool);
// Symbol name of the tool's icon.
QString symbol(Tool tool);
// Whether the tool's accent is red (it removes something for good) rather
// than the theme's accent.
bool isDestructive(Tool tool);
// The pane of the system's settings where the user changes the switch by
// hand, for the switches a display or input device may lack; empty for the
// others.
QString settingsAddress(Tool tool);

} // namespace QuickTool
