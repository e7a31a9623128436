#include "platform/volumes/VolumeWatch.h"

#include "platform/volumes/UDisksBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QSocketNotifier>
#include <QThreadPool>
#include <fcntl.h>
#include <libmount/libmount.h>
#include <memory>
#include <unistd.h>

namespace platform {

namespace {
const char kTable[] = "/proc/self/mountinfo";
}

VolumeWatch::VolumeWatch(QObject *parent)
    : QObject(parent)
{
    m_fd = ::open(kTable, O_RDONLY | O_CLOEXEC);
    // A read under way on the pool holds the descriptor too: it closes when
    // the last holder lets go.
    m_table = std::shared_ptr<const int>(new int(m_fd), [](const int *fd) {
        if (*fd >= 0)
            ::close(*fd);
        delete fd;
    });
    if (m_fd >= 0) {
        // The kernel reports a changed table as an exceptional condition.
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Exception, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &VolumeWatch::tableChanged);
    }
    udisksBus().connect(QStringLiteral("org.freedesktop.UDisks2"), QString(),
                        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), this,
                        SLOT(udisksPropertiesChanged(QString, QVariantMap, QStringList)));
    readTable(false);
}

VolumeWatch::~VolumeWatch()
{
    delete m_notifier;
}

QStringList VolumeWatch::mountPoints()
{
    QStringList points;
    std::unique_ptr<libmnt_table, void (*)(libmnt_table *)> table(mnt_new_table_from_file(kTable), mnt_unref_table);
    if (!table)
        return points;
    std::unique_ptr<libmnt_iter, void (*)(libmnt_iter *)> iter(mnt_new_iter(MNT_ITER_FORWARD), mnt_free_iter);
    libmnt_fs *fs = nullptr;
    while (mnt_table_next_fs(table.get(), iter.get(), &fs) == 0)
        points.append(QFile::decodeName(mnt_fs_get_target(fs)));
    return points;
}

void VolumeWatch::tableChanged()
{
    readTable(true);
}

void VolumeWatch::readTable(bool announce)
{
    // The table is read on the pool, one read at a time: the notifier rests
    // meanwhile, and a change made during the read marks the table again, so
    // the notifier fires once more when it wakes.
    if (m_notifier)
        m_notifier->setEnabled(false);
    const std::shared_ptr<const int> table = m_table;
    auto promise = std::make_shared<QPromise<QStringList>>();
    QFuture<QStringList> read = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([table, promise] {
        if (*table >= 0) {
            // Reading the table to its end clears the mark until the next change.
            char buffer[4096];
            ::lseek(*table, 0, SEEK_SET);
            while (::read(*table, buffer, sizeof buffer) > 0) {}
        }
        promise->addResult(mountPoints());
        promise->finish();
    });
    QPointer<VolumeWatch> self(this);
    // Posted to the application object, not to this watch: a watch destroyed
    // while the read finished must not be posted to.
    m_reading = read.then(qApp, [self, announce](const QStringList &now) {
        if (self)
            self->tableRead(now, announce);
    });
}

void VolumeWatch::tableRead(const QStringList &now, bool announce)
{
    const QSet<QString> before(m_points.begin(), m_points.end());
    const QSet<QString> after(now.begin(), now.end());
    const QStringList previous = std::exchange(m_points, now);
    m_ready = true;
    if (m_notifier)
        m_notifier->setEnabled(true);
    if (!announce) {
        emit ready();
        return;
    }
    for (const QString &point : previous) {
        if (!after.contains(point))
            emit unmounted(point);
    }
    for (const QString &point : now) {
        if (!before.contains(point))
            emit mounted(point);
    }
}

void VolumeWatch::udisksPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                          const QStringList &invalidated)
{
    if (interface == QLatin1String("org.freedesktop.UDisks2.Block")
        && (changed.contains(QStringLiteral("IdLabel")) || invalidated.contains(QStringLiteral("IdLabel"))))
        emit renamed();
    if (interface == QLatin1String("org.freedesktop.UDisks2.Filesystem")
        && (changed.contains(QStringLiteral("MountPoints")) || invalidated.contains(QStringLiteral("MountPoints"))))
        emit mountPointsChanged();
}

} // namespace platform

#include "moc_VolumeWatch.cpp"
