#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// Anonymous usage events. For now events are only queued in memory: nothing
// is stored or sent anywhere.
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

    // The one instance, living on the main thread.
    static Telemetry &shared();

    // Main thread: queue an event.
    void track(const QString &name, const Properties &props = {});
    // Any thread: returns at once; the event is tracked on the main thread.
    static void trackOnMain(const QString &name, const Properties &props = {});

    // Main thread: a page view ("page_view" with "page"), dropped when the
    // page equals the last one reported.
    void pageView(const QString &page);

    QList<Event> queuedEvents() const { return m_queue; }
    void clearQueue() { m_queue.clear(); }

private:
    Telemetry() = default;
    QList<Event> m_queue; // oldest first
    QString m_lastPage;
};
