import QtQuick
import Vesk.Photos

PhotoPrivacyView { privacy: PhotosPages.privacy }
