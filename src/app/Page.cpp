/*
 * Describes each page through a constant table indexed by Page::Id, from which titles, symbol,
 * accent and parent section are read directly. The order of children and the simple-mode selection
 * live in separate lists. A new page needs an enum value, a row at the same position and, if it
 * has a section, an entry in that section's list; the compile-time check covers the rows only. Ids
 * in text form are resolved by enum name, with a table of older ids consulted first where those
 * may still turn up.
 */
#include "app/Page.h"

#include "app/AppSettings.h"
#include "foundation/CoreSettings.h"
#include "foundation/EnumKeys.h"
#include "foundation/Lang.h"
#include "security/ChangeGuard.h"

#include <array>

namespace {

// The parent is stored as a plain int so that it can hold either a Page::Id or -1. The texts are
// string literals, so a row owns nothing.
struct Row
{
    Page::Id page;
    const char *en;
    const char *zh;
    const char *symbol;
    const char *accent;
    int section; // -1: top level or a section itself
};

constexpr int top = -1;

// One row per page, in declaration order.
constexpr std::array<Row, Page::count> rows = {{
    {Page::dashboard, "Overview", "总览", "house", "accent", top},
    {Page::assistant, "Ask Pemmo", "问Pemmo", "bubble.left.and.text.bubble.right", "accent", top},
    {Page::journal, "What Pemmo Did", "Pemmo做过的事", "clock.arrow.circlepath", "care", top},
    {Page::clean, "Clean Files", "清理文件", "sparkles", "clean", top},
    {Page::apps, "Apps", "应用管理", "square.grid.2x2", "apps", top},
    {Page::space, "Storage", "储存空间", "chart.pie", "space", top},
    {Page::system, "Toolbox", "工具箱", "shippingbox", "care", top},
    {Page::settings, "Settings", "设置", "gearshape", "accent", top},
    {Page::junk, "Caches & Temporary Files", "缓存与临时文件", "sparkles", "clean", Page::clean},
    {Page::chatFiles, "Chat Files", "聊天文件", "bubble.left.and.bubble.right", "clean", Page::clean},
    {Page::photos, "Photos & Screenshots", "照片与截图", "photo.stack", "clean", Page::clean},
    {Page::privacy, "Privacy", "隐私", "hand.raised", "clean", Page::clean},
    {Page::uninstaller, "Uninstall", "卸载", "trash", "apps", Page::apps},
    {Page::slimmer, "Caches by App", "按应用看缓存", "scissors", "clean", Page::clean},
    {Page::updates, "Updates", "更新", "arrow.down.circle", "apps", Page::apps},
    {Page::extensions, "Extensions", "浏览器扩展", "puzzlepiece.extension", "apps", Page::apps},
    {Page::loginItems, "Launch Items", "启动项", "power", "apps", Page::apps},
    {Page::plugins, "Plug-ins", "扩展插件", "puzzlepiece", "apps", Page::apps},
    {Page::packages, "Installer Leftovers", "安装包残留", "shippingbox.and.arrow.backward", "apps", Page::apps},
    {Page::diskMap, "Space Map", "空间地图", "chart.pie", "space", Page::space},
    {Page::spaceGrowth, "Space Growth", "空间增长", "chart.line.uptrend.xyaxis", "space", Page::space},
    {Page::systemData, "System Data", "系统数据", "internaldrive", "space", Page::space},
    {Page::largeFiles, "Large & Duplicates", "大文件与重复", "archivebox", "space", Page::space},
    {Page::similarPhotos, "Similar Photos", "相似照片", "photo.on.rectangle", "space", Page::space},
    {Page::diagnose, "Troubleshooter", "问题向导", "stethoscope", "care", Page::system},
    {Page::weeklyReport, "Weekly Report", "每周报告", "doc.richtext", "care", Page::system},
    {Page::batteryCare, "Battery Care", "充电养护", "battery.75percent", "care", Page::system},
    {Page::desktopVesk, "Desktop Vesk", "桌面收纳", "menubar.dock.rectangle", "care", Page::system},
    {Page::photoPrivacy, "Photo Privacy", "照片去隐私", "location.slash", "care", Page::system},
    {Page::machine, "About This Mac", "本机信息", "laptopcomputer", "care", Page::system},
    {Page::monitor, "Mac Status", "本机状态", "waveform.path.ecg", "care", Page::system},
    {Page::diskHealth, "Disk Health", "硬盘健康", "internaldrive", "care", Page::system},
    {Page::security, "Security Check", "安全检查", "checkmark.shield", "care", Page::system},
    {Page::maintenance, "Maintenance", "系统维护", "wrench.and.screwdriver", "care", Page::system},
    {Page::quickTools, "Quick Tools", "快捷工具", "switch.2", "care", Page::system},
    {Page::openFixer, "Won't Open Fixer", "打不开修复", "bandage", "care", Page::system},
    {Page::screenshots, "Capture & Pin", "截图与贴图", "viewfinder", "care", Page::system},
    {Page::workbench, "File Workbench", "文件工作台", "doc.badge.gearshape", "care", Page::system},
    {Page::clipboard, "Clipboard", "剪贴板", "doc.on.clipboard", "care", Page::system},
    {Page::windowSnap, "Window Snap", "窗口分屏", "rectangle.split.2x1", "care", Page::system},
    {Page::lidDepth, "Lid Depth", "合盖景深", "laptopcomputer", "care", Page::system},
    {Page::headGuard, "Head-Turn Privacy", "转头防窥", "airpodspro", "care", Page::system},
    {Page::menuBarIcons, "Menu Bar Icons", "菜单栏图标", "menubar.rectangle", "care", Page::system},
    {Page::finderMenu, "Finder Menu", "右键菜单", "contextualmenu.and.cursorarrow", "care", Page::system},
}};

// Evaluated at compile time. A swapped row fails, and so does a forgotten one: the array would end
// in a zero-filled row whose page is 0 instead of its own index.
constexpr bool rowsInDeclarationOrder()
{
    for (int i = 0; i < Page::count; ++i) {
        if (rows[i].page != i)
            return false;
    }
    return true;
}
static_assert(rowsInDeclarationOrder(), "rows are indexed by Page::Id");

// Pairs a retired id with the page that now stands for it. Several ids may share a page, as
// `aiSpace` and `phoneBackups` both lead to `junk`.
struct Legacy
{
    const char *id;
    Page::Id page;
};

// Identifiers of earlier builds, compared in this order.
constexpr std::array<Legacy, 10> legacy = {{
    {"duplicates", Page::largeFiles},
    {"aiSpace", Page::junk},
    {"phoneBackups", Page::junk},
    {"organizer", Page::desktopVesk},
    {"changeGuard", Page::security},
    {"efficiency", Page::system},
    {"shortcuts", Page::system},
    {"launcher", Page::system},
    {"scenes", Page::system},
    {"handoff", Page::system},
}};

// Section children in display order; this is a fixed table, not derived from
// the declaration order.
const QList<Page> cleanChildren = {Page::junk, Page::slimmer, Page::chatFiles, Page::photos, Page::privacy};
// Each entry must also name this section in its row: section() reads the table while children()
// reads the list, and Navigation::setTab accepts a child by section().
const QList<Page> appsChildren = {Page::uninstaller, Page::updates, Page::extensions,
                                  Page::loginItems,  Page::plugins, Page::packages};
const QList<Page> spaceChildren = {Page::diskMap, Page::spaceGrowth, Page::systemData, Page::largeFiles,
                                   Page::similarPhotos};
// Like the other lists it is built during program start, so static initialisers in other source
// files cannot count on it being filled.
const QList<Page> systemChildren = {
    Page::diagnose,     Page::openFixer,    Page::monitor,    Page::machine,     Page::diskHealth,
    Page::security,     Page::maintenance,  Page::quickTools, Page::batteryCare, Page::desktopVesk,
    Page::photoPrivacy, Page::weeklyReport, Page::workbench,  Page::screenshots, Page::clipboard,
    Page::windowSnap,   Page::menuBarIcons, Page::finderMenu, Page::headGuard,   Page::lidDepth,
};

// The children simple mode keeps (the system section keeps all of them).
const QList<Page> cleanSimple = {Page::junk, Page::chatFiles, Page::photos};
// Used only as a membership test; the display order still comes from the full list.
const QList<Page> appsSimple = {Page::uninstaller, Page::loginItems};
const QList<Page> spaceSimple = {Page::diskMap, Page::systemData, Page::largeFiles};

} // namespace

