/*
 * The static functions hold the routing rules and take the navigation or uninstaller they read as
 * arguments; the functions QML calls turn string ids into pages and pass in the shared objects.
 * The chosen children live in Navigation, not here. A change there or in the uninstaller's phase
 * raises the revision, which makes QML bindings ask again.
 */
#include "app/SectionRouter.h"

#include "app/Navigation.h"
#include "apps/AppsPages.h"
#include "apps/UninstallerModel.h"
#include "foundation/Lang.h"

#include <QVariantMap>

#include <algorithm>

namespace {

// An id that names no page gives the fallback, so a binding still gets an answer.
Page pageOr(const QString &id, Page fallback)
{
    return Page::fromRawValue(id).value_or(fallback);
}

} // namespace

SectionRouter::SectionRouter(QObject *parent)
    : QObject(parent)
{
    connect(&Navigation::shared(), &Navigation::tabsChanged, this, &SectionRouter::bump);
    connect(AppsPages::shared().uninstaller(), &UninstallerModel::phaseChanged, this, &SectionRouter::bump);
}

void SectionRouter::bump()
{
    ++m_revision;
    emit revisionChanged();
}

SectionRouter *SectionRouter::shared()
{
    // Made on first use and never deleted, so the pointer stays good for C++ and QML alike.
    static SectionRouter *router = new SectionRouter;
    return router;
}

SectionRouter *SectionRouter::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine could take the object as its own and delete it while the static
    // pointer still refers to it.
    QQmlEngine::setObjectOwnership(shared(), QQmlEngine::CppOwnership);
    return shared();
}

QString SectionRouter::rootView(Page page)
{
    switch (page.value()) {
    case Page::dashboard:
        return QStringLiteral("dashboard");
    case Page::assistant:
        return QStringLiteral("assistant");
    case Page::journal:
        return QStringLiteral("journal");
    case Page::system:
        return QStringLiteral("toolbox");
    case Page::settings:
        return QStringLiteral("settings");
    default:
        return QStringLiteral("section");
    }
}

Page SectionRouter::sectionOf(Page page)
{
    return page.section().value_or(page);
}

Page SectionRouter::currentChild(const Navigation &navigation, Page section)
{
    const auto found = navigation.tabs().constFind(section);
    // The remembered child is answered as stored, without a check against the section's children;
    // select() checks that before recording one.
    if (found != navigation.tabs().constEnd())
        return found.value();
    const QList<Page> children = section.children();
    return children.isEmpty() ? section : children.first();
}

QList<Page> SectionRouter::subTabs(const Navigation &navigation, Page section)
{
    return section.visibleChildren(currentChild(navigation, section));
}

bool SectionRouter::subTabsHidden(const Navigation &navigation, const UninstallerModel &uninstaller, Page section)
{
    return currentChild(navigation, section) == Page::uninstaller
           && uninstaller.phase() == UninstallerModel::Phase::removing;
}

bool SectionRouter::selectTab(Navigation &navigation, Page section, Page chosen)
{
    // Both positions are read before setTabs(), because afterwards currentChild() would answer the
    // new tab and the direction would be lost.
    const QList<Page> visible = subTabs(navigation, section);
    // A page that is not among the visible tabs has index -1 and counts as the first. With the
    // second of three tabs current (from = 1), choosing the third gives 2 >= 1, forward; choosing
    // the first gives 0 >= 1, backward. Choosing the current tab again counts as forward.
    const qsizetype to = std::max<qsizetype>(visible.indexOf(chosen), 0);
    const qsizetype from = std::max<qsizetype>(visible.indexOf(currentChild(navigation, section)), 0);
    QHash<Page, Page> tabs = navigation.tabs();
    tabs.insert(section, chosen);
    navigation.setTabs(tabs);
    return to >= from;
}

QList<std::pair<Page, QString>> SectionRouter::pairOf(Page page)
{
    // Both pages of a pair give the same list, so the segments keep their order whichever page was
    // opened.
    switch (page.value()) {
    case Page::monitor:
    case Page::machine:
        return {{Page::monitor, Lang::pick("实时状态", "Live")},
                {Page::machine, Lang::pick("设备与电池", "Device & Battery")}};
    case Page::maintenance:
    case Page::quickTools:
        return {{Page::maintenance, Lang::pick("维护任务", "Maintenance")},
                {Page::quickTools, Lang::pick("快捷开关", "Quick Toggles")}};
    default:
        return {};
    }
}

QString SectionRouter::rootViewOf(const QString &page) const
{
    return rootView(pageOr(page, Page::dashboard));
}

QString SectionRouter::section(const QString &page) const
{
    return sectionOf(pageOr(page, Page::dashboard)).rawValue();
}

QString SectionRouter::current(const QString &section) const
{
    return currentChild(Navigation::shared(), pageOr(section, Page::dashboard)).rawValue();
}

QStringList SectionRouter::tabs(const QString &section) const
{
    QStringList ids;
    for (Page page : subTabs(Navigation::shared(), pageOr(section, Page::dashboard)))
        ids << page.rawValue();
    return ids;
}

bool SectionRouter::tabsHidden(const QString &section) const
{
    return subTabsHidden(Navigation::shared(), *AppsPages::shared().uninstaller(), pageOr(section, Page::dashboard));
}

bool SectionRouter::select(const QString &section, const QString &chosen)
{
    const std::optional<Page> s = Page::fromRawValue(section);
    const std::optional<Page> c = Page::fromRawValue(chosen);
    // An unknown id, or a page that belongs to another section, is not recorded; the answer is
    // then simply forward.
    if (!s || !c || c->section() != s)
        return true;
    return selectTab(Navigation::shared(), *s, *c);
}

QVariantList SectionRouter::pair(const QString &page) const
{
    QVariantList list;
    for (const auto &[p, label] : pairOf(pageOr(page, Page::dashboard)))
        list.append(QVariantMap{{QStringLiteral("page"), p.rawValue()}, {QStringLiteral("label"), label}});
    return list;
}

#include "moc_SectionRouter.cpp"
