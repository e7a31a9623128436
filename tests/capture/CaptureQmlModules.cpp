// The capture studio's views need only the design kit and their own module.
#include <QQmlEngineExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vesk_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_CapturePlugin)
