#include "apps/UpdateChecker.h"

#include "apps/Appcast.h"
#include "foundation/PropertyList.h"
#include "platform/processes/ProcessInfo.h"
#include "platform/system/SystemLocations.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QRegularExpression>
#include <QThread>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

namespace UpdateChecker {

namespace {

// The store's public lookup service and the host of its pages. The test
// program may point the lookup at a server of its own.
const char *const storeLookupAddress = "https://itunes.apple.com";
const char *const storePageHost = "apps.apple.com";
constexpr int transferTimeoutMs = 15000;
// The most an answer may hold. A lookup answer or a feed is a few hundred
// kilobytes at most; a server that sends more (or sends without end) is cut
// off rather than kept in memory.
constexpr qint64 answerLimitBytes = 16 * 1024 * 1024;

QString lookupAddress()
{
    const QString test = platform::testValueOverride("VESK_TEST_STORE_LOOKUP");
    return test.isEmpty() ? QString::fromLatin1(storeLookupAddress) : test;
}

int transferTimeout()
{
    bool ok = false;
    const int test = platform::testValueOverride("VESK_TEST_TRANSFER_TIMEOUT_MS").toInt(&ok);
    return ok && test > 0 ? test : transferTimeoutMs;
}

// The checks' network manager, on a thread of its own whose event loop
// carries every request: no thread waits for an answer. It lives as long as
// the program.
QNetworkAccessManager *networkManager()
{
    static QNetworkAccessManager *manager = [] {
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("UpdateChecks"));
        thread->start();
        auto *created = new QNetworkAccessManager;
        created->setTransferTimeout(transferTimeoutMs);
        created->moveToThread(thread);
        return created;
    }();
    return manager;
}

QFuture<Outcome> ready(Outcome outcome)
{
    return QtFuture::makeReadyFuture(std::move(outcome));
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

// The integer a JSON number holds exactly; none for fractions and non-numbers.
std::optional<qint64> integerValue(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (std::floor(number) != number || std::fabs(number) > 9007199254740992.0)
        return std::nullopt;
    return static_cast<qint64>(number);
}

// The version number a leading run of digits stands for; 0 when the run is
// empty or is not a plain decimal that fits.
qint64 componentValue(QStringView piece)
{
    qsizetype end = 0;
    while (end < piece.size() && piece.at(end).isNumber())
        ++end;
    const QStringView run = piece.first(end);
    for (QChar c : run) {
        if (c < u'0' || c > u'9')
            return 0;
    }
    bool ok = false;
    const qint64 value = run.toLongLong(&ok);
    return ok ? value : 0;
}

// The store's answer for one country: the outcome when it decides, none to
// go on with the next country; `answered` is set when any answer came.
std::optional<Outcome> storeAnswer(const AppInfo &app, const QByteArray &data, bool &answered)
{
    answered = true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue results = document.object().value(QLatin1String("results"));
    if (!results.isArray())
        return std::nullopt;
    const QJsonArray list = results.toArray();
    for (const QJsonValue &entry : list) {
        if (!entry.isObject())
            return std::nullopt;
    }
    if (list.isEmpty())
        return std::nullopt;
    const QJsonObject first = list.first().toObject();
    const QJsonValue version = first.value(QLatin1String("version"));
    if (first.isEmpty() || !version.isString())
        return std::nullopt;

    Update update;
    update.app = app;
    update.latest = version.toString();
    update.source = Update::Source::appStore;
    if (const std::optional<qint64> track = integerValue(first.value(QLatin1String("trackId")))) {
        QUrl link;
        link.setScheme(QStringLiteral("macappstore"));
        link.setHost(QString::fromLatin1(storePageHost));
        link.setPath(QStringLiteral("/app/id") + QString::number(*track));
        update.link = link;
    }
    if (isNewer(update.latest, app.version))
        return Outcome::available(std::move(update));
    return Outcome::of(Outcome::Kind::upToDate);
}

} // namespace

QFuture<Outcome> check(const AppInfo &listed)
{
    // The bundle is read on the pool; the lookups wait for no thread.
    return QtConcurrent::run([listed] { return checkFromDisk(listed); }).unwrap();
}

QFuture<Outcome> checkFromDisk(const AppInfo &listed)
{
    if (!QFileInfo::exists(platform::systemLocation(listed.url)))
        return ready(Outcome::of(Outcome::Kind::unsupported));
    const auto [app, info] = reloadInfo(listed);
    if (app.isFromAppStore())
        return appStoreLookup(app);

    const QVariant feedValue = info.value(QStringLiteral("SUFeedURL"));
    if (feedValue.typeId() != QMetaType::QString)
        return ready(Outcome::of(Outcome::Kind::unsupported));
    QString text = feedValue.toString();
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove(0, 1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    const QUrl feed(text, QUrl::StrictMode);
    // Only web addresses are read: a feed naming a local file or another
    // scheme is not asked.
    if (text.isEmpty() || !isWebAddress(feed))
        return ready(Outcome::of(Outcome::Kind::unsupported));
    return sparkleLookup(app, feed);
}

std::pair<AppInfo, QVariantMap> reloadInfo(const AppInfo &app)
{
    const QVariant list =
        PropertyList::readFile(platform::systemLocation(app.url + QStringLiteral("/Contents/Info.plist")));
    if (list.typeId() != QMetaType::QVariantMap)
        return {app, QVariantMap()};
    const QVariantMap info = list.toMap();
    QString fresh;
    const QVariant shortVersion = info.value(QStringLiteral("CFBundleShortVersionString"));
    const QVariant bundleVersion = info.value(QStringLiteral("CFBundleVersion"));
    if (shortVersion.typeId() == QMetaType::QString)
        fresh = shortVersion.toString();
    else if (bundleVersion.typeId() == QMetaType::QString)
        fresh = bundleVersion.toString();
    AppInfo current = app;
    if (!fresh.isEmpty() && fresh != app.version)
        current.version = fresh;
    return {current, info};
}

QFuture<std::optional<QByteArray>> fetch(const QUrl &url)
{
    if (!isWebAddress(url))
        return QtFuture::makeReadyFuture(std::optional<QByteArray>());
    auto promise = std::make_shared<QPromise<std::optional<QByteArray>>>();
    QFuture<std::optional<QByteArray>> body = promise->future();
    promise->start();
    QNetworkAccessManager *manager = networkManager();
    const int timeout = transferTimeout();
    QMetaObject::invokeMethod(
        manager,
        [manager, url, timeout, promise] {
            QNetworkRequest request(url);
            request.setTransferTimeout(timeout);
            QNetworkReply *reply = manager->get(request);
            // A body that keeps coming is cut off as soon as the announced or
            // the received size passes the limit (the aborted reply finishes
            // with an error); one that came in at once is measured at its end.
            QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] {
                const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
                if (reply->bytesAvailable() > answerLimitBytes || announced.toLongLong() > answerLimitBytes)
                    reply->abort();
            });
            QObject::connect(reply, &QNetworkReply::finished, reply, [reply, promise] {
                std::optional<QByteArray> answer;
                const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                const bool statusOk = !status.isValid() || (status.toInt() >= 200 && status.toInt() < 300);
                if (reply->error() == QNetworkReply::NoError && statusOk && reply->bytesAvailable() <= answerLimitBytes)
                    answer = reply->readAll();
                reply->deleteLater();
                promise->addResult(std::move(answer));
                promise->finish();
            });
        },
        Qt::QueuedConnection);
    return body;
}

