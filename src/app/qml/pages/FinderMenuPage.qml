import QtQuick
import Vesk.App

FinderMenuView {}
