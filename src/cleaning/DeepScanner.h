#pragma once

#include "cleaning/JunkCategory.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class ScanMeasurements;

// Seven kinds of large, rebuildable or forgotten data beyond the base junk
// categories: caches inside app containers, package-manager and updater
// caches, AI runtimes and local models, installers, project dependency and
// build folders, re-downloadable media and simulators whose runtime is gone.
// Stateless; it only proposes items, removal goes through the deletion plan.
//
// It also owns the rule the whole junk scan shares: the data of AI coding
// assistants (sessions, memory, settings, extensions) is never offered.
namespace DeepScanner {

// One hit before measurement.
struct Candidate
{
    QString url;
    bool selected = false;            // proposed pre-selection, before the measurement rules
    std::optional<QString> note;      // already in the current language
    QStringList owners;               // bundle identifiers; become the item's stoppedOwnerIDs
    bool heldForRunningOwner = false; // would be pre-selected but for a running owner
};

// One row of the category table.
struct CategoryRow
{
    QString id;
    const char *titleZh;
    const char *titleEn;
    const char *subtitleZh;
    const char *subtitleEn;
    QString symbol;
    QColor color;
    bool review;
    qint64 minimumSize; // smallest measured size, in bytes, for an item to be listed
};

enum Category { sandboxCache, moreCaches, aiRuntime, installers, devArtifacts, media, simulators };

// The seven categories, in scan order.
const QList<CategoryRow> &categoryTable();

// Runs the seven builders concurrently and returns their categories in table
// order, also the empty ones. Blocking: call it from a background thread.
// Never fails; cancelling the calling task shows as scanCancelled.
QList<JunkCategory> scanAll();

// The 20 folders of AI assistants' own data, rebuilt on each call.
QStringList keptAIPaths();
// True when the path is, lies in or contains kept AI data; a known cache
// folder directly inside an app's support folder is never kept.
bool isKeptAIData(const QString &path);

// The same rule with the kept folders resolved once, for testing a run of
// paths (a scan asks it for every location it finds).
class KeptAIData
{
public:
    KeptAIData();
    bool contains(const QString &path) const;
    // The same for a clean path whose canonical form (FS::canonicalPath) is known.
    bool contains(const QString &path, const QString &canonical) const;

private:
    QString m_supportFolder;
    QStringList m_kept; // canonical
};

// The shared finisher: drops protected, kept and repeated paths, measures the
// rest (at most 6 at a time), applies the minimum size, the notes and the
// pre-selection rule, and sorts by size, largest first. `unfaithful` are the
// places a builder found whose names are not valid UTF-8 (FS::nameRoundTrips):
// listed as unchecked with that reason, never measured or offered.
// `measurements`, when given, holds measurements the builder started early.
JunkCategory makeCategory(const CategoryRow &row, const QList<Candidate> &candidates,
                          const QStringList &unfaithful = {}, ScanMeasurements *measurements = nullptr);

// The builders, one per category.
JunkCategory buildSandboxCaches();
JunkCategory buildMoreCaches();
JunkCategory buildAIRuntimes();
JunkCategory buildInstallers();
JunkCategory buildDevArtifacts();
JunkCategory buildMedia();
JunkCategory buildSimulators();

// The installer and project-artefact searches behind buildInstallers and
// buildDevArtifacts are declared in cleaning/ArtifactSearch.h.

} // namespace DeepScanner
