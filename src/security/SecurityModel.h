#pragma once

#include "foundation/LaunchItem.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <optional>

// One system protection: on, off, or not readable (absent), and how to turn
// it on when it is off: a fixed administrator line or a settings pane.
struct SystemCheck
{
    QString title;
    std::optional<bool> ok;
    QString id;
    QString adminFix;    // the line run with administrator rights; empty: none
    QString settingsFix; // the settings pane's address; empty: none
};

// One finding of the launch-item scan.
struct SecurityFinding
{
    enum class Level { info, warning, danger };
    enum class Reason { unsigned_, fakeApple, hiddenFolder, orphaned };
    QString title;
    Level level = Level::info;
    Reason reason = Reason::orphaned;
    QString label;
    QString url; // the launch item's file
};

// The protection checks and the launch-item scan, confined to the GUI
// thread. Others read its published state and call scan().
class SecurityModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the security page's model")
    Q_PROPERTY(bool scanning READ scanning NOTIFY changed)
    Q_PROPERTY(bool scannedOnce READ scannedOnce NOTIFY changed)
    Q_PROPERTY(QVariantList checkRows READ checkRows NOTIFY changed)
    Q_PROPERTY(QVariantList findingRows READ findingRows NOTIFY changed)
    Q_PROPERTY(QString lastCheckText READ lastCheckText NOTIFY changed)
    Q_PROPERTY(bool fixing READ fixing NOTIFY changed)
    // Why the last administrator fix did not succeed; empty when it did, was
    // cancelled or none ran.
    Q_PROPERTY(QString fixFailure READ fixFailure NOTIFY changed)
public:
    explicit SecurityModel(QObject *parent = nullptr);
    static SecurityModel &shared();

    bool scanning() const { return m_scanning; }
    bool scannedOnce() const { return m_scannedOnce; }
    bool fixing() const { return m_fixing; }
    QString fixFailure() const { return m_fixFailure; }
    const QList<SystemCheck> &checks() const { return m_checks; }
    const QList<SecurityFinding> &findings() const { return m_findings; }

    // Runs the checks and the launch-item scan and publishes them, then
    // stamps "securityLastCheck"; the future ends once they are published.
    // Never fails.
    Q_INVOKABLE QFuture<void> scan();
    // Turns on the protection `id`: its administrator line (then the checks
    // run again) or its settings pane.
    Q_INVOKABLE void fix(const QString &id);

    // The protections read from the system's tools (blocking: a worker).
    static QList<SystemCheck> readChecks();
    // What the launch items give to look at (reads the programs' signatures).
    static QList<SecurityFinding> judge(const QList<LaunchItem> &items);

    QVariantList checkRows() const;
    QVariantList findingRows() const;
    QString lastCheckText() const;

signals:
    void changed();

private:
    void publish(const QList<SystemCheck> &checks, const QList<SecurityFinding> &findings);

    bool m_scanning = false;
    bool m_scannedOnce = false;
    bool m_fixing = false;
    QString m_fixFailure;
    QList<SystemCheck> m_checks;
    QList<SecurityFinding> m_findings;
};
