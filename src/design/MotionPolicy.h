#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QTimer>

// The one reduced-motion rule, and the timing of the staggered entrance of
// cards and rows (`IntroReveal`). QML sees it as `MotionPolicy`.
class MotionPolicy : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reduced READ reduced NOTIFY reducedChanged)
    Q_PROPERTY(bool revealArmed READ revealArmed WRITE setRevealArmed NOTIFY revealArmedChanged)
public:
    static constexpr qint64 kRevealResetMs = 1600;

    static MotionPolicy *shared();
    static MotionPolicy *create(QQmlEngine *, QJSEngine *);

    // True when "reducedEffects" is on or the desktop asks for reduced motion.
    // Read on every call.
    static bool isReduced();
    bool reduced() const { return isReduced(); }

    // Armed by the launch sequence after a silent login launch: entrances then
    // start hidden and play when the window is first shown.
    bool revealArmed() const;
    void setRevealArmed(bool armed);

    // Whether a newly built entrance starts already shown.
    Q_INVOKABLE bool revealStartsShown() const;
    // Seconds after which the entrance of the element at `index` starts.
    Q_INVOKABLE static double revealDelay(int index) { return index * 0.07 + 0.12; }
    // An entrance is about to play; while armed, the first one schedules the
    // disarming 1.6 s later.
    Q_INVOKABLE void noteReveal();
    // An entrance appeared at once because motion is reduced.
    Q_INVOKABLE void revealShownImmediately() { setRevealArmed(false); }

    // Called when the desktop's reduce-motion setting may have changed.
    void systemSettingChanged() { emit reducedChanged(); }

signals:
    void reducedChanged();
    void revealArmedChanged();

private:
    explicit MotionPolicy(QObject *parent = nullptr);
    void finishPendingReset();

    bool m_armed = false;
    bool m_resetPending = false;
    qint64 m_resetAt = 0; // monotonic ms
    QTimer m_resetTimer;
};