VersionParts versionParts(const QString &version)
{
    const QString lower = version.toLower();
    const QStringList pieces = lower.split(QRegularExpression(QStringLiteral("[- +]")), Qt::SkipEmptyParts);
    const QString head = pieces.isEmpty() ? lower : pieces.first();

    VersionParts parts;
    for (const QString &piece : head.split(u'.', Qt::SkipEmptyParts))
        parts.components.append(componentValue(piece));

    for (const char *word : {"alpha", "beta", "rc", "dev", "preview", "pre", "b1", "b2", "a1"}) {
        if (lower.contains(QLatin1String(word)))
            parts.preRelease = true;
    }
    for (QChar c : head) {
        if (c.isLetter())
            parts.preRelease = true;
    }
    return parts;
}

bool isNewer(const QString &candidate, const QString &installed)
{
    const VersionParts a = versionParts(candidate);
    const VersionParts b = versionParts(installed);
    if (a.components.isEmpty() || b.components.isEmpty())
        return false;
    const qsizetype length = std::max(a.components.size(), b.components.size());
    for (qsizetype i = 0; i < length; ++i) {
        const qint64 x = a.components.value(i, 0);
        const qint64 y = b.components.value(i, 0);
        if (x != y)
            return x > y;
    }
    return b.preRelease && !a.preRelease;
}

