import QtQuick
import Vesk.Tools

// The quick tools page: a page state of its own each time the page is made,
// over the program's one quick tools model.
QuickToolsView {
    page: QuickToolsPage {}
}
