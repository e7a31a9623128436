#pragma once

#include "monitor/MachineInfo.h"

#include <QFutureWatcher>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

class ClockTimer;

// The state of one About This Mac page: the facts gathered on a worker when
// the page comes on screen, then the battery, disk and network refreshed
// every 15 s on the shared clock while it stays there. It lives as long as
// the page view; leaving stops the refresh and drops what is in flight.
class MachineInfoPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The view sets it while the page is on screen.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY contentChanged)
    Q_PROPERTY(bool showSerial READ showSerial WRITE setShowSerial NOTIFY contentChanged)
    // "Battery, disk & IP refresh every 15s · Updated 10:42"; "" before the first gather.
    Q_PROPERTY(QString refreshNote READ refreshNote NOTIFY contentChanged)
    // Hero card: laptop (a battery exists), title, detail line.
    Q_PROPERTY(QVariantMap hero READ hero NOTIFY contentChanged)
    // The twelve rows: label, value ("" shows "—"), serial (the serial row),
    // hidden (its value masked).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY contentChanged)
    // The battery card's figures; empty without a battery.
    Q_PROPERTY(QVariantMap battery READ battery NOTIFY contentChanged)
public:
    explicit MachineInfoPage(QObject *parent = nullptr);
    ~MachineInfoPage() override;

    bool active() const { return m_active; }
    void setActive(bool active);
    bool loaded() const { return m_loaded; }
    bool showSerial() const { return m_showSerial; }
    void setShowSerial(bool show);
    QString refreshNote() const;
    QVariantMap hero() const;
    QVariantList rows() const;
    QVariantMap battery() const;
    const MachineInfo &info() const { return m_info; }

    // The facts' root for every page from now on ("/" normally); tests point
    // it at a fixture tree.
    static void setFactsRootForTesting(const QString &root);

    // Apply results as the workers do (tests).
    void applyGathered(const MachineInfo &info);
    void applyLive(const MachineInfo::Live &live);

signals:
    void activeChanged();
    void contentChanged();

private:
    void gather();
    void refresh();

    MachineInfo m_info;
    bool m_active = false;
    bool m_loaded = false;
    bool m_showSerial = false;
    std::optional<QDateTime> m_sampledAt;
    qint64 m_uptimeAtSample = 0;
    ClockTimer *m_timer = nullptr;
    QFutureWatcher<MachineInfo> m_gathering;
    QFutureWatcher<MachineInfo::Live> m_refreshing;
};
