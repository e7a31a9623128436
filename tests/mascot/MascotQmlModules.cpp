// The QML modules the mascot's views need: the design kit and the mascot.
#include <QQmlEngineExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vesk_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_MascotPlugin)
