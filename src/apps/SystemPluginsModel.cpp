/*
 * Turns the result of a background scan into the list, the ticks and the grouped rows a page binds
 * to, and hands the ticked plug-ins to the deletion engine. A load runs the scanner on the model's
 * pool and comes back through apply, which replaces list and selection before it reports the load
 * as done. What can be removed narrows in steps: the visible plug-ins, less those in use, less
 * those not ticked. A removal ends with another load, so a row leaves the list only when a later
 * scan no longer finds its bundle.
 */
#include "apps/SystemPluginsModel.h"

#include "apps/DesktopApps.h"
#include "foundation/DeleteMode.h"
#include "foundation/DeletionEngine.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"

#include <QtConcurrent>
#include <algorithm>

namespace {

// A missing owner becomes an empty string and a missing date an invalid QVariant, so that every
// row has the same keys. The kind is left out because sectionRows puts it on the section.
QVariantMap rowOf(const SystemPlugin &plugin)
{
    return {
        {QStringLiteral("path"), plugin.url},
        {QStringLiteral("name"), plugin.name},
        {QStringLiteral("version"), plugin.version},
        {QStringLiteral("size"), plugin.size},
        {QStringLiteral("system"), plugin.system},
        {QStringLiteral("owner"), plugin.owner.value_or(QString())},
        {QStringLiteral("orphan"), plugin.orphan},
        {QStringLiteral("unsigned"), plugin.isUnsigned},
        {QStringLiteral("modified"), plugin.modified ? QVariant(*plugin.modified) : QVariant()},
        {QStringLiteral("inUse"), plugin.inUse},
    };
}

} // namespace

SystemPluginsModel::SystemPluginsModel(QObject *parent)
    : QObject(parent)
    , m_scanner(&SystemPlugin::scanAll)
{
    // Two threads let a rescan after a removal or an undo start while an earlier scan still runs,
    // instead of queueing behind it.
    m_pool.setMaxThreadCount(2);
}

SystemPluginsModel::~SystemPluginsModel()
{
    // Blocks until running scans have ended. Their continuations are queued to qApp's thread and
    // can arrive after this, hence the ifAlive wrapper in load.
    m_pool.waitForDone();
}

void SystemPluginsModel::setShowAll(bool value)
{
    if (m_showAll == value)
        return;
    m_showAll = value;
    emit showAllChanged();
    emit visibleChanged();
    emit selectionChanged(); // the removable part of the selection follows
}

QList<SystemPlugin> SystemPluginsModel::visiblePlugins() const
{
    if (m_showAll)
        return m_plugins;
    QList<SystemPlugin> visible;
    std::copy_if(m_plugins.begin(), m_plugins.end(), std::back_inserter(visible),
                 [](const SystemPlugin &p) { return p.orphan || p.isUnsigned; });
    return visible;
}

QList<SystemPlugin> SystemPluginsModel::removablePlugins() const
{
    // Built on the visible list, so showAll matters: a ticked plug-in that is neither orphan nor
    // unsigned stops being removable once the view hides it.
    QList<SystemPlugin> removable = visiblePlugins();
    removable.removeIf([](const SystemPlugin &p) { return p.inUse; });
    return removable;
}

QList<SystemPlugin> SystemPluginsModel::orphanPlugins() const
{
    // Includes orphans in use and kernel extensions, which the default selection in apply passes
    // over.
    QList<SystemPlugin> orphans;
    std::copy_if(m_plugins.begin(), m_plugins.end(), std::back_inserter(orphans),
                 [](const SystemPlugin &p) { return p.orphan; });
    return orphans;
}

bool SystemPluginsModel::hasUnflagged() const
{
    return std::any_of(m_plugins.begin(), m_plugins.end(),
                       [](const SystemPlugin &p) { return !p.orphan && !p.isUnsigned; });
}

QStringList SystemPluginsModel::selectedPaths() const
{
    // QSet has no stable order; sorting keeps the list from shuffling between reads.
    QStringList paths(m_selected.begin(), m_selected.end());
    paths.sort();
    return paths;
}

QList<SystemPlugin> SystemPluginsModel::removalCandidates() const
{
    // The selection may hold paths that are hidden or in use. With 5 ticked, 1 of them hidden and
    // 1 in use, selectedPaths gives 5 and this gives 3.
    QList<SystemPlugin> candidates = removablePlugins();
    candidates.removeIf([this](const SystemPlugin &p) { return p.inUse || !m_selected.contains(p.url); });
    return candidates;
}

QVariantList SystemPluginsModel::sectionRows() const
{
    const QList<SystemPlugin> visible = visiblePlugins();
    QVariantList sections;
    for (const SystemPlugin::Kind kind : SystemPlugin::kinds()) {
        QVariantList rows;
        for (const SystemPlugin &plugin : visible) {
            if (plugin.kind == kind)
                rows << rowOf(plugin);
        }
        if (!rows.isEmpty())
            sections << QVariantMap{{QStringLiteral("kind"), SystemPlugin::rawValue(kind)},
                                    {QStringLiteral("plugins"), rows}};
    }
    return sections;
}

