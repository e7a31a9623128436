#include "app/AppEngine.h"

#include <QUrl>

namespace AppEngine {

void configure(QQmlEngine &engine)
{
    // The static modules put their qmldir files under qrc:/Vesk/...
    engine.addImportPath(QStringLiteral("qrc:/"));
}

bool loadRoot(QQmlApplicationEngine &engine)
{
    configure(engine);
    engine.load(QUrl(QStringLiteral("qrc:/Vesk/App/qml/Main.qml")));
    return !engine.rootObjects().isEmpty();
}

} // namespace AppEngine
