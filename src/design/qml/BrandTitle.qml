import QtQuick
import Vesk.Design

// The product name as it appears in window chrome.
Text {
    text: "Vesk"
    font.pixelSize: 28
    font.weight: Font.Bold
    color: "#1d1d1f"
}
