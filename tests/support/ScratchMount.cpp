/*
 * Mounts a tmpfs or a bind mount in the constructor and remembers whether that worked, so that the
 * destructor undoes only a mount made here.
 */
#include "support/ScratchMount.h"

#include <QFile>

#include <sys/mount.h>

ScratchMount::ScratchMount(const QString &point, const QString &bindSource, unsigned long tmpfsFlags)
    : m_point(point)
{
    const QByteArray target = QFile::encodeName(point);
    if (bindSource.isEmpty())
        m_mounted = mount("none", target.constData(), "tmpfs", tmpfsFlags, "size=1m") == 0;
    else
        m_mounted =
            mount(QFile::encodeName(bindSource).constData(), target.constData(), nullptr, MS_BIND, nullptr) == 0;
}

ScratchMount::~ScratchMount()
{
    // A lazy unmount detaches the folder at once, even while a file below it is still open.
    if (m_mounted)
        umount2(QFile::encodeName(m_point).constData(), MNT_DETACH);
}
