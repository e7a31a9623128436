/*
 * Filters a drag's URLs down to local files, and accepts the drag only if one remains and copying
 * is possible.
 */
#include "platform/windows/NotchDrops.h"

#include <QMimeData>

QList<QUrl> readFileURLs(const QMimeData *mime)
{
    QList<QUrl> files;
    // Null mime data counts as carrying no files.
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

bool acceptsFileDrag(const QMimeData *mime, Qt::DropActions possible)
{
    return possible.testFlag(Qt::CopyAction) && !readFileURLs(mime).isEmpty();
}
