/*
 * Maps lower-cased bundle identifiers to bundle paths in one process-wide index, so that most
 * lookups in a burst need no new listing. The mutex is held during a rebuild too, so threads that
 * ask meanwhile wait and share its result.
 */
#include "foundation/InstalledAppIndex.h"

#include "foundation/Clock.h"
#include "foundation/FS.h"
#include "platform/apps/InstalledApplications.h"
#include "platform/system/SystemLocations.h"

#include <QHash>
#include <QMutex>

#include <optional>

namespace InstalledAppIndex {

namespace {

// An index built at 1000 ms still answers at 5999 ms and is rebuilt at 6000 ms.
constexpr qint64 kMaxAgeMs = 5000;

struct Index
{
    qint64 builtMs = 0;
    QString home;
    QString applicationsFolder;    // where "/Applications" really is when built
    QHash<QString, QString> paths; // lower-cased identifier → bundle path
};

QMutex &indexMutex()
{
    static QMutex mutex;
    return mutex;
}

std::optional<Index> &index()
{
    static std::optional<Index> value;
    return value;
}

} // namespace

QString applicationPath(const QString &bundleID)
{
    // An application listed without an identifier would sit under the empty key; this keeps it
    // from answering.
    if (bundleID.isEmpty())
        return QString();
    const QString home = FS::home();
    const QString applicationsFolder = platform::systemLocation(QStringLiteral("/Applications"));
    QMutexLocker lock(&indexMutex());
    // Read under the lock: a time taken before waiting could be earlier than the builtMs another
    // thread has just set, and the check below would rebuild for nothing.
    const qint64 now = Clock::shared().monotonicMs();
    std::optional<Index> &current = index();
    // A clock that went back (another clock installed) also asks again.
    if (!current || now - current->builtMs >= kMaxAgeMs || now < current->builtMs || current->home != home
        || current->applicationsFolder != applicationsFolder) {
        Index fresh;
        fresh.builtMs = now;
        fresh.home = home;
        fresh.applicationsFolder = applicationsFolder;
        // The first bundle of an identifier wins, in the list's order.
        for (const platform::InstalledApplication &app : platform::InstalledApplications::shared().list(home)) {
            const QString key = app.bundleIdentifier.toLower();
            if (!fresh.paths.contains(key))
                fresh.paths.insert(key, app.bundlePath);
        }
        current = std::move(fresh);
    }
    return current->paths.value(bundleID.toLower());
}

void reset()
{
    QMutexLocker lock(&indexMutex());
    index().reset();
}

} // namespace InstalledAppIndex
