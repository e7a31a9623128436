#pragma once

#include "foundation/FileSnapshot.h"
#include "photos/PhotoSlimKind.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Photo slimming below its page: how a file's name and size make it a
// candidate, the folders a scan walks and the walk itself.
namespace PhotoSlim {

// One candidate file.
struct SlimFile
{
    QString url; // absolute path
    PhotoSlimKind::Kind kind = PhotoSlimKind::screenshots;
    qint64 size = 0;
    QDateTime date; // modification date; the scan's start when there is none
    bool selected = false;
    // The file as the walk found it, so a removal leaves a file changed since
    // alone. Not part of the file's equality.
    std::optional<FileSnapshot> snapshot;

    friend bool operator==(const SlimFile &a, const SlimFile &b)
    {
        return a.url == b.url && a.kind == b.kind && a.size == b.size && a.date == b.date && a.selected == b.selected;
    }
};

// A Photos library bundle, measured whole.
struct LibraryInfo
{
    QString url;
    qint64 size = 0; // allocated bytes

    friend bool operator==(const LibraryInfo &a, const LibraryInfo &b) { return a.url == b.url && a.size == b.size; }
};

struct ScanResult
{
    QList<SlimFile> files; // largest first
    QList<LibraryInfo> libraries;
};

// The kind of a file from its name and size; none when it is no candidate.
std::optional<PhotoSlimKind::Kind> classify(const QString &name, qint64 size);

// Desktop, Downloads, Pictures, Movies and Documents of the home folder, and
// the system's screenshot folder when it lies outside all five.
QStringList scanFolders();

// Walks `folders` (hidden entries out, at most six levels deep, bundles not
// entered, Photos libraries measured whole, each file once) and returns the
// candidates largest first. Screenshots and recordings older than 30 days
// before `now` come selected.
ScanResult scan(const QStringList &folders, const QDateTime &now);

} // namespace PhotoSlim
