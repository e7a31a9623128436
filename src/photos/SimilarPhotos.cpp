/*
 * Finds groups of look-alike pictures under a set of folders. analyze drives the work: collect
 * walks the folders into a list sorted by date, a thread pool computes the prints, group compares
 * them by distance, and finish reads pixel sizes and sorts the outcome. The date order matters,
 * because in a large collection group compares a photo only with its near neighbours in the list.
 * Photos and prints are matched by index, so both lists must keep the same order.
 */
#include "photos/SimilarPhotos.h"

#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "foundation/ScanCoverage.h"
#include "foundation/StorageWalk.h"
#include "foundation/Task.h"

#include <QFuture>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cstring>
#include <limits>

namespace SimilarPhotos {

namespace {

// The pool the prints are computed on: decoding is CPU work, one thread per core.
QThreadPool &printPool()
{
    // Created on first use and never deleted, so no pool destructor runs at program exit.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        return p;
    }();
    return *pool;
}

bool hasImageExtension(const char *name)
{
    const char *dot = std::strrchr(name, '.');
    // A dot at the very start or the very end gives no extension: ".jpg" and "photo." fail here,
    // while "a.b.JPG" goes on with "JPG".
    if (!dot || dot == name || dot[1] == '\0')
        return false;
    return imageExtensions().contains(QString::fromUtf8(dot + 1).toLower());
}

// A missing size counts as 0, which is what sends unreadable pictures to the end of their group in
// finish.
double area(const Photo &photo)
{
    return photo.pixels ? photo.pixels->width() * photo.pixels->height() : 0.0;
}

} // namespace

// A field hashed here must also be compared by operator==, or equal photos could get different
// hashes; that is why snapshot is left out.
size_t qHash(const Photo &photo, size_t seed) noexcept
{
    QtPrivate::QHashCombine hash;
    seed = hash(seed, photo.id);
    seed = hash(seed, photo.url);
    seed = hash(seed, photo.size);
    seed = hash(seed, photo.date);
    seed = hash(seed, photo.selected);
    seed = hash(seed, photo.pixels.has_value());
    if (photo.pixels) {
        seed = hash(seed, photo.pixels->width());
        seed = hash(seed, photo.pixels->height());
    }
    // Negative zero hashes as zero, as they compare equal.
    const float distance = photo.distance == 0.0f ? 0.0f : photo.distance;
    quint32 bits = 0;
    std::memcpy(&bits, &distance, sizeof bits);
    return hash(seed, bits);
}

// Relies on finish having put the photo to keep at index 0: sizes 5, 3 and 2 give 3 + 2 = 5. An
// empty group or a single photo gives 0.
qint64 Group::saving() const
{
    qint64 total = 0;
    for (qsizetype i = 1; i < photos.size(); ++i)
        total += photos.at(i).size;
    return total;
}

// Entries are lower case and have no dot, so a caller must lower-case the suffix before the
// lookup, as hasImageExtension does.
const QSet<QString> &imageExtensions()
{
    static const QSet<QString> extensions = {
        QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("heic"),
        QStringLiteral("heif"), QStringLiteral("tiff"), QStringLiteral("tif"), QStringLiteral("bmp"),
        QStringLiteral("gif"),  QStringLiteral("webp"),
    };
    return extensions;
}

QString analyzingText(int position, int count)
{
    return Lang::isEnglish() ? QStringLiteral("Analyzing photo %1 of %2").arg(position).arg(count)
                             : QString::fromUtf8("正在分析第 %1 / %2 张照片").arg(position).arg(count);
}

QString comparingText()
{
    return Lang::pick("正在比对相似度…", "Comparing similarity…");
}

QList<Photo> collect(const QStringList &roots)
{
    QList<Photo> photos;
    QSet<QString> seen;
    FS::CanonicalCache canonical;
    // Step::stop ends the walk of one root only; these two flags also end the loop over the
    // remaining roots.
    bool full = false;
    bool cancelled = false;
    for (const QString &root : roots) {
        if (full || cancelled)
            break;
        ScanCoverage coverage; // unreadable folders are simply passed over
        StorageWalk::run(root, coverage, [&](const WalkEntry &entry) {
            if (Task::isCancelled()) {
                cancelled = true;
                return StorageWalk::Step::stop;
            }
            if (entry.isDirectory())
                return entry.isPackage() || entry.isVolume() ? StorageWalk::Step::pass : StorageWalk::Step::descend;
            // These tests come before the path is built and canonicalised, so most other files
            // cost little. A file of exactly 20000 bytes is left out, one of 20001 is taken.
            if (!entry.isRegular() || !hasImageExtension(entry.name) || entry.logicalSize() <= minimumBytes
                || !entry.pathIsText())
                return StorageWalk::Step::pass;
            const QString path = entry.path();
            // Roots such as /a and /a/b reach the same file twice. The canonical path serves only
            // as the key; the photo keeps the path under which it was first met.
            const QString key = canonical.canonical(path);
            if (seen.contains(key))
                return StorageWalk::Step::pass;
            seen.insert(key);
            Photo photo;
            photo.url = path;
            photo.size = entry.logicalSize();
            photo.date =
                entry.created().value_or(entry.modified().value_or(QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)));
            photo.snapshot = entry.snapshot();
            photos << photo;
            // The cap counts photos in walk order, before the sort, so it keeps the first ones
            // found and not the oldest.
            if (photos.size() >= maximumPhotos) {
                full = true;
                return StorageWalk::Step::stop;
            }
            return StorageWalk::Step::pass;
        });
    }
    if (cancelled)
        return {};
    // Photos taken in the same instant keep their order by path, never the
    // order the folder happened to list them in, so one search groups them
    // the same way every time.
    std::stable_sort(photos.begin(), photos.end(),
                     [](const Photo &a, const Photo &b) { return a.date != b.date ? a.date < b.date : a.url < b.url; });
    return photos;
}

