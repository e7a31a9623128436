/*
 * Collects the pages, services and settings sections that modules register, for the application to
 * read back. Pages and services keep their registration order, while sections are sorted on a copy
 * at each request. Services are stored as factories, so registering one constructs nothing.
 */
#include "foundation/Contributions.h"

#include "foundation/Service.h"

#include <algorithm>

void Contributions::addPage(PageContribution page)
{
    // One module owns a page: a second contribution for the same page is a
    // mistake of the module list, kept out rather than shown twice.
    Q_ASSERT(!this->page(page.id));
    // Q_ASSERT is compiled out of release builds, so this test is what keeps the first page there.
    if (this->page(page.id))
        return;
    m_pages.append(std::move(page));
}

const PageContribution *Contributions::page(QStringView id) const
{
    for (const PageContribution &page : m_pages) {
        if (page.id == id)
            return &page;
    }
    return nullptr;
}

void Contributions::addService(int stage, ServiceGate gate, std::function<std::unique_ptr<Service>()> make)
{
    m_services.append({stage, std::move(gate), std::move(make)});
}

void Contributions::addSettingsSection(SettingsSectionContribution section)
{
    m_settingsSections.append(std::move(section));
}

QList<SettingsSectionContribution> Contributions::settingsSections() const
{
    QList<SettingsSectionContribution> sorted = m_settingsSections;
    // Stability keeps equal sections in the order added: orders 10, 5, 10 at one place become 5,
    // then the first 10, then the second.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SettingsSectionContribution &a, const SettingsSectionContribution &b) {
                         if (a.place != b.place)
                             return a.place < b.place;
                         return a.order < b.order;
                     });
    return sorted;
}

QStringList Contributions::words(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *word : list)
        out << QString::fromUtf8(word);
    return out;
}
