#include "platform/processes/ProcessIdentity.h"

#include <QFile>

namespace platform {

QString executablePath(qint64 pid)
{
    if (pid <= 0)
        return {};
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
}

std::optional<quint64> processStartTime(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "<pid> (<comm>) <state> <ppid> ...": the name may hold spaces and
    // parentheses, so fields are counted after its last ')'. The start time
    // is field 22, the 20th after the name.
    const QByteArray line = stat.read(4096);
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 20)
        return std::nullopt;
    bool ok = false;
    const quint64 start = fields.at(19).toULongLong(&ok);
    return ok ? std::optional<quint64>(start) : std::nullopt;
}

std::optional<ProcessHandle> openProcess(qint64 pid, quint64 startTime)
{
    std::optional<ProcessHandle> handle = ProcessHandle::open(pid);
    if (!handle || processStartTime(pid) != startTime)
        return std::nullopt;
    return handle;
}

} // namespace platform
