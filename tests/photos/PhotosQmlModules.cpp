// The QML modules the photos views use: the design kit and their own.
#include <QQmlEngineExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vesk_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_PhotosPlugin)
