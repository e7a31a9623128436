#pragma once

#include "foundation/Setting.h"

#include <QObject>
#include <QQmlEngine>
#include <QStringList>

// The user's choices for the lid depth effect, each under its own key; an
// absent key reads as its default, and nothing is written until a property
// is set. Every assignment writes its key, changed or not; assigning
// `isEnabled` also announces enabledAssigned(), to which the controller
// answers. Main thread.
class LidDepthSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The lid depth controller owns its settings")
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool isTimeoutEnabled READ isTimeoutEnabled WRITE setIsTimeoutEnabled NOTIFY isTimeoutEnabledChanged)
    Q_PROPERTY(double thresholdAngle READ thresholdAngle WRITE setThresholdAngle NOTIFY thresholdAngleChanged)
    Q_PROPERTY(double blurSpan READ blurSpan WRITE setBlurSpan NOTIFY blurSpanChanged)
    Q_PROPERTY(double maxBlurRadius READ maxBlurRadius WRITE setMaxBlurRadius NOTIFY maxBlurRadiusChanged)
    Q_PROPERTY(double maxDim READ maxDim WRITE setMaxDim NOTIFY maxDimChanged)
    Q_PROPERTY(double viewingDistance READ viewingDistance WRITE setViewingDistance NOTIFY viewingDistanceChanged)
    Q_PROPERTY(double recession READ recession WRITE setRecession NOTIFY recessionChanged)
    Q_PROPERTY(double blurEvenness READ blurEvenness WRITE setBlurEvenness NOTIFY blurEvennessChanged)
    Q_PROPERTY(double dimReach READ dimReach WRITE setDimReach NOTIFY dimReachChanged)
    Q_PROPERTY(bool isLivePicture READ isLivePicture WRITE setIsLivePicture NOTIFY isLivePictureChanged)
public:
    static inline const Setting<bool> enabledKey{"lidDepth.enabled", false};
    static inline const Setting<bool> timeoutKey{"lidDepth.timeout", false};
    static inline const Setting<double> thresholdKey{"lidDepth.threshold", 90.0};
    static inline const Setting<double> blurSpanKey{"lidDepth.blurSpan", 60.0};
    static inline const Setting<double> maxBlurKey{"lidDepth.maxBlur", 135.0};
    static inline const Setting<double> maxDimKey{"lidDepth.maxDim", 1.0};
    static inline const Setting<double> viewingDistanceKey{"lidDepth.viewingDistance", 6.0};
    static inline const Setting<double> recessionKey{"lidDepth.recession", 1.0};
    static inline const Setting<double> blurEvennessKey{"lidDepth.blurEvenness", 0.0};
    static inline const Setting<double> dimReachKey{"lidDepth.dimReach", 0.5};
    static inline const Setting<bool> liveKey{"lidDepth.live", true};

    // The picture is prepared ahead only this far above the threshold.
    static constexpr double prewarmCeiling = 70.0;
    // Degrees per second of closing that count as a real closing motion.
    static constexpr double closingSpeed = 8.0;
    // Seconds the preparation stays on after the last fast-closing reading.
    static constexpr double prewarmLinger = 2.0;
    // Seconds between refreshes of the prepared still picture.
    static constexpr double prewarmInterval = 0.25;
    // Degrees above the threshold at which an active effect ends.
    static constexpr double hysteresis = 4.0;

    // The eleven keys, in the order of the properties.
    static QStringList keys();

    explicit LidDepthSettings(QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    bool isTimeoutEnabled() const { return m_timeout; }
    double thresholdAngle() const { return m_threshold; }
    double blurSpan() const { return m_blurSpan; }
    double maxBlurRadius() const { return m_maxBlur; }
    double maxDim() const { return m_maxDim; }
    double viewingDistance() const { return m_viewingDistance; }
    double recession() const { return m_recession; }
    double blurEvenness() const { return m_blurEvenness; }
    double dimReach() const { return m_dimReach; }
    bool isLivePicture() const { return m_live; }

    void setIsEnabled(bool value);
    void setIsTimeoutEnabled(bool value);
    void setThresholdAngle(double value);
    void setBlurSpan(double value);
    void setMaxBlurRadius(double value);
    void setMaxDim(double value);
    void setViewingDistance(double value);
    void setRecession(double value);
    void setBlurEvenness(double value);
    void setDimReach(double value);
    void setIsLivePicture(bool value);

    // Reads every property from its key again.
    void reload();
    // The page's Reset: every key but the main switch forgotten, then each
    // default read back and written again; the main switch stays.
    Q_INVOKABLE void resetTuning();

signals:
    void isEnabledChanged();
    void isTimeoutEnabledChanged();
    void thresholdAngleChanged();
    void blurSpanChanged();
    void maxBlurRadiusChanged();
    void maxDimChanged();
    void viewingDistanceChanged();
    void recessionChanged();
    void blurEvennessChanged();
    void dimReachChanged();
    void isLivePictureChanged();
    // Every assignment of isEnabled, also to the value it had.
    void enabledAssigned();

private:
    template<typename T>
    void assign(T &field, const T &value, const Setting<T> &key, void (LidDepthSettings::*changed)());

    bool m_enabled = false;
    bool m_timeout = false;
    double m_threshold = 90;
    double m_blurSpan = 60;
    double m_maxBlur = 135;
    double m_maxDim = 1;
    double m_viewingDistance = 6;
    double m_recession = 1;
    double m_blurEvenness = 0;
    double m_dimReach = 0.5;
    bool m_live = true;
};
