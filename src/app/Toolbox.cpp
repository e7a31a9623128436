/*
 * Holds the fixed lists of tools and tests them against a search. Titles and subtitles are picked
 * by language on each call; subtitles and search words come from the page's entry in the
 * contributions of AppModules. matchedTerm finds the text that holds the search, and matches
 * builds on it to decide whether a tool shows.
 */
#include "app/Toolbox.h"

#include "app/AppModules.h"
#include "foundation/Contributions.h"
#include "foundation/Lang.h"

namespace Toolbox {

QList<Section> sections()
{
    // The tools are fixed; only the titles follow the language.
    static const QList<Page> checkAndFix = {Page::diagnose,   Page::openFixer, Page::monitor,
                                            Page::diskHealth, Page::security,  Page::maintenance};
    static const QList<Page> everydayCare = {Page::batteryCare, Page::desktopVesk, Page::photoPrivacy,
                                             Page::weeklyReport};
    return {{Lang::pick("体检与排查", "Check & Fix"), checkAndFix},
            {Lang::pick("日常养护", "Everyday Care"), everydayCare}};
}

const QList<Page> &moreTools()
{
    static const QList<Page> tools = {Page::workbench,    Page::screenshots, Page::clipboard, Page::windowSnap,
                                      Page::menuBarIcons, Page::finderMenu,  Page::headGuard, Page::lidDepth};
    return tools;
}

QString subtitle(Page tool)
{
    const PageContribution *page = AppModules::contributions().page(tool.rawValue());
    return page ? Lang::pick(page->toolboxZh, page->toolboxEn) : QString();
}

const QStringList &keywords(Page tool)
{
    // Static because the function returns a reference, which must outlive the call for a page
    // without an entry too.
    static const QStringList none;
    const PageContribution *page = AppModules::contributions().page(tool.rawValue());
    return page ? page->searchWords : none;
}

QString trimmedSearch(const QString &search)
{
    return search.trimmed();
}

std::optional<QString> matchedTerm(Page tool, const QString &search)
{
    const QString needle = trimmedSearch(search);
    if (needle.isEmpty())
        return std::nullopt;
    // The order decides which text is reported: a search found in both the title and a keyword
    // returns the title.
    QStringList candidates{tool.title(), subtitle(tool)};
    candidates += keywords(tool);
    for (const QString &candidate : candidates) {
        if (candidate.contains(needle, Qt::CaseInsensitive))
            return candidate;
    }
    return std::nullopt;
}

bool matches(Page tool, const QString &search)
{
    // matchedTerm gives none for a blank search, so that case is let through first; otherwise an
    // empty search field would hide every tool.
    return trimmedSearch(search).isEmpty() || matchedTerm(tool, search).has_value();
}

} // namespace Toolbox
