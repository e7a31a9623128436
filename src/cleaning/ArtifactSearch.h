#pragma once

#include "cleaning/DeepScanner.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

// The installer search and the project-artefact search of the deep scanner:
// their tables, the walks and the candidates they propose.
namespace DeepScanner {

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
// path is not valid UTF-8 go to `unfaithful` (when given) instead. `found`
// (when given) hears of each artefact as soon as the walk meets it, on the
// walking thread, so that its measurement can start while the walk goes on.
QList<std::pair<QString, QString>> findArtifacts(const QStringList &roots, int maxLevel, double timeBudget,
                                                 QStringList *unfaithful = nullptr,
                                                 const std::function<void(const QString &)> &found = {});
// Folders whose AI-assistant markers were looked for, with the assistant of
// the first marker found there: many artefacts share their project folders,
// so one search probes each folder's markers once.
using AIMarkerProbes = QHash<QString, std::optional<QString>>;
// The candidate of one artefact folder, with a note that helps decide.
Candidate projectCandidate(const QString &url, const QString &name, const QDateTime &cutoff);
Candidate projectCandidate(const QString &url, const QString &name, const QDateTime &cutoff, AIMarkerProbes &probes);
// The AI assistant working on the folder, its parent or grandparent (never
// the home folder itself), by its marker files.
std::optional<QString> aiAssistant(const QString &folder);
std::optional<QString> aiAssistant(const QString &folder, AIMarkerProbes &probes);

} // namespace DeepScanner
