#include "app/AppEngine.h"
#include "overview/CleanHistory.h"

#include <QApplication>
#include <QQuickStyle>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vesk"));
    QApplication::setOrganizationName(QStringLiteral("Vesk"));
    QApplication::setQuitOnLastWindowClosed(true);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // Every clean record written from now on goes to the stored history.
    CleanHistory::attachToRecords();

    QQmlApplicationEngine engine;
    if (!AppEngine::loadRoot(engine))
        return 1;
    return app.exec();
}
