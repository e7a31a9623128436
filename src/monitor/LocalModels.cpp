/*
 * Keeps a copy of the model list reported by the local server and lets callers drop one model.
 * refresh() fetches the listing, parse() reads it, and store() replaces m_loaded and signals only
 * on a real change. unload() posts its request, then calls refresh() and builds its toast from the
 * new list, so the message depends on what the server lists rather than on the reply. Both
 * requests are asynchronous: results arrive in finished handlers tied to this object.
 */
#include "monitor/LocalModels.h"

#include "foundation/Format.h"
#include "foundation/Lang.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>
#include <atomic>

namespace {

// Atomic, so setPortForTesting() may be called from another thread; endpoint() reads it for each
// request, so a change applies from the next one.
std::atomic<int> serverPort{11434};

QUrl endpoint(const char *path)
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort.load()).arg(QLatin1String(path)));
}

} // namespace

LocalModels &LocalModels::shared()
{
    // Never deleted, so its network manager is not torn down during static destruction at exit.
    static LocalModels *models = new LocalModels;
    return *models;
}

LocalModels::LocalModels(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    // A system proxy must never see requests to our own machine.
    m_network->setProxy(QNetworkProxy::NoProxy);
}

void LocalModels::setPortForTesting(int port)
{
    serverPort.store(port);
}

QVariantList LocalModels::loadedVariant() const
{
    QVariantList list;
    for (const Loaded &model : m_loaded)
        list.append(QVariantMap{{QStringLiteral("name"), model.name},
                                {QStringLiteral("size"), model.size},
                                {QStringLiteral("vram"), model.vram},
                                {QStringLiteral("sizeText"), formatBytes(model.size)}});
    return list;
}

std::optional<QList<LocalModels::Loaded>> LocalModels::parse(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    QList<Loaded> models;
    const QJsonValue list = document.object().value(QLatin1String("models"));
    // An object without a models array is a readable answer with nothing loaded, unlike a body
    // that is no object, which gives nullopt.
    if (!list.isArray())
        return models;
    const QJsonArray array = list.toArray();
    for (const QJsonValue &item : array) {
        // One entry that is not an object makes the whole list unreadable.
        if (!item.isObject())
            return QList<Loaded>();
    }
    for (const QJsonValue &item : array) {
        const QJsonObject object = item.toObject();
        Loaded model;
        const QJsonValue name = object.value(QLatin1String("name"));
        model.name = name.isString() ? name.toString() : QStringLiteral("?");
        const QJsonValue size = object.value(QLatin1String("size"));
        // Read as a double, which is exact for whole byte counts up to 2^53; a missing or
        // non-numeric size becomes 0.
        model.size = size.isDouble() ? qint64(size.toDouble()) : 0;
        const QJsonValue vram = object.value(QLatin1String("size_vram"));
        model.vram = vram.isDouble() ? qint64(vram.toDouble()) : 0;
        models.append(model);
    }
    return models;
}

void LocalModels::store(const QList<Loaded> &loaded)
{
    if (loaded == m_loaded)
        return;
    m_loaded = loaded;
    emit loadedChanged();
}

void LocalModels::refresh(std::function<void()> done)
{
    QNetworkRequest request(endpoint("/api/ps"));
    request.setTransferTimeout(1500);
    QNetworkReply *reply = m_network->get(request);
    // With this as context, the handler is dropped if the object is destroyed first.
    connect(reply, &QNetworkReply::finished, this, [this, reply, done = std::move(done)] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        std::optional<QList<Loaded>> models;
        if (reply->error() == QNetworkReply::NoError && status == 200)
            models = parse(reply->readAll());
        // Any failure, be it an error, another status or an unreadable body, stores an empty list,
        // so a stopped server clears models shown earlier. done runs in that case too.
        store(models.value_or(QList<Loaded>()));
        if (done)
            done();
    });
}

void LocalModels::unload(const QString &name, qint64 size)
{
    QNetworkRequest request(endpoint("/api/generate"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(60000);
    // A generate request with no prompt and keep_alive 0 makes Ollama unload the model at once.
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("model"), name}, {QStringLiteral("keep_alive"), 0}})
            .toJson(QJsonDocument::Compact);
    QNetworkReply *reply = m_network->post(request, body);
    connect(reply, &QNetworkReply::finished, this, [this, reply, name, size] {
        reply->deleteLater();
        // The answer says nothing reliable: the list read afterwards does.
        refresh([this, name, size] {
            // Runs after store(), so m_loaded is already the new list.
            const bool gone = std::none_of(m_loaded.begin(), m_loaded.end(),
                                           [&name](const Loaded &model) { return model.name == name; });
            Toast toast;
            toast.symbol =
                gone ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("exclamationmark.triangle.fill");
            toast.compose([name, size, gone] {
                if (!gone)
                    return std::pair{
                        Lang::pick(QString::fromUtf8("未能释放 ") + name, QStringLiteral("Couldn't unload ") + name),
                        QString()};
                // The caller's size is used because an unloaded model is no longer in the list to
                // be asked.
                const QString bytes = formatBytes(size);
                return std::pair{
                    Lang::pick(QString::fromUtf8("已释放 ") + name, QStringLiteral("Unloaded ") + name),
                    Lang::pick(QString::fromUtf8("腾出约 ") + bytes + QString::fromUtf8(" 内存，模型文件仍保留"),
                               QStringLiteral("Freed about ") + bytes + QStringLiteral(" of memory; files kept"))};
            });
            emit feedback(Feedback::toastMessage(toast));
        });
    });
}

#include "moc_LocalModels.cpp"
