#pragma once

#include "apps/SystemPlugin.h"
#include "foundation/Feedback.h"
#include "foundation/OwnRemovals.h"
#include "foundation/RemoveResult.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The state behind the system plug-ins page: the last scan, the selection
// (bundle paths) and whether every plug-in or only the flagged ones show.
// Lives on the GUI thread; the scan runs on a pool of its own and the
// removal goes through the deletion engine. Nothing is scanned until the
// page asks.
class SystemPluginsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by AppsPages")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // Where the host has no such plug-ins and no code-signing service (a
    // Linux home): what the empty page says; empty elsewhere.
    Q_PROPERTY(QString hostNote READ hostNote NOTIFY loadedChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(bool showAll READ showAll WRITE setShowAll NOTIFY showAllChanged)
    // Counts of the last scan: every plug-in, the orphans, and whether some
    // plug-in is neither orphan nor unsigned (the default view hides it).
    Q_PROPERTY(int pluginCount READ pluginCount NOTIFY pluginsChanged)
    Q_PROPERTY(int orphanCount READ orphanCount NOTIFY pluginsChanged)
    Q_PROPERTY(bool hasUnflagged READ hasUnflagged NOTIFY pluginsChanged)
    // The visible plug-ins grouped by kind (see sectionRows).
    Q_PROPERTY(QVariantList sections READ sectionRows NOTIFY visibleChanged)
    Q_PROPERTY(int removableCount READ removableCount NOTIFY visibleChanged)
    // The selected bundle paths, and how many of them the removal would take
    // (the selected removable plug-ins).
    Q_PROPERTY(QStringList selected READ selectedPaths NOTIFY selectionChanged)
    Q_PROPERTY(int selectedRemovableCount READ selectedRemovableCount NOTIFY selectionChanged)
public:
    // The scan, run on the model's pool.
    using Scanner = std::function<QList<SystemPlugin>()>;

    explicit SystemPluginsModel(QObject *parent = nullptr);
    ~SystemPluginsModel() override;

    void setScanner(Scanner scanner) { m_scanner = std::move(scanner); }

    bool loading() const { return m_loading; }
    QString hostNote() const;
    bool loaded() const { return m_loaded; }
    bool showAll() const { return m_showAll; }
    void setShowAll(bool value);
    const QList<SystemPlugin> &plugins() const { return m_plugins; }
    const QSet<QString> &selected() const { return m_selected; }

    // Every plug-in with showAll; otherwise the orphans and unsigned ones.
    QList<SystemPlugin> visiblePlugins() const;
    // The visible ones that are not in use.
    QList<SystemPlugin> removablePlugins() const;
    // Every orphan, whatever showAll says.
    QList<SystemPlugin> orphanPlugins() const;

    int pluginCount() const { return int(m_plugins.size()); }
    int orphanCount() const { return int(orphanPlugins().size()); }
    bool hasUnflagged() const;
    int removableCount() const { return int(removablePlugins().size()); }
    int selectedRemovableCount() const { return int(removalCandidates().size()); }
    QStringList selectedPaths() const;

    // One entry per kind with a visible plug-in, in case order: "kind" (its
    // case name) and "plugins", each a map of "path", "name", "version",
    // "size", "system", "owner" ("" when none), "orphan", "unsigned",
    // "modified" (a date, or null), "inUse".
    QVariantList sectionRows() const;

    // Starts a scan; returns at once. The result replaces the list, selects
    // the orphans that are neither in use nor kernel extensions, and turns
    // showAll on when nothing is flagged.
    Q_INVOKABLE void load();
    // Ticks or unticks one plug-in by its path.
    Q_INVOKABLE void setSelected(const QString &path, bool on);
    // With true, exactly the paths of `plugins`; with false, nothing.
    void setAllSelected(bool on, const QList<SystemPlugin> &plugins);
    // The page's select-all: the removable plug-ins.
    Q_INVOKABLE void setAllSelected(bool on) { setAllSelected(on, removablePlugins()); }
    // Removes the selected removable plug-ins through the deletion engine
    // (administrator retry when one lies under "/Library"), reports the
    // result, drops them from the selection and scans again.
    Q_INVOKABLE void removeSelected();
    // What the confirmation says: removals follow the user's delete setting.
    Q_INVOKABLE bool deletesPermanently() const;

    // The selected removable plug-ins: what removeSelected takes.
    QList<SystemPlugin> removalCandidates() const;

signals:
    void loadingChanged();
    void loadedChanged();
    void showAllChanged();
    void pluginsChanged();
    void visibleChanged();
    void selectionChanged();
    // What the window shows for this page: clean-up reports, messages, page requests.
    void feedback(const Feedback &feedback);

private:
    void apply(const QList<SystemPlugin> &plugins);
    void setSelection(QSet<QString> selection);

    Scanner m_scanner;
    QThreadPool m_pool;
    QList<SystemPlugin> m_plugins;
    QSet<QString> m_selected;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_showAll = false;
    // A plug-in removed here and put back by its undo (the toast, the
    // journal) is listed again.
    OwnRemovals m_removals{this, [this] { load(); }};
};
