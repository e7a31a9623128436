#pragma once

#include "foundation/JunkCategory.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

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
    bool selected = false;         // proposed pre-selection, before the measurement rules
    std::optional<QString> note;   // already in the current language
    QStringList owners;            // bundle identifiers; become the item's stoppedOwnerIDs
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

private:
    QString m_supportFolder;
    QStringList m_kept; // canonical
};

// The shared finisher: drops protected, kept and repeated paths, measures the
// rest (at most 6 at a time), applies the minimum size, the notes and the
// pre-selection rule, and sorts by size, largest first. `unfaithful` are the
// places a builder found whose names are not valid UTF-8 (FS::nameRoundTrips):
// listed as unchecked with that reason, never measured or offered.
JunkCategory makeCategory(const CategoryRow &row, const QList<Candidate> &candidates,
                          const QStringList &unfaithful = {});

// The builders, one per category.
JunkCategory buildSandboxCaches();
JunkCategory buildMoreCaches();
JunkCategory buildAIRuntimes();
JunkCategory buildInstallers();
JunkCategory buildDevArtifacts();
JunkCategory buildMedia();
JunkCategory buildSimulators();

// --- Installer and project-artefact search ------------------------------------

// One kind of project build artefact.
struct ArtifactRule
{
    QString name;        // folder name, exact and case-sensitive
    QStringList markers; // files that prove the project; empty: the name is enough
    bool inside;         // markers inside the folder itself, else in its parent
};

const QList<ArtifactRule> &artifactRules();
// (marker relative to the folder checked, assistant name), in check order.
const QList<std::pair<QString, QString>> &aiMarkers();
// Lower-case extensions of installer files.
const QSet<QString> &installerExtensions();
// Home-relative folders the project search starts from, in order.
const QStringList &projectRootNames();

// The existing project root folders, in table order.
QStringList projectRoots();
// Installers in ~/Downloads (two levels) and on the Desktop (one level), then
// the "Install macOS" applications. Never pre-selected. Installers whose path
// is not valid UTF-8 go to `unfaithful` (when given) instead.
QList<Candidate> installerCandidates(QStringList *unfaithful = nullptr);
// Artefact folders below the roots with their project names, in the order
// found; stops at the time budget (seconds) with what it has. Artefacts whose
// path is not valid UTF-8 go to `unfaithful` (when given) instead.
QList<std::pair<QString, QString>> findArtifacts(const QStringList &roots, int maxLevel, double timeBudget,
                                                 QStringList *unfaithful = nullptr);
// The candidate of one artefact folder, with a note that helps decide.
Candidate projectCandidate(const QString &url, const QString &name, const QDateTime &cutoff);
// The AI assistant working on the folder, its parent or grandparent (never
// the home folder itself), by its marker files.
std::optional<QString> aiAssistant(const QString &folder);

} // namespace DeepScanner
