/*
 * Hands paths to the file manager and turns paths and names into text fit for display. The helpers
 * are static and keep no state; the shared object exists so QML can call them.
 */
#include "design/Files.h"

#include "foundation/FS.h"
#include "foundation/Format.h"
#include "platform/desktop/FileViewer.h"

#include <QTextDocument>

Files *Files::shared()
{
    static Files *files = new Files;
    return files;
}

Files *Files::create(QQmlEngine *, QJSEngine *)
{
    Files *files = shared();
    QJSEngine::setObjectOwnership(files, QJSEngine::CppOwnership);
    return files;
}

void Files::reveal(const QUrl &url)
{
    // A URL that is not a local file is passed on as its full text.
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
    if (!path.isEmpty())
        platform::revealInFileManager(path);
}

void Files::revealPath(const QString &path)
{
    if (!path.isEmpty())
        platform::revealInFileManager(path);
}

QString Files::tildePath(const QString &path)
{
    return oneLineName(FS::tildePath(path));
}

QString Files::lastComponent(const QString &path)
{
    return oneLineName(FS::lastComponent(path));
}

#include "moc_Files.cpp"

QString Files::asWritten(const QString &text)
{
    // Escaping plain text too would show its entities literally wherever it is not read as markup.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}
