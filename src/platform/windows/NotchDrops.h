#pragma once

#include <QList>
#include <QUrl>

class QMimeData;

// What a drag on the notch carries: the file URLs of `mime`, in its order
// (other items are left out); none when it carries no file.
QList<QUrl> readFileURLs(const QMimeData *mime);
// A drag qualifies when it carries files and its source allows copying.
bool acceptsFileDrag(const QMimeData *mime, Qt::DropActions possible);
