import QtQuick
import Vesk.App
import Vesk.Cleaning
import Vesk.Storage
import Vesk.Apps

// The page router: the view of one page. The two pairs of system pages open
// as a two-page pager when pairs are allowed. Pages the router does not
// place (overview, assistant, journal, the sections, settings) give an
// empty view.
Loader {
    id: view
    property string page
    property bool allowPairs: true

    readonly property var pair: SectionRouter.pair(page)
    readonly property bool routed: page.length > 0 && SectionRouter.rootViewOf(page) === "section" && !Pages.isSection(page)

    sourceComponent: !routed ? emptyView : (allowPairs && pair.length > 0 ? pairedView : featureView)

    // A new page is a new view: a pager starts again at the page it was asked for.
    onPageChanged: {
        active = false
        active = true
    }

    Component { id: emptyView; Item {} }
    // Loaded components reach this file's ids through their context: a Loader
    // of Qt 6.4 cannot create bound components (ComponentBehavior: Bound), so
    // the linter's unqualified warning cannot be met here.
    // qmllint disable unqualified
    Component {
        id: featureView
        Loader {
            // Pages whose feature is built show their own view; the others
            // show their header over an empty body until their feature lands.
            sourceComponent: view.page === "junk" ? junkView
                             : view.page === "diskMap" ? diskMapView
                             : view.page === "largeFiles" ? bigFilesView
                             : view.page === "uninstaller" ? uninstallerView
                             : view.page === "chatFiles" ? chatView
                             : view.page === "updates" ? updatesView
                             : view.page === "spaceGrowth" ? spaceGrowthView
                             : view.page === "loginItems" ? loginItemsView
                             : view.page === "extensions" ? extensionsView
                             : view.page === "plugins" ? pluginsView
                             : view.page === "finderMenu" ? finderMenuView
                             : view.page === "systemData" ? systemDataView
                             : view.page === "slimmer" ? slimmerView
                             : view.page === "privacy" ? privacyView
                             : view.page === "packages" ? packagesView
                             : placeholderView
        }
    }
    Component { id: junkView; JunkView { junk: CleaningPages.junk } }
    Component {
        id: diskMapView
        DiskMapView {
            map: StoragePages.diskMap
            diskTotal: SystemStatus.diskTotal
            diskFree: SystemStatus.diskFree
            onOpenFullDiskAccess: WindowState.openFullDiskAccessSettings()
        }
    }
    Component { id: bigFilesView; BigFilesView { bigFiles: StoragePages.bigFiles } }
    Component { id: uninstallerView; UninstallerView { model: AppsPages.uninstaller } }
    Component {
        id: chatView
        ChatFilesView {
            chat: CleaningPages.chat
            hasFDA: SystemStatus.hasFDA
            onOpenFullDiskAccess: WindowState.openFullDiskAccessSettings()
        }
    }
    Component { id: updatesView; UpdatesView { updates: AppsPages.updates } }
    Component {
        id: spaceGrowthView
        SpaceLedgerView {
            ledger: StoragePages.spaceLedger
            onOpenSystemData: Navigation.navigate("systemData")
        }
    }
    Component {
        id: loginItemsView
        LoginItemsView {
            model: AppsPages.loginItems
            onOpenSecurity: Navigation.navigate("security")
        }
    }
    Component { id: extensionsView; ExtensionsView { model: AppsPages.extensions } }
    Component { id: pluginsView; SystemPluginsView { plugins: AppsPages.plugins } }
    Component { id: finderMenuView; FinderMenuView {} }
    Component {
        id: systemDataView
        SystemDataView {
            model: StoragePages.systemData
            onOpenPage: name => Navigation.navigate(name)
            onOpenFullDiskAccess: WindowState.openFullDiskAccessSettings()
        }
    }
    Component { id: slimmerView; SlimmerView { slim: CleaningPages.slimmer } }
    Component { id: privacyView; PrivacyView { privacy: CleaningPages.privacy } }
    Component { id: packagesView; PackagesView { packages: AppsPages.packages } }
    Component { id: placeholderView; PlaceholderPage { page: view.page } }
    Component { id: pairedView; PairedPages { pages: view.pair; current: view.page } }
    // qmllint enable unqualified
}
