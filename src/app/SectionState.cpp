/*
 * Presents one section to its view. Only the section's id is kept here; the child, the tabs and
 * their hiding are asked of the shared SectionRouter at each read, and titles, symbols and counts
 * of PageCatalogue. The signals therefore carry no data and just tell readers to ask again.
 */
#include "app/SectionState.h"

#include "app/PageCatalogue.h"
#include "app/SectionRouter.h"
#include "security/ChangeGuard.h"

#include <QVariantMap>

SectionState::SectionState(QObject *parent)
    : QObject(parent)
{
    connect(SectionRouter::shared(), &SectionRouter::revisionChanged, this, [this] {
        emit routeChanged();
        emit tabsChanged();
    });
    connect(PageCatalogue::shared(), &PageCatalogue::revisionChanged, this, &SectionState::tabsChanged);
    // The security tab's badge follows the change guard's unreviewed alerts.
    connect(&ChangeGuard::shared(), &ChangeGuard::changed, this, &SectionState::tabsChanged);
}

void SectionState::setSection(const QString &section)
{
    if (m_section == section)
        return;
    // Stored before the signals go out, so that a handler reading child() or tabs() already gets
    // the new section's answers.
    m_section = section;
    emit sectionChanged();
    emit routeChanged();
    emit tabsChanged();
}

QString SectionState::child() const
{
    return SectionRouter::shared()->current(m_section);
}

bool SectionState::tabsHidden() const
{
    return SectionRouter::shared()->tabsHidden(m_section);
}

QVariantList SectionState::tabs() const
{
    const PageCatalogue &pages = *PageCatalogue::shared();
    QVariantList list;
    for (const QString &id : SectionRouter::shared()->tabs(m_section)) {
        list.append(QVariantMap{
            {QStringLiteral("id"), id},
            {QStringLiteral("title"), pages.title(id)},
            {QStringLiteral("symbol"), pages.symbol(id)},
            {QStringLiteral("unreadCount"), pages.unreadCount(id)},
        });
    }
    return list;
}

bool SectionState::select(const QString &page)
{
    // The choice is recorded in Navigation, not here. The result is the slide direction, not
    // success.
    return SectionRouter::shared()->select(m_section, page);
}

#include "moc_SectionState.cpp"
