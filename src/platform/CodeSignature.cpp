/*
 * Keeps a process-wide table from bundle path to team identifier, filled only by the test setter
 * and guarded by one mutex.
 */
#include "platform/CodeSignature.h"

#include <QHash>
#include <QMutex>

namespace platform {

namespace {
QMutex &lock()
{
    static QMutex m;
    return m;
}
QHash<QString, QString> &teams()
{
    static QHash<QString, QString> t;
    return t;
}
} // namespace

std::optional<QString> teamIdentifier(const QString &path)
{
    QMutexLocker locker(&lock());
    const auto it = teams().constFind(path);
    if (it == teams().constEnd())
        return std::nullopt;
    return *it;
}

void setTeamIdentifierForTests(const QString &path, const QString &team)
{
    QMutexLocker locker(&lock());
    // Removing the entry makes teamIdentifier return nullopt rather than an empty string.
    if (team.isEmpty())
        teams().remove(path);
    else
        teams().insert(path, team);
}

} // namespace platform
