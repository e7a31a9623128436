/*
 * Holds the latest values of the head guard for QML bindings and C++ readers. Outside code can
 * only read; `HeadGuard`, as a friend, changes fields through `write`, which raises the one shared
 * signal when a value differs.
 */
#pragma once

#include "sensors/HeadTracker.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <optional>

// The head guard's live state as the page shows it. Written only by the
// controller; `changed` tells of every actual change. Never stored. Main
// thread.
class HeadGuardStatus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The head guard owns its status")
    // HeadTrackerState::name() and sideName().
    Q_PROPERTY(QString state READ stateName NOTIFY changed)
    Q_PROPERTY(QString side READ sideName NOTIFY changed)
    Q_PROPERTY(bool isCalibrated READ isCalibrated NOTIFY changed)
    Q_PROPERTY(bool routedAway READ routedAway NOTIFY changed)
    Q_PROPERTY(double yaw READ yaw NOTIFY changed)
    Q_PROPERTY(double pitch READ pitch NOTIFY changed)
    Q_PROPERTY(bool blurred READ blurred NOTIFY changed)
    Q_PROPERTY(bool postureReminding READ postureReminding NOTIFY changed)
    // Invalid while no snooze runs.
    Q_PROPERTY(QDateTime postureSnoozedUntil READ snoozedUntilOrInvalid NOTIFY changed)
    Q_PROPERTY(bool overlayShown READ overlayShown NOTIFY changed)
public:
    using QObject::QObject;

    HeadTrackerState state() const { return m_state; }
    QString stateName() const { return m_state.name(); }
    QString sideName() const { return m_state.sideName(); }
    bool isCalibrated() const { return m_calibrated; }
    bool routedAway() const { return m_routedAway; }
    double yaw() const { return m_yaw; }
    double pitch() const { return m_pitch; }
    bool blurred() const { return m_blurred; }
    bool postureReminding() const { return m_postureReminding; }
    std::optional<QDateTime> postureSnoozedUntil() const { return m_snoozedUntil; }
    // Gives QML a plain date, with an invalid one standing for the empty optional.
    QDateTime snoozedUntilOrInvalid() const { return m_snoozedUntil.value_or(QDateTime()); }
    bool overlayShown() const { return m_overlayShown; }

signals:
    void changed();

private:
    friend class HeadGuard;
    // The field is set before the signal, so listeners read the new value. Each field signals
    // separately, so during a series of writes a listener can see new and old values side by side.
    // Both arguments must have exactly the type `T`: an int for the double `yaw` does not compile.
    // For the state, equality ignores the side unless tracking, so a side change in another kind
    // is dropped.
    template<typename T>
    void write(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
    }

    HeadTrackerState m_state;
    bool m_calibrated = false;
    bool m_routedAway = false;
    double m_yaw = 0;
    double m_pitch = 0;
    bool m_blurred = false;
    bool m_postureReminding = false;
    std::optional<QDateTime> m_snoozedUntil;
    bool m_overlayShown = false;
};
