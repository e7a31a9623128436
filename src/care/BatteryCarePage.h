/*
 * Exposes battery facts and reminder preferences to QML as properties. The battery properties are
 * CONSTANT because their fields are filled once, in the constructor, and have no setters. The
 * preferences hold no copy here: their getters and setters go straight to the settings, and one
 * signal announces a change of either.
 */
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The battery care page's state: the battery as read when the page is made,
// its capacity verdict, and the two reminder preferences.
class BatteryCarePage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasBattery READ hasBattery CONSTANT)
    Q_PROPERTY(QString chargeText READ chargeText CONSTANT)
    Q_PROPERTY(QString stateText READ stateText CONSTANT)
    Q_PROPERTY(QString capacityText READ capacityText CONSTANT)
    Q_PROPERTY(QString cyclesText READ cyclesText CONSTANT)
    Q_PROPERTY(QString ratedCyclesText READ ratedCyclesText CONSTANT)
    Q_PROPERTY(QString verdict READ verdict CONSTANT)
    Q_PROPERTY(bool capacityLow READ capacityLow CONSTANT)
    Q_PROPERTY(bool remindersEnabled READ remindersEnabled WRITE setRemindersEnabled NOTIFY preferencesChanged)
    Q_PROPERTY(int fullHours READ fullHours WRITE setFullHours NOTIFY preferencesChanged)
public:
    explicit BatteryCarePage(QObject *parent = nullptr);

    bool hasBattery() const { return m_hasBattery; }
    QString chargeText() const { return m_charge; }
    QString stateText() const { return m_state; }
    QString capacityText() const { return m_capacity; }
    QString cyclesText() const { return m_cycles; }
    QString ratedCyclesText() const { return m_rated; }
    QString verdict() const { return m_verdict; }
    bool capacityLow() const { return m_capacityLow; }

    // Reads the stored setting on each call, so no cached value can go stale.
    bool remindersEnabled() const;
    void setRemindersEnabled(bool on);
    int fullHours() const;
    // 1 to 12 hours.
    void setFullHours(int hours);

signals:
    // Carries no hint of which preference changed; bindings to both are evaluated again.
    void preferencesChanged();

private:
    // While this is false the texts below are empty and m_capacityLow stays false.
    bool m_hasBattery = false;
    QString m_charge;
    QString m_state;
    QString m_capacity;
    QString m_cycles;
    QString m_rated;
    QString m_verdict;
    bool m_capacityLow = false;
};
