#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <optional>

// The junk page's scan-and-clean state. It holds the fields the application
// state and the clean-up run share; the scanner adds the scan itself.
class JunkModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(bool cleaning READ cleaning NOTIFY cleaningChanged)
    Q_PROPERTY(bool scannedOnce READ scannedOnce NOTIFY scannedOnceChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY progressLabelChanged)
    Q_PROPERTY(QString lastRecordID READ lastRecordIDText NOTIFY lastRecordIDChanged)
    Q_PROPERTY(qint64 lastTrashed READ lastTrashed NOTIFY lastTrashedChanged)
    Q_PROPERTY(QVariant lastFreed READ lastFreedVariant NOTIFY lastFreedChanged)
public:
    explicit JunkModel(QObject *parent = nullptr);

    bool scanning() const { return m_scanning; }
    void setScanning(bool value);
    bool cleaning() const { return m_cleaning; }
    void setCleaning(bool value);
    bool scannedOnce() const { return m_scannedOnce; }
    void setScannedOnce(bool value);
    double progress() const { return m_progress; }
    void setProgress(double value);
    QString progressLabel() const { return m_progressLabel; }
    void setProgressLabel(const QString &value);

    std::optional<QUuid> lastRecordID() const { return m_lastRecordID; }
    void setLastRecordID(const std::optional<QUuid> &value);
    QString lastRecordIDText() const;
    qint64 lastTrashed() const { return m_lastTrashed; }
    void setLastTrashed(qint64 value);
    std::optional<qint64> lastFreed() const { return m_lastFreed; }
    void setLastFreed(const std::optional<qint64> &value);
    QVariant lastFreedVariant() const;

    // Plans already run; a plan runs at most once.
    QSet<QUuid> &consumedPlans() { return m_consumedPlans; }

signals:
    void scanningChanged();
    void cleaningChanged();
    void scannedOnceChanged();
    void progressChanged();
    void progressLabelChanged();
    void lastRecordIDChanged();
    void lastTrashedChanged();
    void lastFreedChanged();

private:
    bool m_scanning = false;
    bool m_cleaning = false;
    bool m_scannedOnce = false;
    double m_progress = 0;
    QString m_progressLabel;
    std::optional<QUuid> m_lastRecordID;
    qint64 m_lastTrashed = 0;
    std::optional<qint64> m_lastFreed;
    QSet<QUuid> m_consumedPlans;
};