// The reverse of rawValue(). Text that names no page gives an empty result, which callers must
// check before use.
std::optional<Page> Page::fromRawValue(QStringView raw)
{
    if (const std::optional<Id> id = EnumKeys::fromName<Id>(raw))
        return Page(*id);
    return std::nullopt;
}

std::optional<Page> Page::fromLegacyID(QStringView raw)
{
    // Old ids win over current names: `organizer` gives desktopVesk here, while `updates` is not
    // in the table and falls through to fromRawValue.
    for (const Legacy &entry : legacy) {
        if (raw == QLatin1String(entry.id))
            return Page(entry.page);
    }
    return fromRawValue(raw);
}

const QList<Page> &Page::allCases()
{
    // Built once, on the first call. Casting the loop index to Id is valid because the row check
    // proves that the ids run from 0 to count - 1 without gaps.
    static const QList<Page> all = [] {
        QList<Page> list;
        for (int i = 0; i < count; ++i)
            list << Page(Id(i));
        return list;
    }();
    return all;
}

QString Page::rawValue() const
{
    return EnumKeys::name(m_id);
}

QString Page::title() const
{
    // Indexes without a bounds check, so m_id has to be a real page and not `count`.
    return Lang::pick(rows[m_id].zh, rows[m_id].en);
}

