import QtQuick

// The notch panel's own settings (layout, glass, hover preview, quick
// actions, agenda). They come with the notch panel's views; empty until then.
Item {
    objectName: "notchSettings"
    implicitHeight: 0
}
