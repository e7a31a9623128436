import QtQuick
import Vesk.Photos

PhotoSlimView { slim: PhotosPages.slim }
