/*
 * Builds the assistant's prewritten answers, each a Chinese or English text with optional buttons
 * that open pages or ask for an action. fixed() maps an intent to its reply through one switch and
 * returns nothing for an intent without a case, so the caller has to answer that one another way.
 * Questions about feedback are matched on their words by isFeedbackQuestion() and answered by
 * feedback(), apart from the switch. No reply is kept between calls: the texts are picked while
 * the message is built, so a change of language shows in the next reply.
 */
#include "overview/AssistantReplies.h"

#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "platform/system/HostPlaces.h"

#include <initializer_list>

namespace AssistantReplies {

namespace {

using I = AssistantIntent;
using Kind = AssistantAction::Kind;

// Shared by the feedback reply and the help reply, so both feedback buttons carry the same symbol.
const char *const kFeedbackSymbol = "bubble.left.and.text.bubble.right";

// Marks the message as the assistant's own. Without an actions argument the bubble has no buttons,
// as in the greeting reply.
AssistantMessage reply(const QString &text, const QList<AssistantAction> &actions = {})
{
    AssistantMessage message;
    message.fromUser = false;
    message.text = text;
    message.actions = actions;
    return message;
}

// Keeps the order of the names, so the first page listed becomes the first button. The names are
// raw page identifiers in plain ASCII, which is why fromLatin1 is enough; the titles shown to the
// user come through `pages`.
QList<AssistantAction> pageButtons(std::initializer_list<const char *> names, const AssistantPages *pages)
{
    QList<AssistantAction> actions;
    for (const char *name : names)
        actions << AssistantAction::forPage(QString::fromLatin1(name), pages);
    return actions;
}

// The common shape of a reply: one text in the current language and a button for each page it
// sends the user to.
AssistantMessage pageReply(const char *zh, const char *en, std::initializer_list<const char *> names,
                           const AssistantPages *pages)
{
    return reply(Lang::pick(zh, en), pageButtons(names, pages));
}

// Joins the entries with a newline between them and none at the end. The entries hold Chinese text
// and bullets, so they have to be read as UTF-8, not Latin-1.
QString lines(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *line : list)
        out << QString::fromUtf8(line);
    return out.join(QLatin1Char('\n'));
}

} // namespace

// A plain substring search that stops at the first hit, with no regard for word boundaries. "Found
// a BUG" is lowered to "found a bug" and matches; an empty text matches nothing.
bool isFeedbackQuestion(const QString &text)
{
    // Latin entries have to stay in lower case here, because they are compared with lowered text;
    // an entry written "Bug" could not match.
    static const char *const words[] = {"反馈", "提建议", "提个建议",   "给建议",   "提意见",   "意见",
                                        "吐槽", "bug",    "联系开发者", "联系作者", "feedback", "suggestion"};
    const QString lowered = text.toLower();
    for (const char *word : words)
        if (lowered.contains(QString::fromUtf8(word)))
            return true;
    return false;
}

// The one button asks for feedback and opens no page, so this reply needs no AssistantPages.
AssistantMessage feedback()
{
    return reply(Lang::pick("想要的功能、用着不顺的地方、遇到的问题，都可以直接告诉开发者，会自动附上版本号。回复会出现"
                            "在「我的反馈」里。",
                            "Feature ideas, rough edges or problems — tell the developer directly. Your version is "
                            "attached automatically, and replies show up in My Feedback."),
                 {AssistantAction::make(Kind::feedback, Lang::pick("我要反馈", "Send Feedback"),
                                        QString::fromLatin1(kFeedbackSymbol))});
}

// The help reply does not use this button: it makes its own, because its Chinese label differs.
AssistantAction scanButton()
{
    return AssistantAction::make(Kind::scan, Lang::pick("开始扫描", "Start Scan"),
                                 QStringLiteral("sparkle.magnifyingglass"));
}

