/*
 * Names the owner of a folder from its last path component and tells whether that owner is
 * installed. The tests run in a fixed order: a table of known names, installed applications by
 * identifier, bundle names in the two Applications folders, the com.apple. pattern, then the bare
 * name. The first match wins, so moving a test changes the answer.
 */
#include "cleaning/SpaceHog.h"

#include "foundation/FS.h"
#include "foundation/InstalledAppIndex.h"
#include "foundation/Lang.h"
#include "platform/system/SystemLocations.h"

#include <QFileInfo>
#include <QHash>

namespace {

struct Label
{
    const char *zh;
    const char *en; // nullptr: one text for both languages
};

// Folder names with a known owner, keyed by the folder's last path component.
QHash<QString, QString> knownHogs()
{
    static const std::pair<const char *, Label> table[] = {
        {"Messages", {"信息 App 的附件", "Messages attachments"}},
        {"Mail", {"邮件", "Mail"}},
        {"Developer", {"Xcode", nullptr}},
        {".cache", {"各种命令行工具的缓存", "Command-line tool caches"}},
        {".docker", {"Docker", nullptr}},
        {".ollama", {"Ollama", nullptr}},
        {".rustup", {"Rust 工具链", "Rust toolchains"}},
        {".cargo", {"Rust Cargo", nullptr}},
        {".npm", {"npm", nullptr}},
        {".gradle", {"Gradle", nullptr}},
        {".m2", {"Maven", nullptr}},
        {".conda", {"Conda", nullptr}},
        {".pyenv", {"Python 版本", "Python versions"}},
        {".nvm", {"Node 版本", "Node versions"}},
        {"com.apple.wallpaper", {"动态壁纸", "Aerial wallpapers"}},
        {"Claude", {"Claude", nullptr}},
        {".codex", {"Codex 会话与配置（不会清理）", "Codex sessions & settings (never cleaned)"}},
        {".claude", {"Claude Code 会话与配置（不会清理）", "Claude Code sessions & settings (never cleaned)"}},
        {"Codex", {"Codex App 数据（不会清理）", "Codex app data (never cleaned)"}},
    };
    QHash<QString, QString> labels;
    // The texts are picked on each call, not once with the static table, so labels can follow a
    // change of language.
    for (const auto &[name, label] : table)
        labels.insert(QString::fromUtf8(name), label.en ? Lang::pick(label.zh, label.en) : QString::fromUtf8(label.zh));
    return labels;
}

} // namespace

std::pair<QString, std::optional<bool>> SpaceHog::ownerLabel(const QString &path)
{
    // Empty parts are skipped, so a trailing slash is harmless: "/a/Mail/" still gives "Mail".
    const QString name = path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
    const QHash<QString, QString> known = knownHogs();
    if (const auto it = known.constFind(name); it != known.constEnd())
        return {*it, std::nullopt};

    // Tries the whole name, then what follows its first dot: "TEAM.com.example.app" also yields
    // "com.example.app". A candidate without a dot is skipped.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    for (const QString &candidate : {name, dot >= 0 ? name.mid(dot + 1) : QString()}) {
        if (!candidate.contains(QLatin1Char('.')))
            continue;
        // The installed application with this identifier, found through the
        // one shared index (compared without regard to case).
        if (const QString app = InstalledAppIndex::applicationPath(candidate); !app.isEmpty()) {
            QString label = QFileInfo(app).fileName();
            label.remove(QStringLiteral(".app"));
            return {label, true};
        }
    }

    const QString bundleName = name + QStringLiteral(".app");
    if (QFileInfo::exists(platform::systemLocation(QStringLiteral("/Applications/") + bundleName))
        || QFileInfo::exists(FS::home() + QStringLiteral("/Applications/") + bundleName))
        return {name, true};

    // Comes after the installed lookups, so an Apple application found there keeps its own name;
    // the empty value avoids reporting system data as a removed app's.
    if (name.startsWith(QStringLiteral("com.apple.")) || name.contains(QStringLiteral(".com.apple.")))
        return {Lang::pick("系统 · ", "System · ") + name, std::nullopt};

    // "com.example.gone" gives false, while a plain "Example" gives no verdict.
    return {name, name.contains(QLatin1Char('.')) ? std::optional<bool>(false) : std::nullopt};
}

size_t qHash(const SpaceHog &hog, size_t seed) noexcept
{
    // -1 keeps an empty value apart from false (0) and true (1).
    return qHashMulti(seed, hog.url, hog.size, hog.owner, hog.installed.has_value() ? int(*hog.installed) : -1,
                      hog.listed);
}
