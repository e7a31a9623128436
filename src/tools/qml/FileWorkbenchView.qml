import QtQuick
import Vesk.Design
import Vesk.Tools

Item {
    id: view
    required property FileWorkbench model
}
