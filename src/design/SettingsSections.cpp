/*
 * Holds the sections one settings page has published, grouped by place, for QML to read. A publish
 * replaces everything before it, whoever made it, and records its page as the owner. An old page
 * that withdraws after a new one has published therefore leaves the new sections alone.
 */
#include "design/SettingsSections.h"

#include <QVariantList>

SettingsSections::SettingsSections(QObject *parent)
    : QObject(parent)
{
}

SettingsSections *SettingsSections::shared()
{
    static SettingsSections *sections = new SettingsSections;
    return sections;
}

SettingsSections *SettingsSections::create(QQmlEngine *, QJSEngine *)
{
    SettingsSections *sections = shared();
    QJSEngine::setObjectOwnership(sections, QJSEngine::CppOwnership);
    return sections;
}

QStringList SettingsSections::views(const QString &place) const
{
    QStringList out;
    for (const QVariant &entry : m_all.value(place).toList())
        out << entry.toMap().value(QStringLiteral("view")).toString();
    return out;
}

void SettingsSections::publish(const QObject *page, const QList<Made> &sections)
{
    QVariantMap all;
    for (const Made &made : sections) {
        // toList gives a copy, so the longer list has to be put back below; a place not met before
        // starts with an empty one.
        QVariantList list = all.value(made.place).toList();
        list.append(QVariantMap{{QStringLiteral("view"), made.view},
                                {QStringLiteral("model"), QVariant::fromValue(made.model)}});
        all.insert(made.place, list);
    }
    m_page = page;
    m_all = all;
    emit sectionsChanged();
}

void SettingsSections::withdraw(const QObject *page)
{
    // The QPointer turns null when the page is destroyed, so a page has to withdraw while it still
    // exists.
    if (m_page != page)
        return;
    m_page = nullptr;
    m_all.clear();
    emit sectionsChanged();
}

void SettingsSections::setPageTitles(const QVariantMap &titles)
{
    if (titles == m_pageTitles)
        return;
    m_pageTitles = titles;
    emit pageTitlesChanged();
}

#include "moc_SettingsSections.cpp"
