/*
 * Collects usage events in a queue kept both in memory and in a data file, and posts them to the
 * backend in batches. track() appends an event and saves the whole queue; flush() starts a chain
 * in which sendNextBatch() posts from the front and batchAnswered() removes what is done with and
 * asks for the next batch. A timer repeats the daily check and the flush every minute. The queue
 * has no lock, so other threads must go through trackOnMain().
 */
#include "foundation/Telemetry.h"

#include "foundation/Bundle.h"
#include "foundation/CleanHistory.h"
#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "foundation/Lang.h"
#include "platform/desktop/SystemSettings.h"
#include "platform/processes/ProcessInfo.h"
#include "platform/system/SystemVersion.h"

#include "TelemetryBackend.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUuid>
#include <atomic>

namespace {

constexpr int kQueueCap = 200;
constexpr int kBatchSize = 20;
constexpr int kTickMs = 60 * 1000;
constexpr int kTransferTimeoutMs = 15 * 1000;

const QString kIDKey = QStringLiteral("telemetryID");
const QString kLastBuildKey = QStringLiteral("telemetryLastBuild");
const QString kLastOpenDayKey = QStringLiteral("telemetryLastOpenDay");

std::atomic<Telemetry *> installed{nullptr};

QString newLowerUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

} // namespace

