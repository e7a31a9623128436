import QtQuick
import Vesk.Cleaning

PrivacyView { privacy: CleaningPages.privacy }
