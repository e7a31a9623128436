/*
 * Sorts what a clean-up removed into flavours and supplies the texts, symbol, page and tint to
 * show for each. tastes() is the way in for a whole clean-up: a flavour named by the title settles
 * it, otherwise each path goes through fromItem() and the distinct results come back in enum
 * order. Both lookups take the first rule that matches, so the order of the rules is part of the
 * result. The name and display tables are indexed by the enum's value and must keep its order.
 */
#include "mascot/PemmoFlavor.h"

#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "platform/system/HostPlaces.h"

#include <QFileInfo>
#include <algorithm>
#include <array>

namespace {

// The position is the enum value, used in both directions by rawValue() and fromRawValue(). A case
// inserted in the enum needs its name at the same place here, or every later flavour takes its
// neighbour's name.
constexpr std::array<const char *, PemmoFlavor::count> kNames{
    "appCache",   "browser",    "xcode",     "devCache",    "aiModel",  "chat",     "logs",
    "trash",      "installers", "uninstall", "leftovers",   "langPack", "bigFiles", "photos",
    "launchItem", "plugin",     "privacy",   "phoneBackup", "mail"};

using Words = std::initializer_list<const char *>;

// Title keywords, in the order they are tried.
struct TitleGroup
{
    PemmoFlavor::Value flavor;
    Words words;
};
// The first group with a word anywhere in the title wins: "Similar photos and duplicates" is
// bigFiles, because "duplicate" is tried before "similar photos". The title is lower-cased before
// the search, so a word with a capital here would never match. The space in " extensions" asks for
// another word before it.
const TitleGroup kTitleGroups[] = {
    {PemmoFlavor::bigFiles, {"大文件", "large & duplicate", "duplicate"}},
    {PemmoFlavor::photos, {"相似照片", "照片与截图", "similar photos", "photos & screenshots"}},
    {PemmoFlavor::chat, {"聊天", "chat files"}},
    {PemmoFlavor::privacy, {"隐私", "privacy"}},
    {PemmoFlavor::launchItem, {"启动项", "launch item", "suspicious item"}},
    {PemmoFlavor::plugin, {"插件", "删除扩展", "个扩展", "plug-in", "remove extension", " extensions"}},
    {PemmoFlavor::leftovers, {"安装残留", "leftovers"}},
    {PemmoFlavor::installers, {"安装包", "installers"}},
    {PemmoFlavor::langPack, {"瘦身", "slim"}},
};

// These are searched for in a lower-cased path and must be lower case themselves. A closing slash
// matters: "/.ollama/" matches what lies inside the folder but not the folder's own path, while
// "/.lmstudio" matches both, and longer names that begin the same way.
const Words kAiMarkers = {"/.cache/huggingface", "/.ollama/",       "/.lmstudio",        "/lm studio",
                          "/.cache/torch",       "/.cache/whisper", "/.cache/lm-studio", "/diffusionbee"};
const Words kChatMarkers = {"com.tencent.xinwechat",
                            "com.tencent.qq",
                            "com.tencent.weworkmac",
                            "dingtalk",
                            "com.bytedance",
                            "/lark",
                            "feishu",
                            "telegram",
                            "whatsapp",
                            "com.hnc.discord"};
// A marker here is not enough for the browser flavour: fromItem() also wants "cache" in the path.
const Words kBrowserMarkers = {"com.apple.safari",
                               "google/chrome",
                               "com.google.chrome",
                               "firefox",
                               "mozilla",
                               "microsoft edge",
                               "com.microsoft.edgemac",
                               "company.thebrowser",
                               "/arc/",
                               "bravesoftware",
                               "com.operasoftware",
                               "vivaldi"};
// Some of these lie inside the general cache folders, so they are tried before the rules for
// those. That is what keeps "~/.cache/pip" a devCache on a Linux home, where the rest of
// "~/.cache" counts as appCache.
const Words kDevMarkers = {"/.npm/",
                           "/caches/homebrew",
                           "/.gradle/",
                           "/.cargo/registry",
                           "/caches/cocoapods",
                           "/caches/yarn",
                           "/.yarn/",
                           "/.cache/pip",
                           "/caches/pip",
                           "/go/pkg/mod",
                           "/.pnpm-store",
                           "/library/pnpm",
                           "/.m2/repository",
                           "/caches/node-gyp",
                           "/.bun/install/cache",
                           "/caches/jetbrains",
                           "/caches/com.microsoft.vscode"};
// Compared whole with the text after the file name's last dot, so they are written without a dot.
const Words kInstallerExtensions = {"dmg", "pkg", "mpkg", "iso", "xip"};
const Words kPluginExtensions = {"appex",    "plugin", "kext",      "qlgenerator", "mdimporter",
                                 "prefpane", "saver",  "component", "driver"};
const Words kScreenshotPrefixes = {"截屏", "屏幕快照", "screenshot", "screen shot"};

bool containsAny(const QString &text, Words words)
{
    return std::any_of(words.begin(), words.end(), [&](const char *w) { return text.contains(QString::fromUtf8(w)); });
}

// Reads the words as Latin-1, unlike the two helpers around it, which read UTF-8. Lists passed
// here must stay plain ASCII.
bool isAnyOf(const QString &text, Words words)
{
    return std::any_of(words.begin(), words.end(), [&](const char *w) { return text == QLatin1String(w); });
}

bool startsWithAny(const QString &text, Words words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](const char *w) { return text.startsWith(QString::fromUtf8(w)); });
}

} // namespace

