import QtQuick
import Vesk.Tools

// The window snap page as the window loads it: a page state of its own each
// time the page is made, over the program's one window snapping.
WindowSnapView {
    page: WindowSnapPage {}
}
