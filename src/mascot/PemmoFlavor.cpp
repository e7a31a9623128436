#include "mascot/PemmoFlavor.h"

#include <QFileInfo>
#include <algorithm>
#include <array>

namespace {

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
                           "/caches/com.microsoft.vscode",
                           "/.cache/"};
const Words kInstallerExtensions = {"dmg", "pkg", "mpkg", "iso", "xip"};
const Words kPluginExtensions = {"appex",    "plugin", "kext",      "qlgenerator", "mdimporter",
                                 "prefpane", "saver",  "component", "driver"};
const Words kScreenshotPrefixes = {"截屏", "屏幕快照", "screenshot", "screen shot"};

bool containsAny(const QString &text, Words words)
{
    return std::any_of(words.begin(), words.end(), [&](const char *w) { return text.contains(QString::fromUtf8(w)); });
}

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
    if (startsWithAny(lower, {"卸载 ", "重置 ", "uninstall ", "reset "}))
        return std::nullopt;
    for (const TitleGroup &group : kTitleGroups) {
        if (containsAny(lower, group.words))
            return PemmoFlavor(group.flavor);
    }
    return std::nullopt;
}

std::optional<PemmoFlavor> PemmoFlavor::fromItem(const QString &path)
{
    const QString p = path.toLower();
    const QString ext = QFileInfo(p).suffix();
    if (p.contains(QLatin1String("/mobilesync/backup")))
        return phoneBackup;
    if (containsAny(p, {"/.trash/", "/.trashes/"}))
        return trash;
    if (ext == QLatin1String("app"))
        return uninstall;
    if (ext == QLatin1String("lproj"))
        return langPack;
    if (isAnyOf(ext, kInstallerExtensions))
        return installers;
    if (isAnyOf(ext, kPluginExtensions))
        return plugin;
    if (containsAny(p, {"/launchagents/", "/launchdaemons/"}))
        return launchItem;
    if (p.contains(QLatin1String("/library/developer/")))
        return xcode;
    if (containsAny(p, kAiMarkers))
        return aiModel;
    if (containsAny(p, kChatMarkers))
        return chat;
    if (p.contains(QLatin1String("com.apple.mail")) && p.contains(QLatin1String("mail downloads")))
        return mail;
    if (containsAny(p, {"/library/logs/", "/var/log/", "diagnosticreports"}) || ext == QLatin1String("log"))
        return logs;
    // Only the first browser marker found decides; without "cache" it is no browser's junk.
    for (const char *marker : kBrowserMarkers) {
        if (p.contains(QLatin1String(marker))) {
            if (p.contains(QLatin1String("cache")))
                return browser;
            break;
        }
    }
    if (containsAny(p, kDevMarkers))
        return devCache;
    if (ext == QLatin1String("png") && startsWithAny(QFileInfo(p).fileName(), kScreenshotPrefixes))
        return photos;
    if (containsAny(p, {"/library/caches/", "/var/folders/", "/library/saved application state/"}))
        return appCache;
    return std::nullopt;
}

QList<PemmoFlavor> PemmoFlavor::tastes(const QStringList &paths, const QString &title)
{
    if (const std::optional<PemmoFlavor> named = fromTitle(title))
        return {*named};
    std::array<bool, count> found{};
    for (const QString &path : paths) {
        if (const std::optional<PemmoFlavor> flavor = fromItem(path))
            found[std::size_t(flavor->value())] = true;
    }
    const bool hasApp = std::any_of(paths.begin(), paths.end(), [](const QString &p) {
        return QFileInfo(p.toLower()).suffix() == QLatin1String("app");
    });
    if (paths.size() >= 2 && hasApp)
        found[leftovers] = true;
    QList<PemmoFlavor> result;
    for (int i = 0; i < count; ++i) {
        if (found[std::size_t(i)])
            result.append(PemmoFlavor(Value(i)));
    }
    return result;
}
