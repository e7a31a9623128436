#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <optional>

// The image files of the clipboard history, worked on the history's one
// serial image queue (never on the GUI thread).
namespace ClipboardImages {

struct Stored
{
    QString name; // first 24 digest digits + ".png" or ".tiff"
    QString digest;
    qint64 bytes = 0; // image file plus thumbnail
};

// Checks and stores copied image data in `folder`: at most 16 megapixels
// and 8 bits a sample, readable, with a PNG thumbnail of at most 512 pixels
// beside it ("<name>.thumb.png"). None when refused or not written.
std::optional<Stored> storeImage(const QByteArray &data, const QString &folder);

// Rebuilds the thumbnail of `name` when it is missing; true when one was made.
bool restoreThumbnail(const QString &folder, const QString &name);

// Deletes the entries of `folder` (not recursing) whose name, without any
// ".thumb.png", is not one of `names`.
void removeOrphans(const QString &folder, const QSet<QString> &names);

// Makes `path` (and its parents) a folder private to the user, also when it
// exists already; false when it is not a folder afterwards.
bool makePrivateFolder(const QString &path);

} // namespace ClipboardImages
