#include "foundation/RunningApps.h"

#include "foundation/Clock.h"
#include "foundation/FS.h"
#include "foundation/RunningAppsMonitor.h"
#include "platform/RunningApplications.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <optional>

namespace RunningApps {

namespace {

QMutex &snapshotMutex()
{
    static QMutex mutex;
    return mutex;
}

std::optional<Listing> &snapshot()
{
    static std::optional<Listing> value;
    return value;
}

std::atomic<quint64> &generationCount()
{
    static std::atomic<quint64> count{0};
    return count;
}

bool onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Answers `ask` from a snapshot taken less than a second ago, or from a new
// one; on the GUI thread from the monitor's published list.
template<typename Ask>
auto fromSnapshot(Ask ask)
{
    if (onGuiThread())
        return ask(RunningAppsMonitor::shared().names());
    return ask(listing().names);
}

// The owners of the AI applications' own folders: their bundle identifiers and
// their folders under Application Support.
struct AiOwner
{
    QStringList bundleIDs;
    QStringList supportDirs;
};

const QList<AiOwner> &aiOwners()
{
    static const QList<AiOwner> owners = {
        {{"com.anthropic.claudefordesktop"}, {"Claude"}},
        {{"com.openai.codex"}, {"Codex"}},
        {{"com.openai.chat"}, {"ChatGPT", "com.openai.chat"}},
        {{"com.bot.pc.doubao", "com.bytedance.doubao"}, {"Doubao", "doubao"}},
        {{"com.moonshot.kimichat", "com.moonshot.kimi"}, {"Kimi", "kimi"}},
        {{"com.deepseek.chat"}, {"DeepSeek"}},
        {{"com.alibaba.tongyi", "com.aliyun.tongyi"}, {"Tongyi", "tongyi", "Qwen"}},
        {{"com.tencent.yuanbao"}, {"Yuanbao", "yuanbao", "com.tencent.yuanbao"}},
        {{"com.todesktop.230313mzl4w4u92"}, {"Cursor"}},
        {{"com.trae.app", "cn.trae.app"}, {"Trae", "Trae CN"}},
        {{"com.exafunction.windsurf"}, {"Windsurf"}},
        {{"com.microsoft.VSCode"}, {"Code"}},
        {{"ai.elementlabs.lmstudio"}, {"LM Studio"}},
        {{"com.electron.ollama", "com.ollama.ollama"}, {"Ollama"}},
    };
    return owners;
}

QList<OwnerEntry> buildOwnerPrefixes()
{
    QList<OwnerEntry> entries;
    const auto add = [&entries](const QString &relative, const QStringList &owners) {
        entries.append({FS::canonicalPath(FS::userLibrary(relative)), owners});
    };
    for (const AiOwner &tool : aiOwners()) {
        for (const QString &dir : tool.supportDirs)
            add(QStringLiteral("Application Support/") + dir, tool.bundleIDs);
        for (const QString &id : tool.bundleIDs)
            add(QStringLiteral("Caches/") + id, tool.bundleIDs);
    }
    const QStringList safari{QStringLiteral("com.apple.Safari")};
    const QStringList chrome{QStringLiteral("com.google.Chrome")};
    const QStringList edge{QStringLiteral("com.microsoft.edgemac")};
    const QStringList firefox{QStringLiteral("org.mozilla.firefox")};
    const QStringList brave{QStringLiteral("com.brave.Browser")};
    add(QStringLiteral("Caches/com.apple.Safari"), safari);
    add(QStringLiteral("Caches/Google/Chrome"), chrome);
    add(QStringLiteral("Caches/com.google.Chrome"), chrome);
    add(QStringLiteral("Application Support/Google/Chrome"), chrome);
    add(QStringLiteral("Caches/Microsoft Edge"), edge);
    add(QStringLiteral("Caches/com.microsoft.edgemac"), edge);
    add(QStringLiteral("Caches/Firefox"), firefox);
    add(QStringLiteral("Caches/Mozilla"), firefox);
    add(QStringLiteral("Caches/BraveSoftware"), brave);
    add(QStringLiteral("Caches/com.brave.Browser"), brave);
    add(QStringLiteral("Application Support/Google/GoogleUpdater"),
        {QStringLiteral("com.google.GoogleUpdater"), QStringLiteral("com.google.Keystone"),
         QStringLiteral("com.google.Keystone.Agent")});
    return entries;
}

} // namespace

bool isRunning(const QString &bundleID)
{
    return fromSnapshot([&](const QHash<QString, QString> &names) { return names.contains(bundleID); });
}

QString runningName(const QString &bundleID)
{
    return fromSnapshot([&](const QHash<QString, QString> &names) { return names.value(bundleID); });
}

Listing listing()
{
    QMutexLocker lock(&snapshotMutex());
    const qint64 now = Clock::current().monotonicMs();
    std::optional<Listing> &current = snapshot();
    if (!current || now - current->takenMs >= 1000) {
        Listing fresh;
        fresh.takenMs = now;
        fresh.generation = generationCount().load();
        const QList<platform::RunningApplication> apps = platform::RunningApplications::current().list();
        for (const platform::RunningApplication &app : apps) {
            if (!app.bundleIdentifier.isEmpty() && !fresh.names.contains(app.bundleIdentifier))
                fresh.names.insert(app.bundleIdentifier, app.localizedName);
        }
        current = std::move(fresh);
    }
    return *current;
}

quint64 generation()
{
    return generationCount().load();
}

namespace {

// The owner table and the Caches prefix, built together once for the home
// folder in use; only tests change the home. Both are canonical paths, so
// building them reads the file system: callers ask per scanned item.
struct OwnerTables
{
    QString home;
    QList<OwnerEntry> entries;
    QString cachesPrefix;
};

OwnerTables ownerTables()
{
    static QMutex mutex;
    static OwnerTables tables;
    QMutexLocker lock(&mutex);
    const QString home = FS::home();
    if (tables.home != home || tables.entries.isEmpty()) {
        tables.home = home;
        tables.entries = buildOwnerPrefixes();
        tables.cachesPrefix = FS::canonicalPath(FS::userLibrary(QStringLiteral("Caches"))) + QLatin1Char('/');
    }
    return tables;
}

} // namespace

QList<OwnerEntry> ownerPrefixes()
{
    return ownerTables().entries;
}

QString cachesPrefix()
{
    return ownerTables().cachesPrefix;
}

void resetSnapshot()
{
    QMutexLocker lock(&snapshotMutex());
    snapshot().reset();
    ++generationCount();
}

} // namespace RunningApps
