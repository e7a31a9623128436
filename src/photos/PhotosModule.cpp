/*
 * Registers the module's three pages with the contributions object it is given, each as an id
 * paired with the address of its QML view.
 */
#include "photos/PhotosModule.h"

#include "foundation/Contributions.h"

void registerPhotos(Contributions &contributions)
{
    contributions.addPage({
        .id = QStringLiteral("similarPhotos"),
        .view = QStringLiteral("qrc:/Vesk/Photos/qml/pages/SimilarPhotosPage.qml"),
    });
    contributions.addPage({
        .id = QStringLiteral("photos"),
        .view = QStringLiteral("qrc:/Vesk/Photos/qml/pages/PhotoSlimPage.qml"),
    });
    // Unlike the two pages above, this one also carries a toolbox line and search words, both in
    // Chinese and English.
    contributions.addPage({
        .id = QStringLiteral("photoPrivacy"),
        .view = QStringLiteral("qrc:/Vesk/Photos/qml/pages/PhotoPrivacyPage.qml"),
        .toolboxZh = QString::fromUtf8("分享前抹掉照片里的定位和设备信息"),
        .toolboxEn = QString::fromUtf8("Strip location and device info before sharing"),
        .searchWords = Contributions::words({"照片", "定位", "隐私", "EXIF", "location", "photo"}),
    });
}
