import QtQuick
import Vesk.Apps

UpdatesView { updates: AppsPages.updates }
