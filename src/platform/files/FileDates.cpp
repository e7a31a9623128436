/*
 * Dates come from a replaceable handler when one is set, otherwise from the birth time statx
 * reports; one mutex guards the handler.
 */
#include "platform/files/FileDates.h"

#include <QFile>
#include <QMutex>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {
QMutex handlerMutex;
std::function<std::optional<QDateTime>(const QString &)> handler;
} // namespace

std::optional<QDateTime> arrivalDate(const QString &path)
{
    {
        QMutexLocker lock(&handlerMutex);
        // Runs with the mutex held, so a handler calling back into either function would deadlock.
        if (handler)
            return handler(path);
    }
    struct statx st
    {};
    const QByteArray bytes = QFile::encodeName(path);
    if (statx(AT_FDCWD, bytes.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BTIME, &st) != 0)
        return std::nullopt;
    // statx can succeed without a birth time; only the returned mask tells.
    if (!(st.stx_mask & STATX_BTIME))
        return std::nullopt;
    // Cuts to whole milliseconds: 5 s and 250999999 ns give 5250.
    return QDateTime::fromMSecsSinceEpoch(qint64(st.stx_btime.tv_sec) * 1000 + st.stx_btime.tv_nsec / 1000000, Qt::UTC);
}

void setArrivalDatesForTesting(std::function<std::optional<QDateTime>(const QString &)> newHandler)
{
    QMutexLocker lock(&handlerMutex);
    handler = std::move(newHandler);
}

} // namespace platform
