import QtQuick
import Vesk.Photos

SimilarPhotosView { similar: PhotosPages.similar }
