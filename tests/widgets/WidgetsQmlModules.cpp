// The widgets' views need the design kit, the mascot and their own module.
#include <QQmlEngineExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vesk_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_MascotPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_WidgetsPlugin)
