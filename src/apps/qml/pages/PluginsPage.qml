import QtQuick
import Vesk.Apps

SystemPluginsView { plugins: AppsPages.plugins }
