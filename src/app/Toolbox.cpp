#include "app/Toolbox.h"

#include "foundation/Lang.h"

#include <QHash>

namespace Toolbox {

namespace {

struct Subtitle
{
    Page::Id tool;
    const char *zh;
    const char *en;
};

const Subtitle subtitles[] = {
    {Page::diagnose, "卡、烫、掉电快、开机慢、空间少了：按症状查原因",
     "Slow, hot, draining, slow startup or space vanishing? Check by symptom"},
    {Page::weeklyReport, "这周帮你做了什么，一键生成分享卡片", "What got done this week, as a shareable card"},
    {Page::batteryCare, "少插满电，电池更耐用", "Charge smarter, keep the battery healthy"},
    {Page::desktopVesk, "截图和桌面杂物自动归档，随时可撤销", "File screenshots and clutter away, undo anytime"},
    {Page::photoPrivacy, "分享前抹掉照片里的定位和设备信息", "Strip location and device info before sharing"},
    {Page::machine, "查看设备和电池信息", "View device and battery details"},
    {Page::monitor, "实时占用、进程、设备与电池信息", "Live usage, processes, device and battery"},
    {Page::diskHealth, "硬盘健康指标与读写速度", "Disk health indicators and speed"},
    {Page::security, "启动项、广告软件、系统设置，留意异常变化", "Launch items, adware and settings; watch for changes"},
    {Page::maintenance, "排查系统问题，常用系统开关", "Fix system issues, common toggles"},
    {Page::quickTools, "常用系统操作", "Common system actions"},
    {Page::openFixer, "软件提示已损坏、解压乱码或解不开", "Apps that say damaged, archives that won't extract"},
    {Page::screenshots, "截图、标注和贴图", "Capture, annotate and pin"},
    {Page::workbench, "处理图片、PDF 和文件", "Process images, PDFs and files"},
    {Page::clipboard, "查找复制过的内容", "Find copied items"},
    {Page::windowSnap, "整理窗口布局", "Arrange windows"},
    {Page::lidDepth, "合上屏幕时画面向后倒", "Screen leans back as the lid closes"},
    {Page::headGuard, "戴 AirPods 转头自动模糊，塌腰提醒坐直", "Blur when you turn away, nudge when you slouch"},
    {Page::menuBarIcons, "整理菜单栏图标", "Organize menu bar icons"},
    {Page::finderMenu, "扩展访达右键操作", "Extend Finder actions"},
};

QStringList words(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *w : list)
        out << QString::fromUtf8(w);
    return out;
}

const QHash<Page, QStringList> &keywordTable()
{
    static const QHash<Page, QStringList> table = {
        {Page::diagnose, words({"卡", "慢", "风扇", "发热", "烫", "掉电", "开机", "空间", "问题", "slow", "fan", "hot",
                                "battery", "startup"})},
        {Page::weeklyReport, words({"周报", "报告", "分享", "report", "share"})},
        {Page::batteryCare, words({"电池", "充电", "battery", "charge"})},
        {Page::desktopVesk, words({"桌面", "截图", "收纳", "desktop", "screenshot"})},
        {Page::photoPrivacy, words({"照片", "定位", "隐私", "EXIF", "location", "photo"})},
        {Page::machine, words({"电池", "battery", "device", "hardware", "设备", "硬件"})},
        {Page::monitor, words({"CPU", "GPU", "内存", "memory", "process", "进程", "电池", "battery", "device",
                               "hardware", "设备", "硬件", "本机信息"})},
        {Page::diskHealth,
         words({"硬盘", "SSD", "寿命", "测速", "读写", "坏道", "disk", "health", "speed", "SMART"})},
        {Page::security, words({"启动项", "安全", "提醒", "广告", "病毒", "弹窗", "劫持", "security", "startup", "alert",
                                "adware", "malware"})},
        {Page::maintenance,
         words({"维护", "maintenance", "DNS", "亮屏", "keyboard", "键盘", "awake", "快捷工具", "深色模式"})},
        {Page::quickTools, words({"亮屏", "keyboard", "键盘", "awake"})},
        {Page::openFixer, words({"已损坏", "损坏", "打不开", "无法打开", "无法验证", "开发者", "解压", "乱码", "压缩包",
                                 "zip", "rar", "7z", "damaged", "unidentified", "gatekeeper", "quarantine", "unzip",
                                 "extract"})},
        {Page::screenshots, words({"截图", "贴图", "capture", "screenshot", "annotate"})},
        {Page::workbench, words({"PDF", "压缩", "ZIP", "图片", "convert", "image", "files"})},
        {Page::clipboard, words({"剪贴板", "clipboard", "copy", "paste", "复制", "粘贴"})},
        {Page::windowSnap, words({"窗口", "分屏", "window", "snap", "layout"})},
        {Page::lidDepth, words({"合盖", "屏幕", "景深", "模糊", "特效", "lid", "depth", "duo", "blur", "effect"})},
        {Page::headGuard, words({"防窥", "偷看", "隐私", "转头", "耳机", "模糊", "坐姿", "驼背", "塌腰", "颈椎", "airpods",
                                 "privacy", "head", "blur", "peek", "posture", "slouch"})},
        {Page::menuBarIcons, words({"菜单栏", "menu bar"})},
        {Page::finderMenu, words({"访达", "右键", "finder", "context menu"})},
    };
    return table;
}

} // namespace

QList<Section> sections()
{
    // The tools are fixed; only the titles follow the language.
    static const QList<Page> checkAndFix = {Page::diagnose, Page::openFixer,  Page::monitor,
                                            Page::diskHealth, Page::security, Page::maintenance};
    static const QList<Page> everydayCare = {Page::batteryCare, Page::desktopVesk, Page::photoPrivacy,
                                             Page::weeklyReport};
    return {{Lang::pick("体检与排查", "Check & Fix"), checkAndFix},
            {Lang::pick("日常养护", "Everyday Care"), everydayCare}};
}

const QList<Page> &moreTools()
{
    static const QList<Page> tools = {Page::workbench, Page::screenshots,  Page::clipboard, Page::windowSnap,
                                      Page::menuBarIcons, Page::finderMenu, Page::headGuard, Page::lidDepth};
    return tools;
}

QString subtitle(Page tool)
{
    for (const Subtitle &row : subtitles) {
        if (row.tool == tool.value())
            return Lang::pick(row.zh, row.en);
    }
    return QString();
}

const QStringList &keywords(Page tool)
{
    static const QStringList none;
    const auto &table = keywordTable();
    const auto it = table.constFind(tool);
    return it == table.constEnd() ? none : it.value();
}

QString trimmedSearch(const QString &search)
{
    return search.trimmed();
}

std::optional<QString> matchedTerm(Page tool, const QString &search)
{
    const QString needle = trimmedSearch(search);
    if (needle.isEmpty())
        return std::nullopt;
    QStringList candidates{tool.title(), subtitle(tool)};
    candidates += keywords(tool);
    for (const QString &candidate : candidates) {
        if (candidate.contains(needle, Qt::CaseInsensitive))
            return candidate;
    }
    return std::nullopt;
}

bool matches(Page tool, const QString &search)
{
    return trimmedSearch(search).isEmpty() || matchedTerm(tool, search).has_value();
}

} // namespace Toolbox
