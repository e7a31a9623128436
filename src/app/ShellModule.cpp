/*
 * Hands the given Contributions one page, three services and five settings sections. The notifier
 * service also receives a set of callbacks; these look up the shared navigation, uninstall
 * requests and window state when they run, not at registration. The settings sections go through
 * one helper, which builds the view's address and returns the page object itself as the section's
 * model.
 */
#include "app/ShellModule.h"

#include "app/HotkeysService.h"
#include "app/Navigation.h"
#include "app/Page.h"
#include "app/UninstallRequests.h"
#include "app/WindowState.h"
#include "foundation/Contributions.h"
#include "foundation/NotifierService.h"
#include "foundation/TelemetryService.h"

namespace {

// A notification click's effects on the navigation, the uninstaller and the window.
Notifier::Targets notificationTargets()
{
    Notifier::Targets targets;
    // An id that Page does not know gives nullopt, not an empty page name, so the receiver can
    // tell "no such page" from a page.
    targets.pageForLegacyId = [](const QString &id) -> std::optional<QString> {
        if (const std::optional<Page> page = Page::fromLegacyID(id))
            return page->rawValue();
        return std::nullopt;
    };
    targets.navigate = [](const QString &page) { Navigation::shared().navigate(page); };
    targets.showRemovedAppLeftovers = [](const QString &path) {
        UninstallRequests::shared().showRemovedAppLeftovers(path);
    };
    targets.showMainWindow = [] { WindowState::shared().showMainWindow(); };
    return targets;
}

// The application's own sections of the settings page show the page's own
// state (SettingsModel), which the page hands in as their parent.
void addOwnSettingsSection(Contributions &contributions, const char *place, int order, const char *view)
{
    // For example "general", 20 and "SettingsBasics.qml" give order 20 in "general" with the view
    // qrc:/Vesk/App/qml/SettingsBasics.qml. Both strings are read as Latin-1, so keep them plain
    // ASCII.
    contributions.addSettingsSection({
        .place = QString::fromLatin1(place),
        .order = order,
        .view = QStringLiteral("qrc:/Vesk/App/qml/") + QString::fromLatin1(view),
        .makeModel = [](QObject *page) { return page; },
    });
}

} // namespace

void registerShell(Contributions &contributions)
{
    contributions.addPage({
        .id = QStringLiteral("finderMenu"),
        .view = QStringLiteral("qrc:/Vesk/App/qml/pages/FinderMenuPage.qml"),
        .toolboxZh = QString::fromUtf8("扩展访达右键操作"),
        .toolboxEn = QString::fromUtf8("Extend Finder actions"),
        .searchWords = Contributions::words({"访达", "右键", "finder", "context menu"}),
    });
    contributions.addService<NotifierService>(1, {}, notificationTargets());
    contributions.addService<HotkeysService>(1, {});
    contributions.addService<TelemetryService>(4, {});
    // Order numbers belong to their place: "general", "privacy" and "advanced" can each use 20
    // without a clash.
    addOwnSettingsSection(contributions, "general", 20, "SettingsBasics.qml");
    addOwnSettingsSection(contributions, "general", 40, "SettingsAbout.qml");
    addOwnSettingsSection(contributions, "privacy", 10, "SettingsPermissions.qml");
    addOwnSettingsSection(contributions, "privacy", 20, "SettingsNetwork.qml");
    addOwnSettingsSection(contributions, "advanced", 20, "SettingsTroubleshooting.qml");
}