QString PemmoFlavor::rawValue() const
{
    return QString::fromLatin1(kNames.at(std::size_t(m_value)));
}

// The match is exact, including case: "appcache" gives nothing.
std::optional<PemmoFlavor> PemmoFlavor::fromRawValue(const QString &raw)
{
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (raw == QLatin1String(kNames[i]))
            return PemmoFlavor(Value(i));
    }
    return std::nullopt;
}

QList<PemmoFlavor> PemmoFlavor::allCases()
{
    QList<PemmoFlavor> all;
    for (int i = 0; i < count; ++i)
        all.append(PemmoFlavor(Value(i)));
    return all;
}

std::optional<PemmoFlavor> PemmoFlavor::fromTitle(const QString &title)
{
    const QString lower = title.toLower();
    // Tested before the keywords because an application's name follows these words and may contain
    // one: "Uninstall Slim Reader" would otherwise be langPack. With no flavour from the title,
    // tastes() judges by the paths.
    if (startsWithAny(lower, {"卸载 ", "重置 ", "uninstall ", "reset "}))
        return std::nullopt;
    for (const TitleGroup &group : kTitleGroups) {
        if (containsAny(lower, group.words))
            return PemmoFlavor(group.flavor);
    }
    return std::nullopt;
}

namespace {

// An application as a clean-up names it: a bundle, or on a Linux home the
// desktop entry of an application folder, which the uninstaller removes in
// its place.
bool isApplication(const QString &lowerPath)
{
    const QString ext = QFileInfo(lowerPath).suffix();
    return ext == QLatin1String("app")
           || (ext == QLatin1String("desktop") && lowerPath.contains(QLatin1String("/applications/")));
}

} // namespace

