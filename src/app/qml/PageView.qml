import QtQuick
import Vesk.App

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

    sourceComponent: !routed ? emptyView
                   : allowPairs && pair.length > 0 ? pairedView
                   : builtPages[page] !== undefined ? builtView : placeholderView

    // A new page is a new view: a pager starts again at the page it was asked for.
    onPageChanged: {
        active = false
        active = true
    }

    // The view of each built page is a file of its own under pages/, loaded
    // by address only when its page is shown: the window's start compiles
    // none of the pages it does not show.
    readonly property var builtPages: ({
        junk: "JunkPage",
        diskMap: "DiskMapPage",
        largeFiles: "BigFilesPage",
        uninstaller: "UninstallerPage",
        chatFiles: "ChatFilesPage",
        updates: "UpdatesPage",
        spaceGrowth: "SpaceGrowthPage",
        loginItems: "LoginItemsPage",
        extensions: "ExtensionsPage",
        plugins: "PluginsPage",
        finderMenu: "FinderMenuPage",
        systemData: "SystemDataPage",
        slimmer: "SlimmerPage",
        privacy: "PrivacyPage",
        packages: "PackagesPage"
    })

    Component { id: emptyView; Item {} }
    // Loaded components reach this file's ids through their context: a Loader
    // of Qt 6.4 cannot create bound components (ComponentBehavior: Bound), so
    // the linter's unqualified warning cannot be met here.
    // qmllint disable unqualified
    Component {
        id: builtView
        Loader {
            // Empty for the moment a page changes to one without a view of its own.
            source: view.builtPages[view.page] !== undefined ? Qt.resolvedUrl("pages/" + view.builtPages[view.page] + ".qml") : ""
        }
    }
    Component { id: placeholderView; PlaceholderPage { page: view.page } }
    Component { id: pairedView; PairedPages { pages: view.pair; current: view.page } }
    // qmllint enable unqualified
}
