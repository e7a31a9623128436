import QtQuick
import Vesk.Apps

ExtensionsView { model: AppsPages.extensions }
