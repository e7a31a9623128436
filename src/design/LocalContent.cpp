/*
 * Limits a QML engine's network access to the qrc, file and data schemes. keep() installs a
 * factory, the engine asks it for network managers, and each manager checks the scheme in
 * createRequest.
 */
#include "design/LocalContent.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>

namespace LocalContent {

namespace {

class LocalOnlyNetwork : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override
    {
        const QString scheme = request.url().scheme();
        // QUrl stores schemes in lower case, so plain comparison is enough.
        if (scheme == QLatin1String("qrc") || scheme == QLatin1String("file") || scheme == QLatin1String("data"))
            return QNetworkAccessManager::createRequest(op, request, outgoingData);
        // No address, no connection: the reply fails at once.
        QNetworkRequest refused(request);
        // Only the address is blanked; the caller still gets a reply object, which reports the
        // error.
        refused.setUrl(QUrl());
        return QNetworkAccessManager::createRequest(op, refused, outgoingData);
    }
};

// Engines call it from their loading threads; it keeps no state.
class LocalOnlyFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override { return new LocalOnlyNetwork(parent); }
};

} // namespace

void keep(QQmlEngine &engine)
{
    // Static because the engine doesn't take ownership of the factory.
    static LocalOnlyFactory localOnly;
    engine.setNetworkAccessManagerFactory(&localOnly);
}

} // namespace LocalContent
