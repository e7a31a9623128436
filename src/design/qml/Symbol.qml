import QtQuick
import Vesk.Design

// A symbol by name, sized like text of `size` points (already scaled by the
// caller when it should follow the text scale).
SymbolImage {
    property real size: 13
    implicitWidth: Math.round(size * 1.15)
    implicitHeight: Math.round(size * 1.15)
    width: implicitWidth
    height: implicitHeight
}
