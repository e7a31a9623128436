/*
 * Answers questions about pages by string identifier: a lookup parses the identifier into a Page,
 * asks that value and turns the answer back into plain strings, flags or numbers. An identifier
 * that names no page is not an error; it gives an empty, false or zero answer, or the default slot
 * in accent(). view() skips the parse and asks the modules' contributions instead. The only state
 * is a revision counter, raised by the settings signal connected in the constructor.
 */
#include "app/PageCatalogue.h"

#include "app/AppModules.h"
#include "app/AppSettings.h"
#include "app/Page.h"
#include "foundation/Contributions.h"
#include "foundation/CoreSettings.h"
#include "foundation/Defaults.h"

namespace {

QStringList ids(const QList<Page> &pages)
{
    QStringList list;
    list.reserve(pages.size());
    for (Page page : pages)
        list << page.rawValue();
    return list;
}

} // namespace

PageCatalogue::PageCatalogue(QObject *parent)
    : QObject(parent)
{
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        // A language change emits both signals, a simple mode change only the second. The counter
        // grows before its signal, so a binding woken by it reads the new number.
        if (CoreSettings::language.is(key))
            emit titlesChanged();
        if (isAnyOf(key, CoreSettings::language, CoreSettings::simpleMode)) {
            ++m_revision;
            emit revisionChanged();
        }
    });
}

PageCatalogue *PageCatalogue::shared()
{
    static PageCatalogue *catalogue = new PageCatalogue;
    return catalogue;
}

PageCatalogue *PageCatalogue::create(QQmlEngine *, QJSEngine *)
{
    PageCatalogue *catalogue = shared();
    // Without this the QML engine would own the object and delete it on shutdown, leaving shared()
    // with a dangling pointer.
    QJSEngine::setObjectOwnership(catalogue, QJSEngine::CppOwnership);
    return catalogue;
}

QStringList PageCatalogue::all() const
{
    return ids(Page::allCases());
}

QStringList PageCatalogue::sections() const
{
    return ids({Page::clean, Page::apps, Page::space, Page::system});
}

QVariantMap PageCatalogue::titles() const
{
    QVariantMap map;
    for (Page page : Page::allCases())
        map.insert(page.rawValue(), page.title());
    return map;
}

bool PageCatalogue::isPage(const QString &id) const
{
    return Page::fromRawValue(id).has_value();
}

QString PageCatalogue::fromLegacyID(const QString &id) const
{
    const std::optional<Page> page = Page::fromLegacyID(id);
    return page ? page->rawValue() : QString();
}

QString PageCatalogue::title(const QString &id) const
{
    const std::optional<Page> page = Page::fromRawValue(id);
    return page ? page->title() : QString();
}

QString PageCatalogue::symbol(const QString &id) const
{
    const std::optional<Page> page = Page::fromRawValue(id);
    return page ? page->symbol() : QString();
}

QString PageCatalogue::accent(const QString &id) const
{
    const std::optional<Page> page = Page::fromRawValue(id);
    return page ? page->accent() : QStringLiteral("accent");
}

bool PageCatalogue::isSection(const QString &id) const
{
    const std::optional<Page> page = Page::fromRawValue(id);
    return page && page->isSection();
}

QString PageCatalogue::section(const QString &id) const
{
    const std::optional<Page> page = Page::fromRawValue(id);
    // Two steps can come up empty, an unknown identifier and a page outside any section; both end
    // as "".
    const std::optional<Page> section = page ? page->section() : std::nullopt;
    return section ? section->rawValue() : QString();
}

QStringList PageCatalogue::children(const QString &id) const
{
    const std::optional<Page> page = Page::fromRawValue(id);
    return page ? ids(page->children()) : QStringList();
}

QStringList PageCatalogue::visibleChildren(const QString &id, const QString &keep) const
{
    const std::optional<Page> page = Page::fromRawValue(id);
    // A `keep` that names no page becomes nullopt, so nothing extra is kept.
    return page ? ids(page->visibleChildren(Page::fromRawValue(keep))) : QStringList();
}

int PageCatalogue::unreadCount(const QString &id) const
{
    const std::optional<Page> page = Page::fromRawValue(id);
    return page ? page->unreadCount() : 0;
}

QString PageCatalogue::view(const QString &id) const
{
    // The pointer is null when no module contributed the page.
    const PageContribution *page = AppModules::contributions().page(id);
    return page ? page->view : QString();
}

#include "moc_PageCatalogue.cpp"
