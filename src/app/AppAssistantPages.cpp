/*
 * Looks a page up by its raw string: a known page gives its own title and symbol, an unknown one
 * the string itself and an empty symbol.
 */
#include "app/AppAssistantPages.h"

#include "app/Page.h"

const AppAssistantPages &AppAssistantPages::shared()
{
    static const AppAssistantPages pages;
    return pages;
}

QString AppAssistantPages::title(const QString &page) const
{
    const std::optional<Page> known = Page::fromRawValue(page);
    return known ? known->title() : page;
}

QString AppAssistantPages::symbol(const QString &page) const
{
    const std::optional<Page> known = Page::fromRawValue(page);
    return known ? known->symbol() : QString();
}
