#include "design/Files.h"

#include "foundation/FS.h"
#include "platform/FileViewer.h"

Files *Files::instance()
{
    static Files *files = new Files;
    return files;
}

Files *Files::create(QQmlEngine *, QJSEngine *)
{
    Files *files = instance();
    QJSEngine::setObjectOwnership(files, QJSEngine::CppOwnership);
    return files;
}

void Files::reveal(const QUrl &url)
{
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
    if (!path.isEmpty())
        platform::revealInFileManager(path);
}

QString Files::tildePath(const QString &path)
{
    const QString home = FS::home();
    if (home.isEmpty() || home == QLatin1String("/"))
        return path;
    QString shown = path;
    shown.replace(home, QStringLiteral("~"));
    return shown;
}

QString Files::lastComponent(const QString &path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? p : p.mid(slash + 1);
}