QString Page::titleZh() const
{
    // The Chinese titles need UTF-8 decoding; symbol and accent names are plain ASCII, for which
    // Latin-1 is enough.
    return QString::fromUtf8(rows[m_id].zh);
}

QString Page::titleEn() const
{
    return QString::fromUtf8(rows[m_id].en);
}

QString Page::symbol() const
{
    return QString::fromLatin1(rows[m_id].symbol);
}

QString Page::accent() const
{
    return QString::fromLatin1(rows[m_id].accent);
}

bool Page::isSection() const
{
    // Must name the same four pages as the switch in children(); Navigation::setTab refuses pages
    // for which this is false.
    return m_id == clean || m_id == apps || m_id == space || m_id == system;
}

std::optional<Page> Page::section() const
{
    const int s = rows[m_id].section;
    // Top-level pages and the sections themselves hold -1 and give no section: `junk` answers
    // `clean`, but `clean` answers nothing.
    if (s < 0)
        return std::nullopt;
    return Page(Id(s));
}

QList<Page> Page::children() const
{
    switch (m_id) {
    case clean:
        return cleanChildren;
    case apps:
        return appsChildren;
    case space:
        return spaceChildren;
    case system:
        return systemChildren;
    // Pages that are not sections have no children, which makes visibleChildren return at its
    // first check.
    default:
        return {};
    }
}

// `keep` names a child that stays listed even though simple mode would hide it; it has no effect
// when simple mode is off.
QList<Page> Page::visibleChildren(std::optional<Page> keep) const
{
    const QList<Page> all = children();
    if (all.isEmpty() || m_id == system)
        return all;
    if (!CoreSettings::simpleMode.get())
        return all;
    // Pages without children and the system section have already returned, so the last choice can
    // only be `space`.
    const QList<Page> &simple = m_id == clean ? cleanSimple : m_id == apps ? appsSimple : spaceSimple;
    QList<Page> shown;
    for (Page child : all) {
        // Walking the full list keeps the display order. For `clean` with `slimmer` kept, the
        // result is junk, slimmer, chatFiles, photos; privacy is left out.
        if (simple.contains(child) || (keep && *keep == child))
            shown << child;
    }
    return shown;
}

int Page::unreadCount() const
{
    // A section adds up its children, one level deep because no child is itself a section. It uses
    // the full list, so the simple-mode filter does not affect the sum.
    if (isSection()) {
        int sum = 0;
        for (Page child : children())
            sum += child.unreadCount();
        return sum;
    }
    // The only page with a count of its own: 3 unseen events show as 3 on `security` and 3 on
    // `system`, while the other sections stay at 0.
    if (m_id == security)
        return ChangeGuard::unseenEventCount();
    return 0;
}

#include "moc_Page.cpp"
