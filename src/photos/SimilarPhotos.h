#pragma once

#include "photos/ImageFeaturePrinter.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

#include "foundation/FileSnapshot.h"

// The similar-photo search: collects the pictures in some folders, prints
// each one's features, groups the look-alikes around an anchor, puts the
// best copy of each group first and the groups in order of what they could
// free. Stateless; runs on the calling (worker) thread and stops early when
// the thread's task is cancelled (Task::isCancelled), then returning no groups.
namespace SimilarPhotos {

struct Photo
{
    QUuid id = QUuid::createUuid();
    QString url; // absolute path
    qint64 size = 0;
    QDateTime date; // creation date, else modification date, else the distant past
    bool selected = false;
    std::optional<QSizeF> pixels; // read once the photo is in a group
    float distance = 0;           // to the group's anchor
    // The file as the walk found it, so a removal leaves a file changed
    // since alone. Not part of the photo's equality.
    std::optional<FileSnapshot> snapshot;

    friend bool operator==(const Photo &a, const Photo &b)
    {
        return a.id == b.id && a.url == b.url && a.size == b.size && a.date == b.date && a.selected == b.selected
               && a.pixels == b.pixels && a.distance == b.distance;
    }
    friend bool operator!=(const Photo &a, const Photo &b) { return !(a == b); }
};
size_t qHash(const Photo &photo, size_t seed = 0) noexcept;

struct Group
{
    QUuid id = QUuid::createUuid();
    QList<Photo> photos;

    // Bytes freed by removing every photo but the first.
    qint64 saving() const;
};

struct Result
{
    QList<Group> groups;
    int photoCount = 0;
};

using Progress = std::function<void(const QString &)>;

constexpr qint64 minimumBytes = 20000;    // files of this size or smaller are left out
constexpr int maximumPhotos = 4000;       // the collection stops here
constexpr int progressInterval = 5;       // a status text before every fifth print
constexpr int fullComparisonLimit = 1500; // up to this count every pair is compared
constexpr int comparisonWindow = 150;     // above it, each photo meets the next 150

// "jpg", "jpeg", "png", "heic", "heif", "tiff", "tif", "bmp", "gif", "webp".
const QSet<QString> &imageExtensions();

// The status texts, by the language rule.
QString analyzingText(int position, int count); // position is 1-based
QString comparingText();

// The pictures under `roots`, in the roots' order: hidden entries and package
// contents left out, files over minimumBytes with an image extension, each
// file once (by canonical path), at most maximumPhotos, sorted by date
// (oldest first, stable). Empty when cancelled.
QList<Photo> collect(const QStringList &roots);

// Anchor grouping over photos in date order and their prints (none where a
// print failed): two photos are similar when their distance is below
// `threshold`. Groups come out unsorted and without pixel sizes.
QList<Group> group(const QList<Photo> &photos, const QList<std::optional<ImageFeaturePrinter::Print>> &prints,
                   float threshold, const ImageFeaturePrinter &printer);

// Reads each photo's pixel size, puts the largest picture first (by area,
// then by file size; unreadable sizes last), and orders the groups by saving.
void finish(QList<Group> &groups, const ImageFeaturePrinter &printer);

// The whole search. The prints are computed on a pool; the status texts and
// the cancellation points keep the order of the photos.
Result analyze(const QStringList &roots, float threshold, const Progress &progress, const ImageFeaturePrinter &printer);

} // namespace SimilarPhotos
