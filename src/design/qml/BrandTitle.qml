import QtQuick
import Vesk.Design

// The product name as it appears in window chrome.
Text {
    textFormat: Text.PlainText
    text: "Vesk"
    font: Fonts.brand(28, Font.Bold)
    color: Colors.primary
}