// Goes from the telling rules to the broad ones, and the first match returns. Moving a rule
// changes results: "~/.Trash/Foo.app" is trash because that test comes before the one for
// applications, and "~/Library/Caches/Homebrew" is devCache because the developer markers come
// before the general cache folders.
std::optional<PemmoFlavor> PemmoFlavor::fromItem(const QString &path)
{
    const QString p = path.toLower();
    const QString ext = QFileInfo(p).suffix();
    if (p.contains(QLatin1String("/mobilesync/backup")))
        return phoneBackup;
    if (containsAny(p, {"/.trash/", "/.trashes/"}))
        return trash;
    if (isApplication(p))
        return uninstall;
    if (ext == QLatin1String("lproj"))
        return langPack;
    if (isAnyOf(ext, kInstallerExtensions))
        return installers;
    if (isAnyOf(ext, kPluginExtensions))
        return plugin;
    // A Linux home's start-up entries sit in its autostart folder.
    if (containsAny(p, {"/launchagents/", "/launchdaemons/"})
        || (ext == QLatin1String("desktop") && p.contains(QLatin1String("/autostart/"))))
        return launchItem;
    // The tests by extension have already run, so an application built below this folder counts as
    // uninstall, not xcode.
    if (p.contains(QLatin1String("/library/developer/")))
        return xcode;
    if (containsAny(p, kAiMarkers))
        return aiModel;
    if (containsAny(p, kChatMarkers))
        return chat;
    // Both parts are needed; a path with only the first goes on to the later rules.
    if (p.contains(QLatin1String("com.apple.mail")) && p.contains(QLatin1String("mail downloads")))
        return mail;
    if (containsAny(p, {"/library/logs/", "/var/log/", "diagnosticreports"}) || ext == QLatin1String("log"))
        return logs;
    // Only the first browser marker found decides; without "cache" it is no browser's junk.
    for (const char *marker : kBrowserMarkers) {
        if (p.contains(QLatin1String(marker))) {
            if (p.contains(QLatin1String("cache")))
                return browser;
            // Ends only the browser test. "~/Library/Saved Application
            // State/com.google.Chrome.savedState" has a marker but no "cache", so it goes on and
            // becomes appCache below.
            break;
        }
    }
    if (containsAny(p, kDevMarkers))
        return devCache;
    // A Mac-like home's ~/.cache holds the command-line tools' caches; a
    // Linux home's is every application's cache folder.
    if (p.contains(QLatin1String("/.cache/")))
        return platform::HostPlaces::forHome(FS::home()).isXdg() ? appCache : devCache;
    // Needs both the extension and the start of the file name: "Screenshot 1.jpg" has no flavour.
    if (ext == QLatin1String("png") && startsWithAny(QFileInfo(p).fileName(), kScreenshotPrefixes))
        return photos;
    if (containsAny(p, {"/library/caches/", "/var/folders/", "/library/saved application state/"}))
        return appCache;
    // An item no rule knows adds nothing to the tastes.
    return std::nullopt;
}

QList<PemmoFlavor> PemmoFlavor::tastes(const QStringList &paths, const QString &title)
{
    // A title that names a flavour gives exactly that one, and the paths are not looked at.
    if (const std::optional<PemmoFlavor> named = fromTitle(title))
        return {*named};
    // One flag per enum value: repeated flavours fall together, and reading the flags in order
    // below gives the sorted result.
    std::array<bool, count> found{};
    for (const QString &path : paths) {
        if (const std::optional<PemmoFlavor> flavor = fromItem(path))
            found[std::size_t(flavor->value())] = true;
    }
    // Asks about the path itself and not the flavour found, since an application in the trash was
    // tasted as trash.
    const bool hasApp =
        std::any_of(paths.begin(), paths.end(), [](const QString &p) { return isApplication(p.toLower()); });
    // fromItem() never returns leftovers; without a title they come only from here. "Foo.app" with
    // "~/Library/Caches/foo" gives appCache, uninstall and leftovers, while "Foo.app" alone gives
    // just uninstall.
    if (paths.size() >= 2 && hasApp)
        found[leftovers] = true;
    QList<PemmoFlavor> result;
    for (int i = 0; i < count; ++i) {
        if (found[std::size_t(i)])
            result.append(PemmoFlavor(Value(i)));
    }
    return result;
}

