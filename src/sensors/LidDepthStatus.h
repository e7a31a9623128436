#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <optional>

// The lid depth effect's live state, as the controller publishes it for the
// page. Setters announce only changes. Main thread.
class LidDepthStatus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The lid depth controller owns its status")
    Q_PROPERTY(double angle READ angle NOTIFY angleChanged)
    // undefined until the first probe, then true or false.
    Q_PROPERTY(QVariant sensorAvailable READ sensorAvailableValue NOTIFY sensorAvailableChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
public:
    using QObject::QObject;

    double angle() const { return m_angle; }
    std::optional<bool> sensorAvailable() const { return m_sensorAvailable; }
    bool active() const { return m_active; }

    void setAngle(double angle);
    void setSensorAvailable(bool available);
    void setActive(bool active);

signals:
    void angleChanged();
    void sensorAvailableChanged();
    void activeChanged();

private:
    QVariant sensorAvailableValue() const { return m_sensorAvailable ? QVariant(*m_sensorAvailable) : QVariant(); }

    double m_angle = 0;
    std::optional<bool> m_sensorAvailable;
    bool m_active = false;
};
