import QtQuick
import Vesk.Sensors

// The head-guard page as the window loads it: a page state of its own each
// time the page is made, over the program's one head guard. The page
// watches the guard while it exists.
HeadGuardView {
    page: HeadGuardPage {}
}