QStringList storeCountries(const QString &territory)
{
    QStringList countries;
    for (const QString &code : {territory.toLower(), QStringLiteral("cn"), QStringLiteral("us")}) {
        if (!code.isEmpty() && !countries.contains(code))
            countries.append(code);
    }
    return countries;
}

QStringList storeCountries()
{
    const QLocale::Territory territory = QLocale::system().territory();
    return storeCountries(territory == QLocale::AnyTerritory ? QString() : QLocale::territoryToCode(territory));
}

namespace {

// Asks the store for `app` in `countries` from `index` on, one after another,
// until a country decides; `answered` tells whether any answer came so far.
QFuture<Outcome> askStore(const AppInfo &app, const QStringList &countries, qsizetype index, bool answered)
{
    for (; index < countries.size(); ++index) {
        const QString &country = countries.at(index);
        QUrl url(lookupAddress());
        url.setPath(QStringLiteral("/lookup"));
        // Each value is escaped whole, so an identifier holding "&", "#" or
        // "+" reaches the service as written.
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("bundleId"), QString::fromLatin1(QUrl::toPercentEncoding(app.bundleID)));
        query.addQueryItem(QStringLiteral("country"), QString::fromLatin1(QUrl::toPercentEncoding(country)));
        query.addQueryItem(QStringLiteral("entity"), QStringLiteral("macSoftware"));
        url.setQuery(query);
        if (!url.isValid())
            continue;
        return fetch(url)
            .then(QtFuture::Launch::Async,
                  [app, countries, index, answered](const std::optional<QByteArray> &data) -> QFuture<Outcome> {
                      bool nowAnswered = answered;
                      if (data) {
                          if (std::optional<Outcome> outcome = storeAnswer(app, *data, nowAnswered))
                              return ready(std::move(*outcome));
                      }
                      return askStore(app, countries, index + 1, nowAnswered);
                  })
            .unwrap();
    }
    return ready(Outcome::of(answered ? Outcome::Kind::unsupported : Outcome::Kind::failed));
}

// The decision of an update feed's text.
Outcome sparkleAnswer(const AppInfo &app, const std::optional<QByteArray> &data)
{
    if (!data)
        return Outcome::of(Outcome::Kind::failed);
    std::optional<Appcast::Item> choice;
    for (const Appcast::Item &item : Appcast::parse(*data)) {
        if (!item.isEligible())
            continue;
        // Equal versions: the later item wins.
        if (!choice || !isNewer(choice->version, item.version))
            choice = item;
    }
    if (!choice)
        return Outcome::of(Outcome::Kind::failed);
    if (!isNewer(choice->version, app.version))
        return Outcome::of(Outcome::Kind::upToDate);
    Update update;
    update.app = app;
    update.latest = choice->version;
    update.source = Update::Source::sparkle;
    return Outcome::available(std::move(update));
}

} // namespace

QFuture<Outcome> appStoreLookup(const AppInfo &app)
{
    return askStore(app, storeCountries(), 0, false);
}

QFuture<Outcome> sparkleLookup(const AppInfo &app, const QUrl &feed)
{
    return fetch(feed).then(QtFuture::Launch::Async,
                            [app](const std::optional<QByteArray> &data) { return sparkleAnswer(app, data); });
}

} // namespace UpdateChecker
