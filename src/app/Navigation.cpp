/*
 * Keeps the selected page and a map from section to remembered child, and derives the visible page
 * from the two. After construction, changes go through setPage and setTabs, which emit signals
 * only for real changes and queue page views for telemetry. The navigate and setTab calls merely
 * translate a target into those two, and ignore a page or section id that does not parse.
 */
#include "app/Navigation.h"

#include "foundation/Telemetry.h"

Navigation::Navigation(QObject *parent)
    : QObject(parent)
{
    // The system section has no entry, so the toolbox first opens on its overview.
    m_tabs = {{Page::clean, Page::junk}, {Page::apps, Page::uninstaller}, {Page::space, Page::diskMap}};
}

Navigation &Navigation::shared()
{
    static Navigation *instance = new Navigation;
    return *instance;
}

Navigation *Navigation::create(QQmlEngine *, QJSEngine *)
{
    Navigation *navigation = &shared();
    QJSEngine::setObjectOwnership(navigation, QJSEngine::CppOwnership);
    return navigation;
}

void Navigation::setPage(Page page)
{
    if (m_page == page)
        return;
    m_page = page;
    emit pageChanged();
    emit visiblePageChanged();
    // Reports what is seen, not what was selected: choosing `clean` with `junk` remembered reports
    // `junk`.
    reportPageView(visiblePage());
}

void Navigation::setTabs(const QHash<Page, Page> &tabs)
{
    const QHash<Page, Page> old = m_tabs;
    m_tabs = tabs;
    if (old != tabs) {
        emit tabsChanged();
        emit visiblePageChanged();
    }
    // Only the selected section's entry is on screen, so a change under another section sends no
    // view; neither does an entry that was removed.
    const auto now = tabs.constFind(m_page);
    if (now == tabs.constEnd())
        return;
    const auto before = old.constFind(m_page);
    if (before == old.constEnd() || before.value() != now.value())
        reportPageView(now.value());
}

void Navigation::navigate(Page page)
{
    // `system` has no parent section, so without this branch setPage would bring back its
    // remembered child, such as the workbench, instead of the overview.
    if (page == Page::system) {
        QHash<Page, Page> tabs = m_tabs;
        tabs.remove(Page::system);
        setTabs(tabs);
        setPage(Page::system);
        return;
    }
    if (const std::optional<Page> section = page.section()) {
        QHash<Page, Page> tabs = m_tabs;
        tabs.insert(*section, page);
        // Tabs first, so the section opens straight on the child. Going from the dashboard to
        // `updates`, setTabs sends no view and setPage then reports `updates` once; the other
        // order would report the old child first.
        setTabs(tabs);
        setPage(*section);
        return;
    }
    setPage(page);
}

Page Navigation::visiblePage() const
{
    return m_tabs.value(m_page, m_page);
}

Page Navigation::visibleAppsPage() const
{
    return m_tabs.value(Page::apps, Page::uninstaller);
}

bool Navigation::isMonitorPageVisible() const
{
    const auto entry = m_tabs.constFind(Page::system);
    return m_page == Page::system && entry != m_tabs.constEnd() && entry.value() == Page::monitor;
}

void Navigation::setPageID(const QString &id)
{
    if (const std::optional<Page> page = Page::fromRawValue(id))
        setPage(*page);
}

QVariantMap Navigation::tabsVariant() const
{
    QVariantMap map;
    for (auto it = m_tabs.constBegin(); it != m_tabs.constEnd(); ++it)
        map.insert(it.key().rawValue(), it.value().rawValue());
    return map;
}

void Navigation::navigate(const QString &pageID)
{
    if (const std::optional<Page> page = Page::fromRawValue(pageID))
        navigate(*page);
}

void Navigation::setTab(const QString &sectionID, const QString &childID)
{
    const std::optional<Page> section = Page::fromRawValue(sectionID);
    if (!section || !section->isSection())
        return;
    QHash<Page, Page> tabs = m_tabs;
    const std::optional<Page> child = Page::fromRawValue(childID);
    // Text that names no page forgets the child, while a page of another section changes nothing:
    // `junk` under `apps` is ignored.
    if (!child)
        tabs.remove(*section);
    else if (child->section() == section)
        tabs.insert(*section, *child);
    else
        return;
    setTabs(tabs);
}

void Navigation::reportPageView(Page page)
{
    // Reported from a main-thread task, so navigation never waits for it.
    const QString id = page.rawValue();
    // The id is captured by value, and the call is dropped if this object is destroyed before it
    // runs.
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            // The telemetry drops a page equal to the last one it sent.
            Telemetry::shared().pageView(id);
            // Emitted for repeated pages too, even when the telemetry drops them.
            emit pageViewReported(id);
        },
        Qt::QueuedConnection);
}

#include "moc_Navigation.cpp"