// `pages` is only handed on to AssistantAction::forPage. Texts here mention some pages by title
// while the buttons take theirs from `pages`, so renaming a page means changing the wording here
// as well.
std::optional<AssistantMessage> fixed(AssistantIntent intent, const AssistantPages *pages)
{
    switch (intent) {
    case I::chat:
        return pageReply("微信、QQ 收到的图片视频和文件会一直留在本机，用久了常常几十 "
                         "GB。我可以按聊天软件、按时间帮你挑出来，先看再删。",
                         "Photos, videos and files from WeChat or QQ stay on your Mac and can reach tens of GB. I can "
                         "sort them by app and age so you can review before deleting.",
                         {"chatFiles"}, pages);
    case I::systemData:
        return pageReply("「系统数据」不是系统本身，是 macOS 把说不清归属的东西都算进去了：App "
                         "缓存和数据、手机备份、时间机器快照、虚拟内存……我可以逐项量给你看，告诉你哪些能清。",
                         "System Data isn't macOS itself — it's everything macOS can't categorize: app caches and "
                         "data, phone backups, Time Machine snapshots, virtual memory… I can measure each part and "
                         "show what can go.",
                         {"systemData"}, pages);
    case I::permissions:
        return pageReply("我可以列出哪些 App 能录屏、能读你所有文件、能看到你按的键，还会标出已经卸载但权限还留着的。",
                         "I can list which apps can record your screen, read all your files or see your keystrokes, "
                         "and flag uninstalled apps that still hold permissions.",
                         {"security"}, pages);
    case I::network:
        // The English text has no second sentence.
        return pageReply("网页打不开但 Wi-Fi 已连上时，刷新 DNS 缓存常常有用；也可以测一下网速。",
                         "If pages won't load while Wi-Fi is connected, flushing the DNS cache often helps.",
                         {"maintenance"}, pages);
    case I::update:
        // A Linux home's applications come from the package manager, which
        // also updates them: the Updates page checks none of them there.
        if (platform::HostPlaces::forHome(FS::home()).isXdg())
            return pageReply("这台电脑上的应用由系统的软件包管理器安装和更新，我没法替你检查，请用它来检查更新（例如 "
                             "sudo apt upgrade、flatpak update）。",
                             "Applications on this computer are installed and updated by the system's package "
                             "manager, so I can't check them for you — use it to look for updates (for example sudo "
                             "apt upgrade, flatpak update).",
                             {"updates"}, pages);
        // Reached only when the home is not an XDG one. Both branches lead to the same page; only
        // the promise in the text differs.
        return pageReply("我可以看看哪些 App 有新版本，一起更新。",
                         "I can check which apps have updates and update them together.", {"updates"}, pages);
    case I::clipboard:
        return pageReply("剪贴板历史会记住你复制过的文字和图片，按快捷键就能找回。",
                         "Clipboard history remembers text and images you copied; bring it back with a shortcut.",
                         {"clipboard"}, pages);
    case I::security:
        return pageReply(
            "我可以检查开机启动的后台程序有没有可疑的（没签名、伪装成苹果、藏在隐藏目录），比对常见的广告软件，看浏览器"
            "主页和搜索引擎有没有被强制改掉，也能看看浏览器装了哪些扩展——莫名其妙的弹窗广告常常来自它们。",
            "I can check background items for anything suspicious (unsigned, disguised as Apple, "
            "hidden), look for known adware and hijacked browser homepage or search settings, and list "
            "your browser extensions — surprise pop-ups often come from them.",
            {"security", "extensions", "plugins"}, pages);
    // The text points to the leftovers and plug-ins pages for software that came from an installer
    // package, so two more buttons follow the uninstaller's.
    case I::uninstall:
        return pageReply(
            "直接把 App "
            "拖进废纸篓会留下配置和缓存。用卸载功能，我会把它的残留一起找出来，你确认后再删。用安装包装的软件（VPN、远"
            "程控制、驱动）还会在系统里留后台服务，「安装包残留」和「系统插件」能把这些也找出来。",
            "Dragging an app to the Trash leaves its settings and caches behind. Use Uninstall and I'll "
            "find the leftovers too — you confirm before anything is removed. Software installed from "
            ".pkg files (VPNs, remote control, drivers) also leaves services behind — Installer "
            "Leftovers and Plug-ins find those.",
            {"uninstaller", "packages", "plugins"}, pages);
    // The text states what is ticked by default, screenshots and recordings older than a month, so
    // it has to change together with that selection.
    case I::photos:
        return pageReply("截图、录屏、大视频最占地方。我可以把它们挑出来，默认只勾选一个月前的截图和录屏。要发到小红书"
                         "或朋友圈的照片，也可以先抹掉里面的定位信息。",
                         "Screenshots, recordings and big videos take the most room. I can collect them, "
                         "pre-selecting only month-old screenshots and recordings. Photos you're about to share can "
                         "have their location removed first.",
                         {"photos", "similarPhotos", "photoPrivacy"}, pages);
    case I::openFix:
        return pageReply(
            "提示「已损坏，应移到废纸篓」或「无法验证开发者」的软件，大多没坏，是系统没认出开发者拦下了；压缩包解压乱码"
            "、解不开，多半是 Windows 打包的中文文件名。把它拖进「打不开修复」，我先查原因，你确认后再修。",
            "Apps that say \"damaged, move to Trash\" or \"unidentified developer\" usually aren't "
            "broken — macOS just didn't recognize the developer. Archives with garbled names or that "
            "won't extract were often made on Windows. Drop it into Won't Open Fixer: I'll find the "
            "cause and fix it once you confirm.",
            {"openFixer"}, pages);
    case I::desktop:
        // The folder's name stays untranslated, in straight quotes.
        return pageReply("交给我：截图、图片、文档、安装包会分门别类收进桌面上的「Pemmo收纳」文件夹，随时一键撤销。还可"
                         "以打开「自动收纳截图」，以后截图自己会归位。",
                         "Leave it to me: screenshots, images, documents and installers go into a \"Pemmo收纳\" "
                         "folder on your desktop, with one-click undo. You can also turn on auto-filing for "
                         "screenshots.",
                         {"desktopVesk"}, pages);
    case I::greeting:
        return reply(Lang::pick("我在～ 有什么想问的？卡、满、电池、微信、桌面乱，都可以问。",
                                "I'm here! Ask me about speed, storage, battery, chats or a messy desktop."));
    case I::help: {
        // The closing line of the Chinese text tells the user to press this button by its label,
        // so label and text must be changed together. The same holds for the feedback button added
        // last.
        QList<AssistantAction> actions{AssistantAction::make(Kind::scan, Lang::pick("开始体检", "Start Scan"),
                                                             QStringLiteral("sparkle.magnifyingglass"))};
        // Buttons appear in the order they are appended: the scan first, then the three pages,
        // then feedback, five in all.
        actions << pageButtons({"junk", "uninstaller", "diagnose"}, pages);
        actions << AssistantAction::make(Kind::feedback, Lang::pick("反馈", "Feedback"),
                                         QString::fromLatin1(kFeedbackSymbol));
        // Choosing with isEnglish() instead of Lang::pick means only the list for the current
        // language is joined.
        return reply(
            Lang::isEnglish()
                ? lines({"Here's what I can do:", "· Checkup: find what can be cleaned and what's wrong — read-only",
                         "· Clean: caches, chat files, photos; you always see the list first",
                         "· Uninstall: remove apps together with their leftovers",
                         "· Storage: see where space went, find large and duplicate files",
                         "· Won't open: apps that say damaged, archives that won't extract",
                         "· Troubleshoot: slow, hot, battery drain, slow startup",
                         "Not sure where to start? Tap Start Scan. Tap Feedback to reach the developer."})
                : lines({"我能帮你做这几件事：", "· 体检：看看哪些东西能清、电脑哪里不对劲，只看不删",
                         "· 清理：缓存、聊天文件、照片截图，删前都先给你看清单",
                         "· 卸载：把 App 连同它留下的文件一起删干净", "· 空间：看看空间都去哪了，找大文件和重复文件",
                         "· 排查：卡、烫、掉电快、开机慢，按症状帮你查",
                         "· 打不开：软件提示已损坏、压缩包解压乱码，查原因再修",
                         "不知道从哪开始，就先点「开始体检」。遇到问题可以点「反馈」告诉开发者。"}),
            actions);
    }
    // Offers somewhere to go instead of a bare refusal: the shared scan button first, then two
    // pages that suit a general question.
    case I::unknown: {
        QList<AssistantAction> actions{scanButton()};
        actions << pageButtons({"weeklyReport", "system"}, pages);
        // The mascot's name sits mid-sentence, as written.
        return reply(Lang::pick("这个我还不太会 Pemmo 你可以换个说法，或者试试下面这些：",
                                "I'm not sure about that one Pemmo Try rephrasing, or pick one of these:"),
                     actions);
    }
    // An intent added to the enum without a case here also ends up as "no fixed reply", and the
    // default label keeps the compiler's usual warning about unhandled enumerators quiet. Check
    // the caller when adding one.
    default:
        return std::nullopt;
    }
}

} // namespace AssistantReplies
