/*
 * Keeps a list of mount points and turns changes of the kernel's mount table into mounted and
 * unmounted signals. A socket notifier on an open descriptor of the table calls tableChanged,
 * which reads the table afresh and compares it with the remembered list. A separate D-Bus
 * subscription reports changed volume labels through renamed, without touching that list.
 */
#include "platform/VolumeWatch.h"

#include <QDBusConnection>
#include <QFile>
#include <QSet>
#include <QSocketNotifier>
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
    m_points = mountPoints();
    m_fd = ::open(kTable, O_RDONLY | O_CLOEXEC);
    if (m_fd >= 0) {
        // The kernel reports a changed table as an exceptional condition.
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Exception, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &VolumeWatch::tableChanged);
    }
    // The empty object path matches every UDisks2 object, so one subscription also covers volumes
    // that appear later.
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.UDisks2"), QString(),
                                         QStringLiteral("org.freedesktop.DBus.Properties"),
                                         QStringLiteral("PropertiesChanged"), this,
                                         SLOT(udisksPropertiesChanged(QString, QVariantMap, QStringList)));
}

VolumeWatch::~VolumeWatch()
{
    // The notifier goes before its descriptor is closed; left to the QObject parent, it would
    // outlive the descriptor it watches.
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

QStringList VolumeWatch::mountPoints()
{
    QStringList points;
    std::unique_ptr<libmnt_table, void (*)(libmnt_table *)> table(mnt_new_table_from_file(kTable), mnt_unref_table);
    if (!table)
        return points;
    std::unique_ptr<libmnt_iter, void (*)(libmnt_iter *)> iter(mnt_new_iter(MNT_ITER_FORWARD), mnt_free_iter);
    libmnt_fs *fs = nullptr;
    // Each fs belongs to the table, so its target is turned into a QString while the table still
    // lives.
    while (mnt_table_next_fs(table.get(), iter.get(), &fs) == 0)
        points.append(QFile::decodeName(mnt_fs_get_target(fs)));
    return points;
}

void VolumeWatch::tableChanged()
{
    // Reading the table to its end clears the mark until the next change.
    char buffer[4096];
    ::lseek(m_fd, 0, SEEK_SET);
    while (::read(m_fd, buffer, sizeof buffer) > 0) {
    }
    const QStringList now = mountPoints();
    const QSet<QString> before(m_points.begin(), m_points.end());
    const QSet<QString> after(now.begin(), now.end());
    // m_points holds the new table before any signal goes out. The comparison is by path: going
    // from {/, /a} to {/, /b} gives unmounted(/a), then mounted(/b).
    const QStringList previous = std::exchange(m_points, now);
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
}

} // namespace platform
