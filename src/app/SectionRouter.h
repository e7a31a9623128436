#pragma once

#include "app/Page.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

class Navigation;
class UninstallerModel;

// Which view the main window's detail column shows for a page, which child a
// section shows, its sub-tabs and the direction a tab change slides in, and
// the two pairs of system pages shown together. QML sees it as
// `SectionRouter`; the views only place what it answers.
class SectionRouter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Grows when the remembered children or the uninstaller's phase change,
    // so bindings that call the functions below re-evaluate.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
public:
    static SectionRouter *shared();
    static SectionRouter *create(QQmlEngine *, QJSEngine *);

    // The view of the detail column for the selected page: "dashboard",
    // "assistant", "journal", "toolbox", "settings" or "section".
    static QString rootView(Page page);
    // The section shown for a page: the page itself for a section, its owner
    // for a child page.
    static Page sectionOf(Page page);
    // The remembered child of the section, else its first child; a page
    // without children stands for itself.
    static Page currentChild(const Navigation &navigation, Page section);
    // The sub-tabs: the visible children, keeping the current one.
    static QList<Page> subTabs(const Navigation &navigation, Page section);
    // Whether the sub-tabs are hidden: the uninstaller is removing.
    static bool subTabsHidden(const Navigation &navigation, const UninstallerModel &uninstaller, Page section);
    // Records a newly chosen tab; answers the slide direction (true:
    // forward, the new tab is not before the current one).
    static bool selectTab(Navigation &navigation, Page section, Page chosen);
    // The pair a page opens as, in segment order, with the segment labels;
    // empty for unpaired pages.
    static QList<std::pair<Page, QString>> pairOf(Page page);

    Q_INVOKABLE QString rootViewOf(const QString &page) const;
    Q_INVOKABLE QString section(const QString &page) const;
    Q_INVOKABLE QString current(const QString &section) const;
    Q_INVOKABLE QStringList tabs(const QString &section) const;
    Q_INVOKABLE bool tabsHidden(const QString &section) const;
    Q_INVOKABLE bool select(const QString &section, const QString &chosen);
    // [{page, label}] for a paired page; [] otherwise.
    Q_INVOKABLE QVariantList pair(const QString &page) const;

    int revision() const { return m_revision; }

signals:
    void revisionChanged();

private:
    explicit SectionRouter(QObject *parent = nullptr);
    void bump();
    int m_revision = 0;
};
