import QtQuick
import Vesk.Design

// A heading between groups of a page.
Text {
    textFormat: Text.PlainText
    leftPadding: 4
    font: Fonts.brand(16, Font.Bold)
    color: Colors.secondary
}
