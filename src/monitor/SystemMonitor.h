#pragma once

#include <QDateTime>
#include <QObject>

// The application's live sampler of machine figures, one shared instance.
// So far it holds the storage figures the window's status reading pushes after
// each read; the sampling passes come with the monitoring subsystem.
class SystemMonitor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double memory READ memory NOTIFY memoryChanged)
    Q_PROPERTY(qint64 diskFree READ diskFree NOTIFY diskFreeChanged)
    Q_PROPERTY(double diskUsed READ diskUsed NOTIFY diskUsedChanged)
    Q_PROPERTY(int storageRevision READ storageRevision NOTIFY storageRevisionChanged)
public:
    static SystemMonitor &shared();

    double memory() const { return m_memory; }
    qint64 diskFree() const { return m_diskFree; }
    double diskUsed() const { return m_diskUsed; }
    int storageRevision() const { return m_storageRevision; }
    // When disk figures were last read or pushed; invalid (the distant past)
    // before the first.
    QDateTime lastDiskSample() const { return m_lastDiskSample; }

    // Fresh figures just read by the window's status reading, in bytes.
    void noteStorage(qint64 diskTotal, qint64 diskFree, qint64 memoryTotal, qint64 memoryUsed);

signals:
    void memoryChanged();
    void diskFreeChanged();
    void diskUsedChanged();
    void storageRevisionChanged();
    // Every storage sample's disk figures, in bytes.
    void storageSampled(qint64 diskFree, qint64 diskTotal);

private:
    explicit SystemMonitor(QObject *parent = nullptr);
    void setMemory(double value);
    void setDiskFree(qint64 value);
    void setDiskUsed(double value);

    double m_memory = 0;
    qint64 m_diskFree = 0;
    double m_diskUsed = 0;
    int m_storageRevision = 0;
    QDateTime m_lastDiskSample;
};