namespace {

// What the collection shows of each flavour, in the order of the cases:
// title and taste note (Chinese, English), symbol, the page that cleans it
// and the standard named colour it is tinted with.
struct Display
{
    const char *titleZh;
    const char *titleEn;
    const char *noteZh;
    const char *noteEn;
    const char *symbol;
    const char *page;
    const char *tint;
};
// clang-format off
const Display kDisplay[PemmoFlavor::count] = {
    {"应用缓存", "App Caches", "家常便饭，天天都有，吃完还会再长", "Everyday food. It grows back anyway", "archivebox.fill", "junk", "orange"}, // appCache
    {"浏览器缓存", "Browser Caches", "脆脆的，像薯片，一口一个网页", "Crunchy like chips, one web page per bite", "globe", "junk", "blue"}, // browser
    {"Xcode 缓存", "Xcode Caches", "又大又辣，吃完要喝水", "Huge and spicy. Need water after this", "hammer.fill", "junk", "red"}, // xcode
    {"开发工具缓存", "Developer Caches", "npm 和 Homebrew 味的压缩饼干，很顶饱", "Compressed biscuits, npm & Homebrew flavor", "shippingbox.fill", "junk", "brown"}, // devCache
    {"AI 模型缓存", "AI Model Caches", "一口好几个 G，嚼得满嘴参数", "Gigabytes per bite, full of parameters", "brain.head.profile", "junk", "purple"}, // aiModel
    {"聊天文件", "Chat Files", "表情包有点咸，转发的视频有点腻", "Salty stickers, greasy forwarded videos", "bubble.left.and.bubble.right.fill", "chatFiles", "green"}, // chat
    {"日志与崩溃报告", "Logs & Crash Reports", "像旧报纸，没什么味道，就是占地方", "Like old newspapers: bland but bulky", "doc.text.fill", "junk", "gray"}, // logs
    {"废纸篓", "Trash", "早就扔掉的东西，终于收走啦", "Stuff you threw out ages ago, finally gone", "trash.fill", "junk", "secondary"}, // trash
    {"旧安装包", "Old Installers", "装完就没用的包装盒，嘎嘣脆", "Empty boxes after install. Extra crunchy", "opticaldiscdrive.fill", "junk", "teal"}, // installers
    {"整只 App", "A Whole App", "整只 App！要细嚼慢咽", "A whole app! Chewing slowly", "app.dashed", "uninstaller", "indigo"}, // uninstall
    {"卸载残留", "Leftovers", "App 走了还留下的渣渣，凉凉的", "Crumbs an app left behind. A bit chilly", "aqi.low", "uninstaller", "cyan"}, // leftovers
    {"多余语言包", "Extra Languages", "各国风味拼盘，可惜你只看得懂一两种", "A world platter. You only read one or two", "character.bubble.fill", "slimmer", "pink"}, // langPack
    {"大文件与重复文件", "Large & Duplicate Files", "双份的东西，留一份就够", "Two of the same. One is plenty", "doc.on.doc.fill", "largeFiles", "mint"}, // bigFiles
    {"相似照片与截图", "Similar Photos & Screenshots", "连拍了十张一样的，吃掉九张", "Ten identical shots, ate nine", "photo.on.rectangle.angled", "similarPhotos", "yellow"}, // photos
    {"启动项", "Launch Items", "开机就偷偷跑的小虫子，抓到啦", "Caught a bug that sneaks in at startup", "ant.fill", "loginItems", "orange"}, // launchItem
    {"插件与扩展", "Plug-ins & Extensions", "小零件，有点硌牙", "Tiny parts, a bit crunchy on the teeth", "puzzlepiece.extension.fill", "plugins", "indigo"}, // plugin
    {"隐私痕迹", "Privacy Traces", "吃掉脚印，谁也不知道你去过哪", "Ate the footprints. Nobody knows where you went", "hand.raised.fill", "privacy", "green"}, // privacy
    {"手机备份", "Phone Backups", "装满回忆的大便当，吃之前一定要确认", "A bento full of memories. Always double-check", "iphone", "systemData", "blue"}, // phoneBackup
    {"邮件附件", "Mail Downloads", "邮差送来的小点心", "Little snacks from the mail carrier", "envelope.fill", "junk", "teal"}, // mail
};
// clang-format on

} // namespace

QString PemmoFlavor::title() const
{
    // The value is the row number, with no search or check, so a row out of place would show
    // another flavour's texts.
    const Display &d = kDisplay[m_value];
    return Lang::pick(d.titleZh, d.titleEn);
}

QString PemmoFlavor::note() const
{
    const Display &d = kDisplay[m_value];
    return Lang::pick(d.noteZh, d.noteEn);
}

QString PemmoFlavor::symbol() const
{
    // Symbol, page and tint are identifiers in plain ASCII and do not depend on the language.
    return QString::fromLatin1(kDisplay[m_value].symbol);
}

QString PemmoFlavor::page() const
{
    return QString::fromLatin1(kDisplay[m_value].page);
}

QString PemmoFlavor::tint() const
{
    return QString::fromLatin1(kDisplay[m_value].tint);
}
