import QtQuick
import Vesk.Design

// A red dot with a thin ring in the sidebar's colour: replies are unread.
Rectangle {
    width: 7
    height: 7
    radius: 3.5
    color: Colors.red
    border.width: 1
    border.color: Theme.palette.sidebar
}
