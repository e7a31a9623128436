#pragma once

#include "app/Page.h"

#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

// Where the main window is: the selected page and, per section, the child
// page it remembers. Lives on the main thread for the whole process.
class Navigation : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString page READ pageID WRITE setPageID NOTIFY pageChanged)
    Q_PROPERTY(QVariantMap tabs READ tabsVariant NOTIFY tabsChanged)
    Q_PROPERTY(QString visibleAppsPage READ visibleAppsPageID NOTIFY tabsChanged)
    Q_PROPERTY(QString visiblePage READ visiblePageID NOTIFY visiblePageChanged)
    Q_PROPERTY(bool isMonitorPageVisible READ isMonitorPageVisible NOTIFY visiblePageChanged)
public:
    // Tests build their own; the program uses shared().
    explicit Navigation(QObject *parent = nullptr);

    static Navigation &shared();
    static Navigation *create(QQmlEngine *, QJSEngine *);

    Page page() const { return m_page; }
    void setPage(Page page);
    const QHash<Page, Page> &tabs() const { return m_tabs; }
    void setTabs(const QHash<Page, Page> &tabs);
    // Opens a page: a child page through its section, `system` on the toolbox
    // overview, any other page as it is.
    void navigate(Page page);
    // The page the user sees: the remembered child of the selected section,
    // else the selected page.
    Page visiblePage() const;
    Page visibleAppsPage() const;
    bool isMonitorPageVisible() const;

    QString pageID() const { return m_page.rawValue(); }
    void setPageID(const QString &id);
    QVariantMap tabsVariant() const;
    QString visibleAppsPageID() const { return visibleAppsPage().rawValue(); }
    QString visiblePageID() const { return visiblePage().rawValue(); }
    Q_INVOKABLE void navigate(const QString &pageID);
    // The sub-tabs remember a section's child; an empty child forgets it.
    Q_INVOKABLE void setTab(const QString &sectionID, const QString &childID);

signals:
    void pageChanged();
    void tabsChanged();
    void visiblePageChanged();
    // A page view handed to the usage telemetry.
    void pageViewReported(const QString &pageID);

private:
    void reportPageView(Page page);

    Page m_page = Page::dashboard;
    QHash<Page, Page> m_tabs;
};

// QML's `Navigation` is the shared instance (registered through this wrapper
// so that QML asks `create` instead of building its own).
struct NavigationForeign
{
    Q_GADGET
    QML_FOREIGN(Navigation)
    QML_NAMED_ELEMENT(Navigation)
    QML_SINGLETON
public:
    static Navigation *create(QQmlEngine *engine, QJSEngine *js) { return Navigation::create(engine, js); }
};