Telemetry::Telemetry(Settings settings, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_session(newLowerUuid())
{
    // Events left from the last run wait ahead of new ones. Without readable bytes the queue
    // starts empty.
    if (const std::optional<QByteArray> data = queueStore().bytes()) {
        for (const QJsonValue &v : QJsonDocument::fromJson(*data).array())
            m_queue.append(v.toObject());
    }
    connect(&m_tick, &ClockTimer::timeout, this, [this] {
        m_tick.start(kTickMs);
        appOpen();
        flush();
    });
}

Telemetry::~Telemetry() = default;

DataStore &Telemetry::queueStore()
{
    // Created on first use and never deleted, so the reference stays valid even while other
    // statics are being destroyed at exit.
    static DataStore *file = new DataStore(QStringLiteral("TelemetryQueue.json"), &Telemetry::readableQueue);
    return *file;
}

bool Telemetry::readableQueue(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return false;
    const QJsonArray array = doc.array();
    // An empty array passes, since all_of holds for no elements; [1] or a bare object such as {}
    // does not.
    return std::all_of(array.begin(), array.end(), [](const QJsonValue &v) { return v.isObject(); });
}

Telemetry::Settings Telemetry::productSettings()
{
    Settings settings;
    settings.collects = platform::runsFromAppBundle() && platform::processName() != QLatin1String("VeskTests");
    settings.backendAddress = QStringLiteral(VESK_TELEMETRY_ADDRESS);
    settings.backendKey = QByteArrayLiteral(VESK_TELEMETRY_KEY);
    settings.appVersion = Bundle::shortVersion();
    settings.build = Bundle::buildNumber();
    return settings;
}

Telemetry &Telemetry::shared()
{
    // An installed instance wins over the built-in one on each call. It is not owned here, so
    // whoever installed it must call install(nullptr) before deleting it.
    if (Telemetry *telemetry = installed.load())
        return *telemetry;
    static Telemetry *instance = [] {
        auto *t = new Telemetry(productSettings());
        // The first caller may be on another thread; after the move, queued calls to the object
        // run on the application's thread.
        if (QCoreApplication *app = QCoreApplication::instance())
            t->moveToThread(app->thread());
        return t;
    }();
    return *instance;
}

void Telemetry::install(Telemetry *telemetry)
{
    installed.store(telemetry);
}

bool Telemetry::isEnabled() const
{
    // Read afresh on each call, so switching either setting off stops new events and the next
    // batch without a restart.
    return m_settings.collects && CoreSettings::networkFeatures.get() && CoreSettings::anonymousStats.get();
}

QString Telemetry::installationID()
{
    Defaults &d = Defaults::shared();
    const QString stored = d.stringOr(kIDKey, QString());
    if (!stored.isEmpty())
        return stored;
    const QString id = newLowerUuid();
    d.setValue(kIDKey, id);
    return id;
}

QJsonObject Telemetry::eventObject(const QString &name, const Properties &props)
{
    QJsonObject event{
        {QStringLiteral("src"), QStringLiteral("app")},
        {QStringLiteral("name"), name},
        {QStringLiteral("anon_id"), installationID()},
        {QStringLiteral("session_id"), m_session},
        {QStringLiteral("app_ver"), m_settings.appVersion.isEmpty() ? QStringLiteral("dev") : m_settings.appVersion},
        {QStringLiteral("os_ver"), platform::systemVersion()},
        {QStringLiteral("lang"), Lang::isEnglish() ? QStringLiteral("en") : QStringLiteral("zh")},
        {QStringLiteral("device"), QStringLiteral("mac")},
    };
    if (!props.isEmpty()) {
        QJsonObject values;
        for (auto it = props.begin(); it != props.end(); ++it)
            values.insert(it.key(), it.value());
        event.insert(QStringLiteral("props"), values);
    }
    return event;
}

void Telemetry::track(const QString &name, const Properties &props)
{
    if (!isEnabled())
        return;
    // Room is made at the front, so the oldest events go first: 200 queued become 201 and lose
    // one; 205 loaded from the file become 206 and lose six.
    const bool wasFull = m_queue.size() >= kQueueCap;
    m_queue.append(eventObject(name, props));
    if (wasFull)
        m_queue.erase(m_queue.begin(), m_queue.begin() + (m_queue.size() - kQueueCap));
    saveQueue();
    // Queued rather than called directly, so the request starts from the event loop and not inside
    // the caller's track().
    if (m_queue.size() >= kBatchSize)
        QMetaObject::invokeMethod(this, &Telemetry::flush, Qt::QueuedConnection);
}

void Telemetry::trackOnMain(const QString &name, const Properties &props)
{
    Telemetry *t = &shared();
    QMetaObject::invokeMethod(
        t, [t, name, props] { t->track(name, props); }, Qt::QueuedConnection);
}

void Telemetry::pageView(const QString &page)
{
    // Only a repeat in a row is skipped: A, A, B, A gives three page views.
    if (page == m_lastPage)
        return;
    m_lastPage = page;
    track(QStringLiteral("page_view"), {{QStringLiteral("page"), page}});
}

void Telemetry::appOpen()
{
    const QString day = Clock::shared().now().toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    Defaults &d = Defaults::shared();
    // The tick calls this each minute, so a program left running past local midnight reports the
    // new day too.
    if (d.stringValue(kLastOpenDayKey) == day)
        return;
    // While off the day stays unmarked, so the first enabled start still reports.
    if (!isEnabled())
        return;
    d.setValue(kLastOpenDayKey, day);
    track(QStringLiteral("app_open"));
}

void Telemetry::start()
{
    Defaults &d = Defaults::shared();
    const QString build = m_settings.build.isEmpty() ? QStringLiteral("0") : m_settings.build;
    const std::optional<QString> lastBuild = d.stringValue(kLastBuildKey);
    // With build 41 stored and 42 running this reports an update from 41; with nothing stored it
    // reports none.
    if (lastBuild && *lastBuild != build)
        track(QStringLiteral("update_installed"), {{QStringLiteral("from"), *lastBuild}});
    // An older installation that predates the build key shows through these traces.
    const bool freshInstall =
        !d.contains(kLastBuildKey) && !d.contains(CleanHistory::key) && !CleanHistory::store().bytes().has_value()
        && CoreSettings::permissionsOnboarded.stored() != true && !d.contains(QStringLiteral("feedbackIDs"))
        && !d.contains(CoreSettings::networkFeatures.key());
    // The build key is written only after this test; writing it first would hide each new
    // installation. The clean history is looked for in both places because StoreMigration moves it
    // from the key to the file.
    if (freshInstall)
        track(QStringLiteral("app_install"));
    d.setValue(kLastBuildKey, build);
    appOpen();
    m_tick.start(kTickMs);
    QMetaObject::invokeMethod(this, &Telemetry::flush, Qt::QueuedConnection);
}

void Telemetry::saveQueue()
{
    QJsonArray array;
    for (const QJsonObject &event : std::as_const(m_queue))
        array.append(event);
    queueStore().save(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void Telemetry::clearQueue()
{
    m_queue.clear();
    queueStore().remove();
}

QList<Telemetry::Event> Telemetry::queuedEvents() const
{
    QList<Event> events;
    for (const QJsonObject &object : m_queue) {
        Event event{object.value(QStringLiteral("name")).toString(), {}};
        const QJsonObject props = object.value(QStringLiteral("props")).toObject();
        // Values that are not strings come out empty, as toString() does no conversion.
        for (auto it = props.begin(); it != props.end(); ++it)
            event.props.insert(it.key(), it.value().toString());
        events.append(event);
    }
    return events;
}

// ---- Delivery ---------------------------------------------------------------

void Telemetry::flush()
{
    // One chain at a time: while m_sending is set, a tick or a full batch starts nothing. A call
    // that returns here does not emit flushFinished().
    if (!isEnabled() || m_sending || m_queue.isEmpty() || m_settings.backendAddress.isEmpty())
        return;
    m_sending = true;
    sendNextBatch();
}

void Telemetry::sendNextBatch()
{
    if (m_queue.isEmpty() || !isEnabled()) {
        endFlush();
        return;
    }
    // Events are copied, not taken out, so they are still in the queue and its file if the request
    // fails or the program ends. 45 events go out as 20, 20 and 5.
    const int count = std::min<int>(kBatchSize, m_queue.size());
    QJsonArray batch;
    for (int i = 0; i < count; ++i)
        batch.append(m_queue.at(i));
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("p_events"), batch}}).toJson(QJsonDocument::Compact);

    QNetworkRequest request(QUrl(m_settings.backendAddress + QStringLiteral("/rest/v1/rpc/pemmo_track")));
    request.setRawHeader("apikey", m_settings.backendKey);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(kTransferTimeoutMs);
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkReply *reply = m_network->post(request, body);
    connect(reply, &QNetworkReply::finished, this, [this, reply, count] { batchAnswered(reply, count); });
}

void Telemetry::batchAnswered(QNetworkReply *reply, int batchSize)
{
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int code = status.isValid() ? status.toInt() : 0;
    // Accepted (2xx) or refused for good (4xx): the batch is done with. No
    // status (a transfer error) or any other status keeps it for later.
    if ((code >= 200 && code < 300) || (code >= 400 && code < 500)) {
        // The queue may have shrunk while the request was out, for instance through clearQueue();
        // min keeps the erase within bounds.
        m_queue.erase(m_queue.begin(), m_queue.begin() + std::min<qsizetype>(batchSize, m_queue.size()));
        saveQueue();
        sendNextBatch();
        return;
    }
    endFlush();
}

void Telemetry::endFlush()
{
    // Cleared before the signal, so that a directly connected slot may call flush() again.
    m_sending = false;
    emit flushFinished();
}

#include "moc_Telemetry.cpp"
