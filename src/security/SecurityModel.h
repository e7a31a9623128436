#pragma once

#include <QFuture>
#include <QList>
#include <QObject>
#include <optional>

// One system protection: on, off, or not readable (absent).
struct SystemCheck
{
    QString title;
    std::optional<bool> ok;
};

// One finding of the launch-item and adware scan.
struct SecurityFinding
{
    enum class Level { info, warning, danger };
    QString title;
    Level level = Level::info;
};

// The protection checks and the launch-item scan, confined to the GUI
// thread. Others read its published state and call scan().
class SecurityModel : public QObject
{
    Q_OBJECT
public:
    explicit SecurityModel(QObject *parent = nullptr);
    static SecurityModel &shared();

    bool scannedOnce() const { return m_scannedOnce; }
    const QList<SystemCheck> &checks() const { return m_checks; }
    const QList<SecurityFinding> &findings() const { return m_findings; }

    // Runs the checks and publishes them; the future ends once they are
    // published. Never fails.
    QFuture<void> scan();

signals:
    void changed();

private:
    void publish(const QList<SystemCheck> &checks, const QList<SecurityFinding> &findings);

    bool m_scannedOnce = false;
    QList<SystemCheck> m_checks;
    QList<SecurityFinding> m_findings;
};
