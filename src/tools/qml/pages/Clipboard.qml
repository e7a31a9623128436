import QtQuick
import Vesk.Tools

// The clipboard page: a page state of its own each time the page is made,
// over the program's one clipboard history.
ClipboardView {
    page: ClipboardPage {}
}
