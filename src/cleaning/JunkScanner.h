#pragma once

#include "cleaning/JunkCategory.h"
#include "foundation/FileItem.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class ScanMeasurements;

// Finds rebuildable junk in the fourteen base categories and assembles them,
// with the leftovers of removed applications and the deep categories, into one
// list without duplicates. Keeps no state between scans.
namespace JunkScanner {

// One base category definition.
struct Spec
{
    QString id;
    QString title;
    QString subtitle;
    QString symbol;
    QColor color;
    QStringList roots;   // folders whose direct children become items
    QStringList singles; // files or folders taken whole
    bool selected = false;
    QSet<QString> exclude;
    std::optional<int> olderThanDays;
    bool alwaysPermanent = false;
    bool review = false;
};

// Counts finished units of one scan; shared by all its concurrent units.
class Counter
{
public:
    int next();

private:
    QMutex m_lock;
    int m_n = 0;
};

// (done, total, label); called on the scanning threads.
using Progress = std::function<void(int, int, const QString &)>;

// A found location before measurement.
struct Found
{
    QStringList paths;
    QStringList unreadable;
    QHash<QString, QString> reasons; // unreadable path -> its own reason, where it has one
    bool needsFDA = false;
};

QList<Spec> baseSpecs();
const QSet<QString> &coveredCacheNames();
QStringList cnAppCacheFolders();
const QStringList &aiBundlePrefixes();

// Lists one spec's locations (roots' children and singles), filtered.
Found enumerate(const Spec &spec);
// Measures and annotates the found locations into the category; within a
// scan, through the measurements its units share.
JunkCategory annotate(const Spec &spec, const Found &found, ScanMeasurements *measurements = nullptr);
// Both halves for one spec.
JunkCategory scanSpec(const Spec &spec, ScanMeasurements *measurements = nullptr);

// The base categories of `specs` (baseSpecs(), built once by the caller, who
// also sizes the progress with them) and the leftovers, as (index, category)
// ordered by index.
QList<std::pair<int, JunkCategory>> scan(const QList<Spec> &specs, const Progress &progress, Counter &counter,
                                         int total);
// The deep categories; advances the counter and reports "Deep analysis".
QList<JunkCategory> deepAnalysis(const Progress &progress, Counter &counter, int total);

JunkCategory orphansCategory(const QList<FileItem> &items);

// The comparison key of an item: normalised, parent's links resolved.
QString canonicalKey(const QString &path);
// canonicalKey of each path, each parent folder resolved once.
QStringList canonicalKeys(const QStringList &paths);
QList<JunkCategory> assemble(QList<JunkCategory> categories);

} // namespace JunkScanner
