import QtQuick
import Vesk.App
import Vesk.Monitor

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
    // The view file its module contributed for the page; empty while no module builds it.
    readonly property string builtView: Pages.view(page)

    sourceComponent: !routed ? emptyView
                   : allowPairs && pair.length > 0 ? pairedView
                   : builtView.length > 0 ? builtComponent : placeholderView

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
        id: builtComponent
        // Each page's view lives in its own module and is loaded by address
        // only when its page is shown: the window's start compiles none of the
        // pages it does not show. What a page asks of the window goes by these
        // rules: properties named hasFDA, diskTotal and diskFree follow the
        // status figures; signals openPage(name) and openFullDiskAccess() are
        // answered here.
        Loader {
            id: pageLoader
            source: view.builtView
            onLoaded: {
                const page = pageLoader.item
                for (const figure of ["hasFDA", "diskTotal", "diskFree"]) {
                    if (figure in page)
                        page[figure] = Qt.binding(() => SystemStatus[figure])
                }
                if (page["openPage"] !== undefined)
                    page["openPage"].connect(name => Navigation.navigate(name))
                if (page["openFullDiskAccess"] !== undefined)
                    page["openFullDiskAccess"].connect(() => WindowState.openFullDiskAccessSettings())
            }
        }
    }
    Component { id: placeholderView; PlaceholderPage { page: view.page } }
    Component { id: pairedView; PairedPages { pages: view.pair; current: view.page } }
    // qmllint enable unqualified
}
