#include "platform/Trash.h"

#include "platform/SystemLocations.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace platform {

namespace {

// "report.pdf" → ("report", "pdf"); "archive" and ".hidden" have no extension.
std::pair<QString, QString> splitExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1)
        return {name, QString()};
    return {name.left(dot), name.mid(dot + 1)};
}

QString lastComponent(const QString &path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

Trash Trash::forHome(const QString &home)
{
    return Trash(home + QStringLiteral("/.Trash"));
}

Trash::Trash(QString root)
    : m_root(std::move(root))
{
}

TrashName Trash::freeName(const QString &name, const QSet<QString> &taken, NameMemory *memory) const
{
    // ENOENT is the only answer that makes a location free; any other error
    // would come back for every number, so it ends the search.
    const QString first = m_root + QLatin1Char('/') + name;
    if (!taken.contains(first)) {
        const FileError status = linkStatus(first);
        if (status.isMissing())
            return {first, {}};
        if (!status.ok())
            return {QString(), status};
    }
    const auto [base, ext] = splitExtension(name);
    const QString prefix = m_root + QLatin1Char('/') + base + QLatin1Char(' ');
    QString suffix;
    if (!ext.isEmpty())
        suffix = QLatin1Char('.') + ext;
    for (int n = memory ? memory->m_next.value(name, 2) : 2; n <= maxNameNumber; ++n) {
        const QString candidate = prefix + QString::number(n) + suffix;
        if (taken.contains(candidate))
            continue;
        const FileError status = linkStatus(candidate);
        if (status.ok())
            continue;
        if (!status.isMissing())
            return {QString(), status};
        if (memory)
            memory->m_next.insert(name, n + 1);
        return {candidate, {}};
    }
    if (memory)
        memory->m_next.insert(name, maxNameNumber + 1);
    return {QString(), {EEXIST}};
}

QString Trash::freeName(const QString &name, const QSet<QString> &taken) const
{
    return freeName(name, taken, nullptr).location;
}

FileError Trash::ensureRoot() const
{
    const QByteArray root = QFile::encodeName(openablePath(m_root));
    struct stat st;
    if (stat(root.constData(), &st) == 0)
        return {S_ISDIR(st.st_mode) ? 0 : ENOTDIR};
    if (errno != ENOENT)
        return {errno};
    if (!linkStatus(m_root).isMissing()) // a dangling link
        return {ENOTDIR};
    if (mkdir(root.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return {errno};
    return {};
}

TrashMove Trash::moveItem(const QString &path, NameMemory *memory) const
{
    if (const int fault = testFault(path))
        return {QString(), {fault}};
    // Within a run the Trash folder is looked at once; should it go meanwhile,
    // the rename says ENOENT and it is looked at again.
    bool rootSeen = memory && memory->m_rootReady;
    if (!rootSeen) {
        if (const FileError root = ensureRoot(); !root.ok())
            return {QString(), root, false, true};
        if (memory)
            memory->m_rootReady = true;
    }

    const QString name = lastComponent(path);
    QSet<QString> tried;
    for (;;) {
        const TrashName free = freeName(name, tried, memory);
        if (!free.error.ok())
            return {QString(), free.error, false, true};
        const QString &target = free.location;
        const FileError renamed = renameNoReplace(path, target);
        if (renamed.ok())
            return {target, {}};
        if (renamed.code == EEXIST) { // taken meanwhile: try the next name
            tried.insert(target);
            continue;
        }
        if (renamed.isMissing() && rootSeen) { // the item, or the Trash folder, is gone
            rootSeen = false;
            if (const FileError root = ensureRoot(); !root.ok())
                return {QString(), root, false, true};
            continue;
        }
        if (renamed.code != EXDEV)
            return {QString(), renamed};

        // Another device: copy, then remove the original.
        const CopyMove copied = moveByCopy(path, target);
        if (copied.partial)
            return {target, copied.error, true};
        if (copied.error.code == EEXIST) {
            tried.insert(target);
            continue;
        }
        if (!copied.error.ok())
            return {QString(), copied.error};
        return {target, {}};
    }
}

} // namespace platform