void SystemPluginsModel::load()
{
    // A load during a running scan starts another scan but does not announce loading again.
    if (!m_loading) {
        m_loading = true;
        emit loadingChanged();
    }
    // No generation check: when two scans overlap, the last to finish wins.
    QtConcurrent::run(&m_pool, m_scanner).then(qApp, ifAlive(this, [this](const QList<SystemPlugin> &plugins) {
                                                   apply(plugins);
                                               }));
}

void SystemPluginsModel::apply(const QList<SystemPlugin> &plugins)
{
    // Compared before the list is overwritten. The comparison ignores scannedAt, so an equal list
    // is still assigned: removeSelected passes on the newest scan time.
    const bool changed = plugins != m_plugins;
    m_plugins = plugins;
    QSet<QString> selection;
    for (const SystemPlugin &p : m_plugins) {
        // Only the default tick is withheld from kernel extensions; setSelected and select-all can
        // still tick one.
        if (p.orphan && !p.inUse && p.kind != SystemPlugin::Kind::kext)
            selection.insert(p.url);
    }
    const bool flagged =
        std::any_of(m_plugins.begin(), m_plugins.end(), [](const SystemPlugin &p) { return p.orphan || p.isUnsigned; });
    if (changed)
        emit pluginsChanged();
    // An empty scan counts as unflagged too. The member is set directly because setShowAll would
    // announce the selection before it is replaced below. Nothing here turns showAll off again.
    if (!flagged && !m_showAll) {
        m_showAll = true;
        emit showAllChanged();
    }
    emit visibleChanged();
    // Replaced, not merged; announced even when equal, since the removable
    // part follows the new list.
    m_selected = std::move(selection);
    emit selectionChanged();
    // Last, so that handlers of loadingChanged and loadedChanged read the new list and selection.
    // m_loaded stays true from the first result on.
    if (m_loading) {
        m_loading = false;
        emit loadingChanged();
    }
    if (!m_loaded) {
        m_loaded = true;
        emit loadedChanged();
    }
}

void SystemPluginsModel::setSelection(QSet<QString> selection)
{
    if (selection == m_selected)
        return;
    m_selected = std::move(selection);
    emit selectionChanged();
}

void SystemPluginsModel::setSelected(const QString &path, bool on)
{
    // The path is not checked against the list; an unknown one shows up in selectedPaths but never
    // among the removal candidates.
    QSet<QString> selection = m_selected;
    if (on)
        selection.insert(path);
    else
        selection.remove(path);
    setSelection(std::move(selection));
}

void SystemPluginsModel::setAllSelected(bool on, const QList<SystemPlugin> &plugins)
{
    // Starts from an empty set, so ticks outside `plugins` are lost even when `on` is true.
    QSet<QString> selection;
    if (on) {
        for (const SystemPlugin &p : plugins)
            selection.insert(p.url);
    }
    setSelection(std::move(selection));
}

bool SystemPluginsModel::deletesPermanently() const
{
    return DeleteMode::current() == DeleteMode::permanent;
}

void SystemPluginsModel::removeSelected()
{
    const QList<SystemPlugin> candidates = removalCandidates();
    if (candidates.isEmpty())
        return;

    DeletionEngine::RunRequest request;
    bool anySystem = false;
    for (const SystemPlugin &plugin : candidates) {
        FileItem item;
        item.url = plugin.url;
        item.snapshot = plugin.snapshot;
        item.scannedAt = plugin.scannedAt; // deleted for good, it must hold nothing changed since
        item.size = plugin.size;
        item.kind = ItemKind::appSupport;
        item.selected = true;
        request.items << item;
        // One flag for the whole request: a single plug-in under "/Library" among three sets it
        // for all three.
        anySystem = anySystem || plugin.system;
    }
    request.mode = DeleteMode::current();
    request.recordTitle = candidates.size() == 1
                              ? Lang::pick("删除插件 ", "Remove plug-in ") + candidates.first().name
                              : Lang::pick(QStringLiteral("删除 %1 个系统插件").arg(candidates.size()),
                                           QStringLiteral("Remove %1 plug-ins").arg(candidates.size()));
    // Plug-ins installed for all users need an administrator; the user's own never do.
    request.retryAsAdministrator = anySystem;
    request.returnPermissionFailures = false;

    // Copied now, because the list and the selection may change while the engine works.
    QStringList paths;
    for (const SystemPlugin &plugin : candidates)
        paths << plugin.url;
    DeletionEngine::run(request).result().then(qApp, ifAlive(this, [this, paths](const RemoveResult &result) {
                                                   m_removals.add(result.recordID);
                                                   emit feedback(
                                                       Feedback::cleanup(result, Lang::pick("已删除", "Removed")));
                                                   // Starts from the current selection, so ticks made
                                                   // meanwhile survive this step. Every requested path
                                                   // is dropped, whatever the result was; the load that
                                                   // follows then sets the default selection anew.
                                                   QSet<QString> selection = m_selected;
                                                   for (const QString &path : paths)
                                                       selection.remove(path);
                                                   setSelection(std::move(selection));
                                                   load();
                                               }));
}

QString SystemPluginsModel::hostNote() const
{
    if (!DesktopApps::applies())
        return QString();
    return Lang::pick("这里没有 Mac 的插件、驱动和输入法文件夹，也没有代码签名服务可以检查它们。",
                      "This system has no folders of Mac plug-ins, drivers or input methods, and no code-signing "
                      "service to check them with.");
}

#include "moc_SystemPluginsModel.cpp"
