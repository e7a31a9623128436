/*
 * Gives the shared Notifier the callbacks it uses to resolve page ids and to open pages, leftovers
 * or the main window.
 */
#include "app/NotifierService.h"

#include "app/Navigation.h"
#include "app/Page.h"
#include "app/UninstallRequests.h"
#include "app/WindowState.h"

void NotifierService::start()
{
    Notifier &notifier = Notifier::shared();
    // Set before setUp, so the callbacks are in place when it runs.
    notifier.setTargets(productTargets());
    notifier.setUp();
}

Notifier::Targets NotifierService::productTargets()
{
    Notifier::Targets targets;
    targets.pageForLegacyId = [](const QString &id) -> std::optional<QString> {
        if (const std::optional<Page> page = Page::fromLegacyID(id))
            return page->rawValue();
        return std::nullopt;
    };
    // These callbacks look up the shared objects when called, so building the targets creates none
    // of them.
    targets.navigate = [](const QString &page) { Navigation::shared().navigate(page); };
    targets.showRemovedAppLeftovers = [](const QString &path) { UninstallRequests::shared().showRemovedAppLeftovers(path); };
    targets.showMainWindow = [] { WindowState::shared().showMainWindow(); };
    return targets;
}
