#include "app/AppEngine.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QQmlNetworkAccessManagerFactory>

namespace AppEngine {

namespace {

// The window's views load only what the program carries and files on this
// computer. Names they show come from outside (an application's desktop
// entry, a file handed over by another program, copied text), and a Text
// reads an <img> in such a name as a picture to fetch: a request to a web
// address is refused without going out.
class LocalOnlyNetwork : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override
    {
        const QString scheme = request.url().scheme();
        if (scheme == QLatin1String("qrc") || scheme == QLatin1String("file") || scheme == QLatin1String("data"))
            return QNetworkAccessManager::createRequest(op, request, outgoingData);
        // No address, no connection: the reply fails at once.
        QNetworkRequest refused(request);
        refused.setUrl(QUrl());
        return QNetworkAccessManager::createRequest(op, refused, outgoingData);
    }
};

class LocalOnlyFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override { return new LocalOnlyNetwork(parent); }
};

} // namespace

void configure(QQmlEngine &engine)
{
    // The static modules put their qmldir files under qrc:/Vesk/...
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Shared by every engine; it makes a manager per loading thread.
    static LocalOnlyFactory localOnly;
    engine.setNetworkAccessManagerFactory(&localOnly);
}

bool loadRoot(QQmlApplicationEngine &engine)
{
    configure(engine);
    engine.load(QUrl(QStringLiteral("qrc:/Vesk/App/qml/Main.qml")));
    return !engine.rootObjects().isEmpty();
}

} // namespace AppEngine
