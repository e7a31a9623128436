#pragma once

#include <QFuture>
#include <QObject>
#include <QStringList>
#include <memory>

class QSocketNotifier;

namespace platform {

// Follows the host's mount table and announces volumes as they come and go,
// as the Mac's workspace notifications do: the kernel marks the table
// (/proc/self/mountinfo) when a file system is mounted or unmounted, the
// table is read again and compared with the last one. Renamed volumes are
// announced from UDisks2's label changes when UDisks2 runs, and so are the
// mount points it learns. The table is
// read on the pool. Lives on the thread that created it.
class VolumeWatch : public QObject
{
    Q_OBJECT
public:
    explicit VolumeWatch(QObject *parent = nullptr);
    ~VolumeWatch() override;

    // Whether the mount table can be watched.
    bool watching() const { return m_notifier != nullptr; }
    // Whether the first reading of the table is in (`ready` says when):
    // changes are announced from then on.
    bool isReady() const { return m_ready; }

    // The mount points of the table now, in mount order.
    static QStringList mountPoints();

signals:
    void ready();
    // A file system was mounted at `path`.
    void mounted(const QString &path);
    void unmounted(const QString &path);
    // A volume's name changed.
    void renamed();
    // UDisks2 took in or let go of a mount point. It may do so a moment
    // after the mount table changed, and only a volume it knows can be
    // ejected.
    void mountPointsChanged();

private slots:
    void tableChanged();
    void udisksPropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    void readTable(bool announce);
    void tableRead(const QStringList &now, bool announce);

    int m_fd = -1;
    std::shared_ptr<const int> m_table; // owns m_fd
    QSocketNotifier *m_notifier = nullptr;
    QStringList m_points;
    bool m_ready = false;
    QFuture<void> m_reading;
};

} // namespace platform
