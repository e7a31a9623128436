import QtQuick
import Vesk.Apps

UninstallerView { model: AppsPages.uninstaller }
