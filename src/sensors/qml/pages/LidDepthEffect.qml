import QtQuick
import Vesk.Sensors

// The lid depth page as the window loads it: a page state of its own each
// time the page is made, over the program's one controller.
LidDepthView {
    page: LidDepthPage {}
}
