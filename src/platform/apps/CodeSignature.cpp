/*
 * Answers signature and team queries from two in-memory tables keyed by the path exactly as given.
 * The setters fill them, one mutex guards both, and a path without an entry gives a default
 * result.
 */
#include "platform/apps/CodeSignature.h"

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
QHash<QString, CodeSignatureInfo> &signatures()
{
    static QHash<QString, CodeSignatureInfo> s;
    return s;
}
} // namespace

CodeSignatureInfo inspect(const QString &path)
{
    QMutexLocker locker(&lock());
    return signatures().value(path);
}

void setCodeSignatureForTests(const QString &path, const std::optional<CodeSignatureInfo> &info)
{
    QMutexLocker locker(&lock());
    if (info)
        signatures().insert(path, *info);
    else
        signatures().remove(path);
}

std::optional<QString> teamIdentifier(const QString &path)
{
    QMutexLocker locker(&lock());
    const auto it = teams().constFind(path);
    if (it != teams().constEnd())
        return *it;
    // Reads the table directly: the mutex is already held and not recursive, so calling inspect
    // here would deadlock.
    return signatures().value(path).team;
}

void setTeamIdentifierForTests(const QString &path, const QString &team)
{
    QMutexLocker locker(&lock());
    if (team.isEmpty())
        teams().remove(path);
    else
        teams().insert(path, team);
}

} // namespace platform
