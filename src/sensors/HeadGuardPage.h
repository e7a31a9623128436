#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

class HeadGuard;
class HeadGuardSettings;
class HeadGuardStatus;

// The head-guard page's state over the program's head guard: the status
// line by the sensor's state, the live figures as the page shows them, and
// the page's actions. While it lives the page watches the guard.
class HeadGuardPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HeadGuardSettings *settings READ settings CONSTANT)
    Q_PROPERTY(HeadGuardStatus *status READ status CONSTANT)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString statusSymbol READ statusSymbol NOTIFY changed)
    // "green", "orange" or "secondary".
    Q_PROPERTY(QString statusTone READ statusTone NOTIFY changed)
    // The status row's button: "calibrate", "grant", "reconnect" or "" for none.
    Q_PROPERTY(QString statusAction READ statusAction NOTIFY changed)
    // Tracking and calibrated: the live angles mean something.
    Q_PROPERTY(bool live READ live NOTIFY changed)
    Q_PROPERTY(QString yawText READ yawText NOTIFY changed)
    Q_PROPERTY(QString pitchText READ pitchText NOTIFY changed)
    // Where the live dot stands, −90…90 (0 before calibration).
    Q_PROPERTY(double dotYaw READ dotYaw NOTIFY changed)
    // "Snoozed until 9:41 AM", empty without a snooze.
    Q_PROPERTY(QString snoozeText READ snoozeText NOTIFY changed)
    // This system has no settings pane for the motion permission.
    Q_PROPERTY(bool canGrant READ canGrant CONSTANT)
public:
    // The page of the program's guard.
    explicit HeadGuardPage(QObject *parent = nullptr);
    explicit HeadGuardPage(HeadGuard &guard, QObject *parent = nullptr);
    ~HeadGuardPage() override;

    HeadGuardSettings *settings() const;
    HeadGuardStatus *status() const;
    QString statusText() const;
    QString statusSymbol() const;
    QString statusTone() const;
    QString statusAction() const;
    bool live() const;
    QString yawText() const;
    QString pitchText() const;
    double dotYaw() const;
    QString snoozeText() const;
    bool canGrant() const { return false; }

    Q_INVOKABLE void previewPrivacy();
    Q_INVOKABLE void previewPosture();
    Q_INVOKABLE void calibrate();
    Q_INVOKABLE void reconnect();
    Q_INVOKABLE void reset();

signals:
    void changed();

private:
    QString trackingText() const;

    HeadGuard &m_guard;
};
