/*
 * Reads, removes and sets one extended attribute through the l-variants of the xattr calls, which
 * act on a link itself.
 */
#include "platform/files/Quarantine.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/xattr.h>

namespace platform::Quarantine {

namespace {

constexpr const char *kAttribute = "user.com.apple.quarantine";

} // namespace

bool isMarked(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // With a null buffer of size 0 the call returns only the value's length, so even an empty
    // value (0) counts as marked.
    return lgetxattr(name.constData(), kAttribute, nullptr, 0) >= 0;
}

bool removeMark(const QString &path, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    if (lremovexattr(name.constData(), kAttribute) == 0 || errno == ENODATA)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool markForTests(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    static const char value[] = "0083;00000000;Browser;";
    // The size leaves out the terminating null byte, which is not part of the value.
    return lsetxattr(name.constData(), kAttribute, value, sizeof value - 1, 0) == 0;
}

} // namespace platform::Quarantine
