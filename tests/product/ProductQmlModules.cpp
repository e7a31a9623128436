// The QML modules the product's view tests load: the design kit and the
// product's own views.
#include <QQmlEngineExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vesk_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_ProductPlugin)
