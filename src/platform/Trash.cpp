#include "platform/Trash.h"

#include "platform/SystemPaths.h"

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

QString Trash::freeName(const QString &name, const QSet<QString> &taken) const
{
    const QString first = m_root + QLatin1Char('/') + name;
    if (!taken.contains(first) && linkStatus(first).isMissing())
        return first;
    const auto [base, ext] = splitExtension(name);
    for (int n = 2;; ++n) {
        QString candidate = m_root + QLatin1Char('/') + base + QLatin1Char(' ') + QString::number(n);
        if (!ext.isEmpty())
            candidate += QLatin1Char('.') + ext;
        if (!taken.contains(candidate) && linkStatus(candidate).isMissing())
            return candidate;
    }
}

FileError Trash::ensureRoot() const
{
    if (!linkStatus(m_root).isMissing())
        return {};
    if (mkdir(QFile::encodeName(openablePath(m_root)).constData(), S_IRWXU) != 0 && errno != EEXIST)
        return {errno};
    return {};
}

TrashMove Trash::moveItem(const QString &path) const
{
    if (const int fault = testFault(path))
        return {QString(), {fault}};
    if (const FileError status = linkStatus(path); !status.ok())
        return {QString(), status};
    if (const FileError root = ensureRoot(); !root.ok())
        return {QString(), root};

    const QString name = lastComponent(path);
    QSet<QString> tried;
    for (;;) {
        const QString target = freeName(name, tried);
        const FileError renamed = renameNoReplace(path, target);
        if (renamed.ok())
            return {target, {}};
        if (renamed.code == EEXIST) { // taken meanwhile: try the next name
            tried.insert(target);
            continue;
        }
        if (renamed.code != EXDEV)
            return {QString(), renamed};

        // Another device: copy, then remove the original.
        const FileError copied = copyItem(path, target);
        if (copied.code == EEXIST) {
            tried.insert(target);
            continue;
        }
        if (!copied.ok()) {
            removeItem(target);
            return {QString(), copied};
        }
        const FileError removed = removeItem(path);
        if (!removed.ok()) {
            // The copy stays in the Trash: part of the original may already be
            // gone, and the copy is then the only complete one.
            return {QString(), removed};
        }
        return {target, {}};
    }
}

} // namespace platform
