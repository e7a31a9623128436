import QtQuick
import Vesk.Cleaning

SlimmerView { slim: CleaningPages.slimmer }
