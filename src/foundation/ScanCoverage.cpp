#include "foundation/ScanCoverage.h"

#include "foundation/Lang.h"

#include <QDir>
#include <QHashFunctions>

namespace {

// The key of a path as a file URL gives it back: absolute, without a trailing
// slash, repeated slashes folded. Dot segments are kept, as a URL keeps them.
QString coverageKey(const QString &path)
{
    QString key = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    while (key.contains(QLatin1String("//")))
        key.replace(QLatin1String("//"), QLatin1String("/"));
    if (key.size() > 1 && key.endsWith(QLatin1Char('/')))
        key.chop(1);
    return key;
}

} // namespace

QString ScanCoverage::defaultReason()
{
    return Lang::pick("无法读取，请检查权限、文件锁定或磁盘连接后重试。",
                      "Could not read. Check permissions, file locks or disk connection, then retry.");
}

QString ScanCoverage::nameNotTextReason()
{
    return Lang::pick("名称不是有效的 UTF-8 文本，未检查", "Name isn't valid text (UTF-8) — not checked");
}

void ScanCoverage::markUnreadable(const QStringList &paths, const QHash<QString, QString> &given,
                                  bool wasCancelled)
{
    for (const QString &path : paths) {
        const QString key = coverageKey(path);
        if (!unchecked.contains(key))
            unchecked.append(key);
        const auto it = given.constFind(path);
        reasons.insert(key, it != given.constEnd() ? *it : defaultReason());
    }
    cancelled = cancelled || wasCancelled;
}

void ScanCoverage::markUnreadable(const QString &path, const QString &reason)
{
    QHash<QString, QString> given;
    if (!reason.isEmpty())
        given.insert(path, reason);
    markUnreadable(QStringList{path}, given);
}

size_t qHash(const ScanCoverage &coverage, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, coverage.unchecked);
    for (auto it = coverage.reasons.constBegin(); it != coverage.reasons.constEnd(); ++it)
        seed ^= qHash(it.key()) ^ (qHash(it.value()) * 31); // order-independent over the map
    return combine(seed, coverage.cancelled);
}

QString ScanCoverage::summary() const
{
    if (cancelled)
        return Lang::pick("扫描已取消，结果不完整", "Scan cancelled — partial results");
    return Lang::pick(QStringLiteral("部分完成 · %1 个位置无法检查"), QStringLiteral("Partial scan · %1 locations couldn't be checked"))
        .arg(unchecked.size());
}