// Takes each free photo in turn as an anchor and gathers later free photos close to it. Members
// are measured against the anchor only, not against each other: with a threshold of 0.4 and
// distances A-B 0.3, B-C 0.3 and A-C 0.5, A takes B, and C stays out although it resembles B.
QList<Group> group(const QList<Photo> &photos, const QList<std::optional<ImageFeaturePrinter::Print>> &prints,
                   float threshold, const ImageFeaturePrinter &printer)
{
    const qsizetype count = photos.size();
    // With 1500 photos the window reaches the end of the list from any anchor. With 2000 it is
    // 150, so the anchor at index 10 meets indexes 11 to 160.
    const qsizetype window = count <= fullComparisonLimit ? count : comparisonWindow;
    QList<bool> assigned(count, false);
    const auto printed = [&prints](qsizetype i) { return i < prints.size() && prints.at(i).has_value(); };
    QList<Group> groups;
    for (qsizetype j = 0; j < count; ++j) {
        if (assigned[j])
            continue;
        if (Task::isCancelled())
            return {};
        if (!printed(j))
            continue;
        Group candidate;
        Photo anchor = photos[j];
        anchor.distance = 0;
        candidate.photos << anchor;
        QList<qsizetype> joined;
        const qsizetype end = std::min(j + 1 + window, count);
        for (qsizetype k = j + 1; k < end; ++k) {
            if (assigned[k] || !printed(k))
                continue;
            // Prints that cannot be compared count as infinitely far apart, so they fail the
            // threshold test.
            const float d =
                printer.distance(*prints.at(j), *prints.at(k)).value_or(std::numeric_limits<float>::infinity());
            if (d < threshold) {
                Photo member = photos[k];
                member.distance = d;
                candidate.photos << member;
                joined << k;
            }
        }
        if (candidate.photos.size() < 2)
            continue;
        assigned[j] = true;
        for (qsizetype k : std::as_const(joined))
            assigned[k] = true;
        groups << candidate;
    }
    return groups;
}

// Photos must be sorted before groups, since saving() leaves out whichever photo is first. Each
// distance still refers to the anchor chosen by group, which may no longer be the first photo.
void finish(QList<Group> &groups, const ImageFeaturePrinter &printer)
{
    for (Group &group : groups) {
        for (Photo &photo : group.photos) {
            const std::optional<QSize> size = printer.pixelSize(photo.url);
            if (size)
                photo.pixels = QSizeF(size->width(), size->height());
        }
        std::stable_sort(group.photos.begin(), group.photos.end(), [](const Photo &a, const Photo &b) {
            const double areaA = area(a);
            const double areaB = area(b);
            if (areaA != areaB)
                return areaA > areaB;
            return a.size > b.size;
        });
        group.id = QUuid::createUuid();
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group &a, const Group &b) { return a.saving() > b.saving(); });
}

Result analyze(const QStringList &roots, float threshold, const Progress &progress, const ImageFeaturePrinter &printer)
{
    const QList<Photo> photos = collect(roots);
    if (Task::isCancelled())
        return {};
    Result result;
    result.photoCount = int(photos.size());

    // Every print starts at once on the pool; they are taken in order, so
    // the texts and the cancellation points follow the photos' order.
    const Task::Token token = Task::current();
    QList<QFuture<std::optional<ImageFeaturePrinter::Print>>> pending;
    pending.reserve(photos.size());
    for (const Photo &photo : photos) {
        pending << QtConcurrent::run(&printPool(), [token, path = photo.url, &printer] {
            if (token.isCancelled())
                return std::optional<ImageFeaturePrinter::Print>();
            return printer.print(path);
        });
    }
    const auto settle = [&pending] {
        // The prints still running read `printer`: they end before we return.
        for (QFuture<std::optional<ImageFeaturePrinter::Print>> &future : pending)
            future.waitForFinished();
    };
    QList<std::optional<ImageFeaturePrinter::Print>> prints;
    prints.reserve(photos.size());
    for (qsizetype i = 0; i < pending.size(); ++i) {
        if (Task::isCancelled()) {
            // Jobs that have not started yet see the cancelled token and return an empty print, so
            // this wait covers little more than the decodes under way.
            settle();
            return {{}, result.photoCount};
        }
        if (i % progressInterval == 0 && progress)
            progress(analyzingText(int(i + 1), result.photoCount));
        // Blocks until this photo's print is ready. Once the loop has run to its end, no job is
        // left that could still use the printer.
        prints << pending[i].result();
    }
    if (progress)
        progress(comparingText());

    result.groups = group(photos, prints, threshold, printer);
    // group returns an empty list when cancelled, which looks like a search without matches; this
    // check also spares finish its file reads.
    if (Task::isCancelled())
        return {{}, result.photoCount};
    finish(result.groups, printer);
    return result;
}

} // namespace SimilarPhotos
