#pragma once

#include "foundation/CoalescedSampler.h"
#include "monitor/DiskStatus.h"
#include "monitor/MemoryStatus.h"

#include <QObject>
#include <QQmlEngine>

// The status figures the window shows: the start-up volume, memory and
// whether the program has Full Disk Access. Read on a worker, published on
// the main thread; lives there for the whole process.
class SystemStatus : public QObject
{
    Q_OBJECT
    // QML's `SystemStatus` is the shared instance.
    QML_ELEMENT
    QML_SINGLETON
    // Bytes; QML's numbers are doubles (exact far beyond any disk's size).
    Q_PROPERTY(double diskTotal READ diskTotalBytes NOTIFY diskChanged)
    Q_PROPERTY(double diskFree READ diskFreeBytes NOTIFY diskChanged)
    Q_PROPERTY(qint64 memoryTotal READ memoryTotal NOTIFY memoryChanged)
    Q_PROPERTY(qint64 memoryUsed READ memoryUsed NOTIFY memoryChanged)
    Q_PROPERTY(bool hasFDA READ hasFDA NOTIFY hasFDAChanged)
public:
    // Tests build their own; the program uses shared(). The first read starts
    // at once; the figures arrive a moment later. No constructor without
    // arguments: QML would build its own instance with it instead of asking
    // create() for the shared one.
    explicit SystemStatus(QObject *parent);

    static SystemStatus &shared();
    static SystemStatus *create(QQmlEngine *, QJSEngine *);

    const DiskStatus &disk() const { return m_disk; }
    const MemoryStatus &memory() const { return m_memory; }
    qint64 diskTotal() const { return m_disk.total; }
    qint64 diskFree() const { return m_disk.free; }
    double diskTotalBytes() const { return double(m_disk.total); }
    double diskFreeBytes() const { return double(m_disk.free); }
    qint64 memoryTotal() const { return m_memory.total; }
    qint64 memoryUsed() const { return m_memory.used; }
    bool hasFDA() const { return m_hasFDA; }

    // Re-reads the figures on a worker. Requests made while a read is out
    // fold into one more read after it.
    Q_INVOKABLE void refresh();
    // Whether a read is out or waiting to go.
    bool refreshPending() const { return m_sampler.busy(); }

signals:
    void diskChanged();
    void memoryChanged();
    void hasFDAChanged();
    // A read was published (after the change signals of its figures).
    void refreshed();

private:
    struct Figures
    {
        DiskStatus disk;
        MemoryStatus memory;
        bool hasFDA = false;
    };
    static Figures sample();
    void publish(const Figures &figures);

    DiskStatus m_disk;
    MemoryStatus m_memory;
    bool m_hasFDA = false;
    CoalescedSampler<Figures> m_sampler;
};
