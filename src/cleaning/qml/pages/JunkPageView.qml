import QtQuick
import Vesk.Cleaning

JunkView { junk: CleaningPages.junk }
