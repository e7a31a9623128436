/*
 * Holds the latest scan's extensions together with the user's ticks, and derives the page's rows,
 * counts and removals from them. A reload scans on a worker and swaps the result in on the GUI
 * thread. A removal measures, deletes and then reloads, so the list is replaced by a new scan and
 * not edited in place. Whether a browser runs is asked afresh at each use and not stored, so two
 * calls in a row may answer differently. A new list is announced by extsChanged, which also raises
 * changed for everything derived from it.
 */
#include "apps/ExtensionsModel.h"

#include "foundation/CoreSettings.h"
#include "foundation/DeleteMode.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/FileItem.h"
#include "foundation/IfAlive.h"
#include "foundation/InstalledAppIndex.h"
#include "foundation/Lang.h"
#include "foundation/RunningApps.h"
#include "platform/system/HostPlaces.h"
#include "platform/system/SystemLocations.h"

#include <QMap>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent>

#include <algorithm>

namespace {

// Carries the worker's whole result to the GUI thread in one piece, so that the list and the
// browser paths are replaced together.
struct Scanned
{
    QList<BrowserExtensions::Ext> exts;
    // Keyed by the browser's bundle id; an empty path records that the lookup found nothing, which
    // keeps it from being repeated in the same scan.
    QHash<QString, QString> apps;
};

// The browser that owns the extension runs, under any of its identifiers.
bool browserRuns(const BrowserExtensions::Ext &ext)
{
    return RunningApps::isRunning(ext.bundleID)
           || std::any_of(ext.alsoRunsAs.begin(), ext.alsoRunsAs.end(),
                          [](const QString &id) { return RunningApps::isRunning(id); });
}

// False for an extension that cannot be removed at all, even while its browser runs: blocked means
// that only the running browser stands in the way.
bool blocked(const BrowserExtensions::Ext &ext)
{
    return ext.removable && browserRuns(ext);
}

// A manifest's name or version for a one-line label: its line breaks and
// tabs as spaces, so that the whole text reads on the row.
QString shownLine(QString text)
{
    // The text is a copy, and each character is swapped for one space, so the length stays the
    // same: "a\r\nb" becomes "a", two spaces, "b".
    for (QChar &c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text;
}

} // namespace

ExtensionsModel::ExtensionsModel(QObject *parent)
    : QObject(parent)
    , m_scanner(&BrowserExtensions::scan)
{
    // The groups and the removable counts notify through changed alone, so a new list has to raise
    // that signal too.
    connect(this, &ExtensionsModel::extsChanged, this, &ExtensionsModel::changed);
    // The list stays as it is, but texts chosen by language must be read again.
    CoreSettings::language.onChanged(this, [this] { emit changed(); });
}

void ExtensionsModel::setLoading(bool value)
{
    // Overlapping reloads announce the loading state once, not once per scan.
    if (value == m_loading)
        return;
    m_loading = value;
    emit loadingChanged();
}

void ExtensionsModel::load()
{
    reload();
}

// Each scan takes the next number and its result counts only while that number is the newest. If
// scans 4 and 5 overlap and 4 ends last, 4 is not equal to m_scan (5) and its result is dropped.
// The loading state therefore lasts until the newest scan arrives.
QFuture<void> ExtensionsModel::reload()
{
    setLoading(true);
    const int scan = ++m_scan;
    QPointer<ExtensionsModel> self(this);
    // The worker gets its own copy of the scanner and does not touch the model from its thread.
    return QtConcurrent::run([scanner = m_scanner] {
               Scanned scanned;
               scanned.exts = scanner();
               // Where each browser lives, for its icon: asked here, off the GUI thread.
               for (const BrowserExtensions::Ext &ext : scanned.exts) {
                   // Many extensions can share a browser, so its path is looked up once per bundle
                   // id.
                   if (!scanned.apps.contains(ext.bundleID)) {
                       const QString app = InstalledAppIndex::applicationPath(ext.bundleID);
                       scanned.apps.insert(ext.bundleID, app.isEmpty() ? QString() : platform::systemLocation(app));
                   }
               }
               return scanned;
           })
        .then(qApp, ifAlive(this, [self, scan](const Scanned &scanned) {
                  if (!self || scan != self->m_scan)
                      return;
                  // List and paths are both in place before any signal goes out, so a slot never
                  // sees a new list with old icons. The ticks stay: one whose extension is gone
                  // has no effect, because counts and batches start from removableNow.
                  self->m_exts = scanned.exts;
                  self->m_browserApps = scanned.apps;
                  self->setLoading(false);
                  emit self->extsChanged();
              }));
}

// A label enters the map only along with an extension, so no group is empty; groupRows relies on
// this when it takes the first one.
QList<QPair<QString, QList<ExtensionsModel::Ext>>> ExtensionsModel::groups() const
{
    QMap<QString, QList<Ext>> byLabel; // plain string order of the labels
    for (const Ext &ext : m_exts)
        byLabel[ext.browser].append(ext);
    QList<QPair<QString, QList<Ext>>> groups;
    for (auto it = byLabel.begin(); it != byLabel.end(); ++it) {
        QList<Ext> exts = it.value();
        // Extensions of the same name keep their scan order, so rows do not swap places between
        // reads.
        std::stable_sort(exts.begin(), exts.end(), [](const Ext &a, const Ext &b) { return a.name < b.name; });
        groups.append({it.key(), exts});
    }
    return groups;
}

QList<ExtensionsModel::Ext> ExtensionsModel::removableNow() const
{
    QList<Ext> now;
    for (const Ext &ext : m_exts)
        if (ext.removable && !browserRuns(ext))
            now.append(ext);
    return now;
}

// Ignores running browsers, so this can be true while removableNow is empty.
bool ExtensionsModel::anyRemovable() const
{
    return std::any_of(m_exts.begin(), m_exts.end(), [](const Ext &ext) { return ext.removable; });
}

QStringList ExtensionsModel::hostBrowsers() const
{
    QStringList names;
    for (const platform::BrowserPlaces &browser : platform::HostPlaces::forHome(FS::home()).browsers())
        names.append(browser.name);
    return names;
}

// Counts through removableNow and not by the size of the ticked set: with three ticks, one of them
// in a browser started since, the answer is 2.
int ExtensionsModel::selectedNowCount() const
{
    int k = 0;
    for (const Ext &ext : removableNow())
        if (m_selected.contains(ext.id))
            ++k;
    return k;
}

void ExtensionsModel::setSelected(const QString &id, bool selected)
{
    // Text that is no valid identifier gives the null QUuid. The form without braces, as groupRows
    // hands it out, is accepted.
    const QUuid uuid(id);
    if (selected == m_selected.contains(uuid))
        return;
    if (selected)
        m_selected.insert(uuid);
    else
        m_selected.remove(uuid);
    emit changed();
}

void ExtensionsModel::setAllSelected(bool selected)
{
    // Emptied first in both cases, so ticking all also drops earlier ticks on extensions that
    // cannot be removed now.
    m_selected.clear();
    if (selected)
        for (const Ext &ext : removableNow())
            m_selected.insert(ext.id);
    emit changed();
}

// The pointer leads into m_exts and holds only until the next scan replaces the list.
const ExtensionsModel::Ext *ExtensionsModel::find(const QString &id) const
{
    const QUuid uuid(id);
    for (const Ext &ext : m_exts)
        if (ext.id == uuid)
            return &ext;
    return nullptr;
}

QFuture<void> ExtensionsModel::removeSelected()
{
    QList<Ext> chosen;
    for (const Ext &ext : removableNow())
        if (m_selected.contains(ext.id))
            chosen.append(ext);
    // With nothing to remove, no deletion is run and no reload follows.
    if (chosen.isEmpty())
        return QtFuture::makeReadyFuture();
    return run(chosen, removalTitle(chosen.size()), true);
}

QString ExtensionsModel::removalTitle(qsizetype count)
{
    return Lang::counted(count, "删除 %1 个扩展", "Remove %1 extension", "Remove %1 extensions");
}

// Tests neither the removable flag nor the browser; the overload taking an id does so before
// calling this. Ticks are kept, as only a batch clears them.
QFuture<void> ExtensionsModel::remove(const Ext &ext)
{
    return run({ext}, Lang::pick(QStringLiteral("删除扩展 "), QStringLiteral("Remove extension ")) + ext.name, false);
}

void ExtensionsModel::remove(const QString &id)
{
    // The page keeps the button disabled while the browser runs; a press
    // that races its start is still refused here.
    if (const Ext *ext = find(id); ext && ext->removable && !blocked(*ext))
        remove(*ext);
}

// Works in three stages: sizes on a worker, then the deletion request on the GUI thread, then the
// report and a reload. Each unwrap flattens a nested future, so the returned one also covers the
// closing reload.
QFuture<void> ExtensionsModel::run(const QList<Ext> &exts, const QString &title, bool clearSelection)
{
    // Parallel lists: index i means the same extension in each, and in the sizes measured later.
    // They are copies, because `exts` may be gone or replaced before the later stages run.
    QStringList paths;
    QList<std::optional<FileSnapshot>> snapshots;
    QList<std::optional<QDateTime>> scanned;
    for (const Ext &ext : exts) {
        paths.append(ext.url);
        snapshots.append(ext.snapshot);
        scanned.append(ext.scannedAt);
    }
    QPointer<ExtensionsModel> self(this);
    return QtConcurrent::run([paths] {
               QList<qint64> sizes;
               for (const QString &path : paths)
                   sizes.append(FS::allocatedSize(path).bytes);
               return sizes;
           })
        .then(qApp, ifAlive(this,
                            [paths, snapshots, scanned, title](const QList<qint64> &sizes) {
                                DeletionEngine::RunRequest request;
                                for (qsizetype i = 0; i < paths.size(); ++i) {
                                    FileItem item;
                                    item.url = paths[i];
                                    item.size = sizes.value(i);
                                    item.snapshot = snapshots.value(i);
                                    // Deleted for good, a folder must hold
                                    // nothing changed since the scan.
                                    item.scannedAt = scanned.value(i);
                                    item.kind = ItemKind::other;
                                    item.selected = true;
                                    request.items.append(item);
                                }
                                // Read after the measuring, so a mode changed in the meantime
                                // applies.
                                request.mode = DeleteMode::current();
                                request.recordTitle = title;
                                request.retryAsAdministrator = false;
                                request.returnPermissionFailures = false;
                                return DeletionEngine::run(request).result();
                            }))
        .unwrap()
        .then(qApp, ifAlive(this,
                            [self, clearSelection](const RemoveResult &result) {
                                if (!self)
                                    return QFuture<void>();
                                // Registered before the reload, so that an undo of this record can
                                // bring the extension back into the list.
                                self->m_removals.add(result.recordID);
                                emit self->feedback(Feedback::cleanup(result, Lang::pick("已删除", "Removed")));
                                // The ticks go whatever the result was, and changed is raised here
                                // because the new list arrives only after the next scan.
                                if (clearSelection) {
                                    self->m_selected.clear();
                                    emit self->changed();
                                }
                                // What could not be deleted is still on disk and so is found
                                // again.
                                return self->reload();
                            }))
        .unwrap();
}

QVariantList ExtensionsModel::groupRows() const
{
    QVariantList rows;
    for (const auto &[label, exts] : groups()) {
        QVariantList items;
        for (const Ext &ext : exts) {
            items.append(QVariantMap{
                {QStringLiteral("id"), ext.id.toString(QUuid::WithoutBraces)},
                {QStringLiteral("name"), shownLine(ext.name)},
                {QStringLiteral("version"), shownLine(ext.version)},
                {QStringLiteral("path"), platform::systemLocation(ext.url)},
                {QStringLiteral("url"), QUrl::fromLocalFile(platform::systemLocation(ext.url))},
                {QStringLiteral("browser"), ext.browser},
                {QStringLiteral("safari"), ext.bundleID == QLatin1String("com.apple.Safari")},
                {QStringLiteral("removable"), ext.removable},
                {QStringLiteral("blocked"), blocked(ext)},
                {QStringLiteral("selected"), m_selected.contains(ext.id)},
            });
        }
        // Icon and blocked state come from the first extension in name order; a browser without a
        // known path gives an empty icon.
        rows.append(QVariantMap{
            {QStringLiteral("label"), label},
            {QStringLiteral("icon"), m_browserApps.value(exts.first().bundleID)},
            {QStringLiteral("count"), int(exts.size())},
            {QStringLiteral("blocked"), blocked(exts.first())},
            {QStringLiteral("exts"), items},
        });
    }
    return rows;
}

#include "moc_ExtensionsModel.cpp"
