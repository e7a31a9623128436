#pragma once

#include "foundation/Setting.h"

#include <QObject>
#include <QQmlEngine>

// The head guard's preferences, declared once.
namespace HeadGuardKeys {
inline const Setting<bool> enabled{"headGuard.enabled", false};
inline const Setting<double> angle{"headGuard.angle", 35.0};
inline const Setting<double> dwell{"headGuard.dwell", 0.6};
inline const Setting<double> dim{"headGuard.dim", 0.25};
inline const Setting<double> blur{"headGuard.blur", 64.0};
inline const Setting<bool> message{"headGuard.message", true};
inline const Setting<bool> autoDrift{"headGuard.autoDrift", true};
inline const Setting<bool> postureEnabled{"headGuard.posture.enabled", false};
inline const Setting<double> postureAngle{"headGuard.posture.angle", 15.0};
inline const Setting<double> postureDwell{"headGuard.posture.dwell", 5.0};
} // namespace HeadGuardKeys

// The user's head-guard choices, loaded once from the user defaults. Every
// assignment (also one that keeps the value) stores the key and then asks
// the controller to react: the two switches with `enabledAssigned`, the
// tuning with `tuningAssigned` (auto drift only stores). `changed` tells
// observers of an actual change. The record does not clamp. Main thread.
class HeadGuardSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The head guard owns its settings")
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(double angle READ angle WRITE setAngle NOTIFY changed)
    Q_PROPERTY(double dwell READ dwell WRITE setDwell NOTIFY changed)
    Q_PROPERTY(double dim READ dim WRITE setDim NOTIFY changed)
    Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY changed)
    Q_PROPERTY(bool showMessage READ showMessage WRITE setShowMessage NOTIFY changed)
    Q_PROPERTY(bool autoDrift READ autoDrift WRITE setAutoDrift NOTIFY changed)
    Q_PROPERTY(bool postureEnabled READ postureEnabled WRITE setPostureEnabled NOTIFY changed)
    Q_PROPERTY(double postureAngle READ postureAngle WRITE setPostureAngle NOTIFY changed)
    Q_PROPERTY(double postureDwell READ postureDwell WRITE setPostureDwell NOTIFY changed)
public:
    explicit HeadGuardSettings(QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    double angle() const { return m_angle; }
    double dwell() const { return m_dwell; }
    double dim() const { return m_dim; }
    double blur() const { return m_blur; }
    bool showMessage() const { return m_showMessage; }
    bool autoDrift() const { return m_autoDrift; }
    bool postureEnabled() const { return m_postureEnabled; }
    double postureAngle() const { return m_postureAngle; }
    double postureDwell() const { return m_postureDwell; }

    void setEnabled(bool value);
    void setAngle(double value);
    void setDwell(double value);
    void setDim(double value);
    void setBlur(double value);
    void setShowMessage(bool value);
    void setAutoDrift(bool value);
    void setPostureEnabled(bool value);
    void setPostureAngle(double value);
    void setPostureDwell(double value);

    // The blur as the window radius: 0…120, whole, and 0 for a stored value
    // that is not a finite number.
    int blurRadius() const;

    // The eight tuning values back to their defaults, each stored again and
    // reacted to; both switches stay.
    Q_INVOKABLE void reset();

signals:
    void changed();
    void enabledAssigned();
    void tuningAssigned();

private:
    // Stores the key and notifies a change; then asks for the tuning's or
    // the switches' reaction.
    template<typename T>
    void assign(T &field, const Setting<T> &setting, T value);
    template<typename T>
    void tune(T &field, const Setting<T> &setting, T value);
    template<typename T>
    void toggle(T &field, const Setting<T> &setting, T value);

    bool m_enabled;
    double m_angle;
    double m_dwell;
    double m_dim;
    double m_blur;
    bool m_showMessage;
    bool m_autoDrift;
    bool m_postureEnabled;
    double m_postureAngle;
    double m_postureDwell;
};
