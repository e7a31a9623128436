#pragma once

#include "foundation/ClockTimer.h"
#include "foundation/DataStore.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// Anonymous usage events (installs, updates, daily opens, page views,
// clean-ups, ...). Events wait in a queue kept in its own data file
// ("TelemetryQueue.json", at most 200, oldest dropped first; the defaults key
// "telemetryQueue" of earlier versions moves there) and go to the hosted
// back end in batches of 20. Only a real application run collects anything,
// and only while "networkFeatures" and "anonymousStats" are on. Main thread.
class Telemetry : public QObject
{
    Q_OBJECT
public:
    using Properties = QMap<QString, QString>;
    struct Event
    {
        QString name;
        Properties props;
    };

    struct Settings
    {
        // This run may collect at all: the installed program, not a test run.
        bool collects = false;
        // Base address of the hosted back end and its publishable key; with
        // no address nothing is sent and the queue only waits.
        QString backendAddress;
        QByteArray backendKey;
        QString appVersion; // "" reports "dev"
        QString build;      // "" counts as "0"
    };

    explicit Telemetry(Settings settings, QObject *parent = nullptr);
    ~Telemetry() override;

    // The product's settings: the build-time back end and version, off in
    // the test program and outside an application bundle.
    static Settings productSettings();

    // The one instance of the program, or the one a test installed.
    static Telemetry &shared();
    // Takes no ownership; nullptr returns to the program's own instance.
    static void install(Telemetry *telemetry);

    bool isEnabled() const;

    // Launch: update and install detection, the daily open, the 60 s tick
    // and a first flush.
    void start();
    void track(const QString &name, const Properties &props = {});
    // Any thread: returns at once; the event is tracked on the main thread.
    static void trackOnMain(const QString &name, const Properties &props = {});
    // A page view ("page_view" with "page"), dropped when the page equals the
    // last one reported.
    void pageView(const QString &page);
    // "app_open", at most once per local calendar day.
    void appOpen();
    // Sends the queue in batches until it is empty, a transfer fails or the
    // server answers other than 2xx/4xx. A flush in progress makes this a no-op.
    void flush();
    // Forgets every unsent event, here and in the stored queue.
    void clearQueue();

    // The stored queue, shared by every instance.
    static DataStore &queueStore();
    static bool readableQueue(const QByteArray &bytes);

    QList<Event> queuedEvents() const;
    bool isSending() const { return m_sending; }
    // The 60 s tick, measured on the shared clock.
    ClockTimer &tickTimer() { return m_tick; }

signals:
    // A flush ended (queue empty, stopped by a failure, or disabled).
    void flushFinished();

private:
    QJsonObject eventObject(const QString &name, const Properties &props);
    QString installationID();
    void saveQueue();
    void sendNextBatch();
    void batchAnswered(QNetworkReply *reply, int batchSize);
    void endFlush();

    Settings m_settings;
    QString m_session;
    QList<QJsonObject> m_queue; // oldest first
    bool m_sending = false;
    QString m_lastPage;
    ClockTimer m_tick;
    QNetworkAccessManager *m_network = nullptr;
};
