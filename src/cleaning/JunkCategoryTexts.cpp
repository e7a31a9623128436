/*
 * Holds the bilingual texts of the junk categories and item notes and picks the one for the
 * current language. A category id is looked up first in the table here and then in the deep
 * scanner's. Notes have no id: relabel() recognises them by their text in either language, then
 * writes the current language's text over them. It works on the categories in place, so a result
 * on show can change language without a new scan.
 */
#include "cleaning/JunkCategoryTexts.h"

#include "cleaning/DeepScanner.h"
#include "foundation/DeletionEngine.h"
#include "foundation/Lang.h"

#include <QHash>
#include <optional>

namespace JunkCategoryTexts {
namespace {

// Holds bare pointers and is copied freely, so what they point to must outlive the copies; string
// literals do.
struct Texts
{
    const char *titleZh;
    const char *titleEn;
    const char *subtitleZh;
    const char *subtitleEn; // nullptr: the Chinese subtitle serves both languages
};

// The base categories and the leftovers; the deep analysis keeps its texts in
// its own table (DeepScanner::categoryTable).
const QHash<QString, Texts> &table()
{
    // Built on the first call and kept for the life of the process, so the reference returned
    // stays valid.
    static const QHash<QString, Texts> texts{
        {QStringLiteral("userCache"),
         {"用户缓存", "User Caches", "应用产生的临时缓存，删除后会自动重建",
          "Temporary app caches, rebuilt automatically"}},
        {QStringLiteral("aiCache"),
         {"AI 应用缓存", "AI App Caches",
          "只清 Claude、ChatGPT、Cursor 等的网页缓存，自动重建；会话、记忆、配置、代码和运行环境都不碰",
          "Only web caches of Claude, ChatGPT, Cursor and more — sessions, memory, settings, code and runtimes are "
          "untouched"}},
        {QStringLiteral("browser"), {"浏览器缓存", "Browser Caches", "Safari, Chrome, Edge, Firefox, Brave", nullptr}},
        {QStringLiteral("cnApps"),
         {"国内常用软件缓存", "Popular Chinese App Caches",
          "剪映、网易云音乐、飞书、钉钉、百度网盘、夸克等放在常规缓存目录之外的缓存，删除后自动重建；草稿、下载和"
          "聊天记录不碰",
          "Caches CapCut, NetEase Music, Feishu, DingTalk, Baidu Netdisk, Quark and others keep outside the usual "
          "folders; drafts, downloads and chats are untouched"}},
        {QStringLiteral("videoEdit"),
         {"剪辑软件缓存", "Video Editing Caches",
          "Final Cut、达芬奇、Premiere / After Effects 的预览和媒体缓存；删后打开工程要重新渲染，素材和工程不碰",
          "Preview and media caches of Final Cut, DaVinci Resolve, Premiere and After Effects; projects re-render "
          "next time, media and projects are untouched"}},
        {QStringLiteral("offlineVideo"),
         {"离线下载的视频", "Offline Videos", "哔哩哔哩缓存到本机的视频；看完了可以删，想留的别勾",
          "Videos Bilibili saved for offline viewing; remove the ones you've watched"}},
        {QStringLiteral("logs"), {"系统与应用日志", "System & App Logs", "运行日志文件", "Log files"}},
        {QStringLiteral("crash"),
         {"崩溃报告", "Crash Reports", "应用崩溃时生成的诊断报告", "Diagnostic reports from app crashes"}},
        {QStringLiteral("xcode"),
         {"Xcode 开发垃圾", "Xcode Junk", "DerivedData、旧设备支持文件、模拟器缓存",
          "DerivedData, device support, simulator caches"}},
        {QStringLiteral("xcodeArchives"),
         {"Xcode 归档", "Xcode Archives", "旧的 App 归档包（含调试符号）", "Old app archives with debug symbols"}},
        {QStringLiteral("dev"),
         {"开发工具缓存", "Developer Tool Caches", "Homebrew、npm、pip、CocoaPods、Yarn、Gradle、Go、SwiftPM",
          nullptr}},
        {QStringLiteral("temp"),
         {"临时文件", "Temporary Files", "超过 3 天未修改的临时文件", "Temp files untouched for 3+ days"}},
        {QStringLiteral("mail"),
         {"邮件附件下载", "Mail Downloads", "邮件 App 中打开过的附件副本", "Copies of attachments opened in Mail"}},
        {QStringLiteral("trash"), {"废纸篓", "Trash", "清空废纸篓（不可恢复）", "Empty the Trash (cannot be undone)"}},
        {QStringLiteral("orphans"),
         {"已卸载 App 的残留", "Leftovers of Removed Apps",
          "App 已删除但仍留在资源库中的文件。只凭文件名判断，默认都不勾，请逐项确认",
          "Files of apps you already deleted. Inferred from names only, so nothing is pre-selected"}},
    };
    return texts;
}

// The texts of an id, from this table or the deep analysis's.
std::optional<Texts> textsOf(const QString &id)
{
    // The table here comes first: an id present in both gets these texts, and the deep scanner's
    // rows are searched one by one only after a miss.
    const auto found = table().constFind(id);
    if (found != table().cend())
        return *found;
    for (const DeepScanner::CategoryRow &row : DeepScanner::categoryTable())
        if (row.id == id)
            return Texts{row.titleZh, row.titleEn, row.subtitleZh, row.subtitleEn};
    // An unknown id is no error: title() and subtitle() turn it into an empty text, and relabel()
    // leaves that category's texts alone.
    return std::nullopt;
}

// The item notes in both languages, in the order of Note.
const struct
{
    // note() uses the enum value as the row number without a check, so a new Note needs its row at
    // the same position. Rewording a row also means that notes already stored with the old words
    // are no longer recognised here.
    const char *zh;
    const char *en;
} noteTexts[] = {
    {"未完整检查，默认不选", "Incomplete scan — not selected"},
    {"含网页离线内容，默认不选；删除后可能无法离线使用，需要重新下载",
     "Contains offline content, not selected by default; deletion may require downloading it again"},
    {"应用正在运行，退出后再清理", "App is running — quit it before cleaning"},
    {"需要管理员权限", "Needs admin"},
    {"疑似残留：只凭文件名判断 App 已删除，默认不选，请确认后再勾",
     "Suspected leftover — inferred from the name only; not selected by default"},
};

// The note in the current language when it is one of the notes, or one of
// the deletion engine's reasons a clean-up left on the item, in either
// language; any other note as it is.
QString relabeledNote(const QString &shown)
{
    // The whole text has to match. "Needs admin" becomes its Chinese counterpart when Chinese is
    // chosen, and the Chinese one turns back the same way; with the language unchanged the note
    // comes out as it went in.
    for (const auto &texts : noteTexts)
        if (shown == QString::fromUtf8(texts.zh) || shown == QString::fromUtf8(texts.en))
            return Lang::pick(texts.zh, texts.en);
    return DeletionEngine::reasonInCurrentLanguage(shown);
}

// The texts in the current language.
QString titleIn(const Texts &texts)
{
    return Lang::pick(texts.titleZh, texts.titleEn);
}
QString subtitleIn(const Texts &texts)
{
    // The pointer is tested first because some rows, such as "browser" and "dev", have no English
    // subtitle; their Chinese entry is a plain list of product names that reads the same in both
    // languages.
    return texts.subtitleEn ? Lang::pick(texts.subtitleZh, texts.subtitleEn) : QString::fromUtf8(texts.subtitleZh);
}

} // namespace

QString title(const QString &id)
{
    const std::optional<Texts> texts = textsOf(id);
    return texts ? titleIn(*texts) : QString();
}

QString subtitle(const QString &id)
{
    const std::optional<Texts> texts = textsOf(id);
    return texts ? subtitleIn(*texts) : QString();
}

QString note(Note note)
{
    // Note::running has the value 2 and so takes the third row, the one about the running app.
    const auto &texts = noteTexts[int(note)];
    return Lang::pick(texts.zh, texts.en);
}

// Notes and category texts are compared before they are written, so the result tells whether a
// view has anything to redraw.
bool relabel(QList<JunkCategory> &categories)
{
    bool changed = false;
    for (JunkCategory &category : categories) {
        for (FileItem &item : category.items) {
            // The note is optional and must be present before it is dereferenced below.
            if (!item.note)
                continue;
            const QString shown = relabeledNote(*item.note);
            if (shown != *item.note) {
                item.note = shown;
                changed = true;
            }
        }
        // Looked up after the items are done, so the notes of a category with an unknown id are
        // still translated before the loop moves on.
        const std::optional<Texts> texts = textsOf(category.id);
        if (!texts)
            continue;
        const QString newTitle = titleIn(*texts);
        const QString newSubtitle = subtitleIn(*texts);
        // Title and subtitle are replaced together as soon as one of them differs. A category that
        // matches in both does not count as a change.
        if (category.title == newTitle && category.subtitle == newSubtitle)
            continue;
        category.title = newTitle;
        category.subtitle = newSubtitle;
        changed = true;
    }
    return changed;
}

} // namespace JunkCategoryTexts
