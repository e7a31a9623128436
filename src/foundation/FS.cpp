#include "foundation/FS.h"

#include "platform/ProcessInfo.h"
#include "platform/SystemPaths.h"

#include <QDir>
#include <QFileInfo>

namespace FS {

QString home()
{
    // Read each time: tests set the variable per case. The product ignores it.
    static const bool isTestProcess = platform::processName() == QLatin1String("VeskTests");
    if (isTestProcess) {
        const QString test = qEnvironmentVariable("VESK_TEST_HOME");
        if (!test.isEmpty())
            return QDir::cleanPath(test);
    }
    static const QString real = QDir::cleanPath(platform::systemHome());
    return real;
}

QString userLibrary(const QString &relative)
{
    QString path = home() + QStringLiteral("/Library");
    if (!relative.isEmpty())
        path += QLatin1Char('/') + relative;
    return QDir::cleanPath(path);
}

bool isInContainers(const QString &path)
{
    const QString p = QDir::cleanPath(QDir(QStringLiteral("/")).absoluteFilePath(path));
    return p.startsWith(userLibrary(QStringLiteral("Containers")) + QLatin1Char('/'))
           || p.startsWith(userLibrary(QStringLiteral("Group Containers")) + QLatin1Char('/'));
}

QString normalizePath(const QString &path)
{
    QString p = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    for (const char *root : {"/var", "/etc", "/tmp"}) {
        const QString r = QString::fromLatin1(root);
        if (p == r || p.startsWith(r + QLatin1Char('/'))) {
            p.prepend(QStringLiteral("/private"));
            break;
        }
    }
    if (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

namespace {

// Resolves links in an existing prefix of `path` and appends the rest as is.
QString resolveAsFarAsPossible(const QString &path)
{
    QString existing = path;
    QStringList rest;
    while (!existing.isEmpty() && existing != QLatin1String("/")) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty()) {
            existing = canonical;
            break;
        }
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        rest.prepend(existing.mid(slash + 1));
        existing = slash <= 0 ? QStringLiteral("/") : existing.left(slash);
    }
    QString out = existing;
    for (const QString &component : rest) {
        if (!out.endsWith(QLatin1Char('/')))
            out += QLatin1Char('/');
        out += component;
    }
    return out;
}

} // namespace

QString canonicalPath(const QString &path)
{
    const QString n = normalizePath(path);
    if (n == QLatin1String("/"))
        return n;
    const qsizetype slash = n.lastIndexOf(QLatin1Char('/'));
    const QString parent = slash <= 0 ? QStringLiteral("/") : n.left(slash);
    const QString last = n.mid(slash + 1);
    QString resolvedParent = resolveAsFarAsPossible(platform::openablePath(parent));
    if (!resolvedParent.endsWith(QLatin1Char('/')))
        resolvedParent += QLatin1Char('/');
    return normalizePath(resolvedParent + last);
}

} // namespace FS
