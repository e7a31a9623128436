/*
 * Holds the fixed facts about each quick tool in one compile-time table and answers lookups from
 * it. The enum value is the row index, so a lookup is a plain array access without a range check,
 * and a static assertion ties the order of the rows to the enum. Names for storage come from the
 * enum's meta-object instead of the table, and texts are picked per call, so a change of language
 * shows at the next call.
 */
#include "tools/QuickTool.h"

#include "foundation/EnumKeys.h"
#include "foundation/Lang.h"

#include <array>

namespace QuickTool {

namespace {

// `tool` repeats the row's own index; it is there for rowsInOrder() to check. The Chinese texts
// are UTF-8 and the symbol is plain ASCII, which is why they are decoded differently below.
struct Row
{
    Tool tool;
    bool toggle;
    const char *symbol;
    const char *titleEn;
    const char *titleZh;
    const char *detailEn;
    const char *detailZh;
};

// A new tool needs its row at the position its enum value has. Too many rows do not compile, and a
// missing last row is zero-filled.
constexpr std::array<Row, count> rows = {{
    {cleanKeyboard, false, "keyboard", "Clean Keyboard", "清洁键盘", "Disable keys while wiping",
     "暂时禁用键盘，放心擦拭"},
    {cleanScreen, false, "sparkles.tv", "Clean Screen", "清洁屏幕", "Black screen to spot dust", "全屏纯黑，看清灰尘"},
    {keepAwake, true, "cup.and.saucer.fill", "Keep Awake", "保持亮屏", "Prevent sleep", "防止自动睡眠熄屏"},
    {darkMode, true, "circle.lefthalf.filled", "Dark Mode", "深色模式", "Toggle appearance", "切换深色 / 浅色"},
    {dockHide, true, "dock.rectangle", "Hide Dock", "隐藏程序坞", "Auto-hide the Dock", "Dock 自动隐藏"},
    {menuBarHide, true, "menubar.rectangle", "Hide Menu Bar", "隐藏菜单栏", "Auto-hide the menu bar", "菜单栏自动隐藏"},
    {desktopIcons, true, "macwindow.on.rectangle", "Hide Desktop Icons", "隐藏桌面图标", "Clean desktop for demos",
     "演示截图更干净"},
    {hiddenFiles, true, "eye", "Show Hidden Files", "显示隐藏文件", "Show dotfiles in Finder", "访达显示 . 开头文件"},
    {emptyTrash, false, "trash", "Empty Trash", "清倒废纸篓", "Permanently delete Trash", "永久删除废纸篓内容"},
    {lockScreen, false, "lock.fill", "Lock Screen", "锁屏", "Lock immediately", "立即锁定屏幕"},
    {screenSaver, false, "moon.stars.fill", "Screen Saver", "进入屏保", "Start screen saver", "立即启动屏保"},
    {nightShift, true, "sun.haze.fill", "Night Shift", "夜览", "Warmer colors at night", "屏幕偏暖，晚上不刺眼"},
    {trueTone, true, "sun.max.circle", "True Tone", "原彩显示", "Adapt to ambient light", "随环境光调整色温"},
    {naturalScroll, true, "arrow.up.and.down.circle", "Natural Scrolling", "自然滚动", "Trackpad & mouse direction",
     "触控板和鼠标的滚动方向"},
    {pathBar, true, "folder.badge.gearshape", "Show Path Bar", "显示路径栏", "Show location in Finder",
     "访达窗口底部显示所在位置"},
    {fileExtensions, true, "doc.text", "Show Extensions", "显示扩展名", "Show .pdf, .zip in names",
     "文件名后显示 .pdf、.zip"},
}};

// Swapping the rows of cleanScreen and keepAwake would put 2 at index 1 and stop the build. A
// zero-filled row fails too, as its tool is 0 at a higher index.
constexpr bool rowsInOrder()
{
    for (int i = 0; i < count; ++i) {
        if (rows[i].tool != i)
            return false;
    }
    return true;
}
static_assert(rowsInOrder(), "rows are indexed by Tool");

} // namespace

const QList<Tool> &allCases()
{
    // Built once at the first call; callers share this list by reference.
    static const QList<Tool> all = [] {
        QList<Tool> list;
        for (int i = 0; i < count; ++i)
            list << Tool(i);
        return list;
    }();
    return all;
}

QString rawValue(Tool tool)
{
    // The enumerator's name is the raw value, so renaming an enumerator changes the text that
    // fromRawValue() accepts.
    return EnumKeys::name(tool);
}

std::optional<Tool> fromRawValue(QStringView raw)
{
    return EnumKeys::fromName<Tool>(raw);
}

bool isToggle(Tool tool)
{
    return rows[tool].toggle;
}

QString title(Tool tool)
{
    return Lang::pick(rows[tool].titleZh, rows[tool].titleEn);
}

QString titleZh(Tool tool)
{
    return QString::fromUtf8(rows[tool].titleZh);
}

QString titleEn(Tool tool)
{
    return QString::fromUtf8(rows[tool].titleEn);
}

QString detail(Tool tool)
{
    return Lang::pick(rows[tool].detailZh, rows[tool].detailEn);
}

QString symbol(Tool tool)
{
    return QString::fromLatin1(rows[tool].symbol);
}

bool isDestructive(Tool tool)
{
    return tool == emptyTrash;
}

QString settingsAddress(Tool tool)
{
    // Only tools listed here have a pane; a new tool gets an empty address through the default.
    switch (tool) {
    case nightShift:
    case trueTone:
        return QStringLiteral("x-apple.systempreferences:com.apple.Displays-Settings.extension");
    case naturalScroll:
        return QStringLiteral("x-apple.systempreferences:com.apple.Trackpad-Settings.extension");
    default:
        return QString();
    }
}

} // namespace QuickTool

#include "moc_QuickTool.cpp"
