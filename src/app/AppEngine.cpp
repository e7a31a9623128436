#include "app/AppEngine.h"

#include "design/LocalContent.h"

namespace AppEngine {

void configure(QQmlEngine &engine)
{
    // The static modules put their qmldir files under qrc:/Vesk/...
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Names from outside never make the window fetch a web address.
    LocalContent::keep(engine);
}

bool loadRoot(QQmlApplicationEngine &engine)
{
    configure(engine);
    engine.load(QUrl(QStringLiteral("qrc:/Vesk/App/qml/Main.qml")));
    return !engine.rootObjects().isEmpty();
}

} // namespace AppEngine
