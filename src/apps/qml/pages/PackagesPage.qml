import QtQuick
import Vesk.Apps

PackagesView { packages: AppsPages.packages }
