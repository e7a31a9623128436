// Pulls every static QML module of the application into the program that
// compiles this file (the application and the test executable).
#include <QQmlEngineExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vesk_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_MascotPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_AppPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_CleaningPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_AppsPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_OverviewPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_StoragePlugin)
Q_IMPORT_QML_PLUGIN(Vesk_MonitorPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_CarePlugin)
Q_IMPORT_QML_PLUGIN(Vesk_PhotosPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_OrganizerPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_CapturePlugin)
Q_IMPORT_QML_PLUGIN(Vesk_NotchPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_SecurityPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_ToolsPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_MenubarPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_SensorsPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_ProductPlugin)
