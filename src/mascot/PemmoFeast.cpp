#include "mascot/PemmoFeast.h"

#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "foundation/UserTrash.h"
#include "platform/MountedVolumes.h"

namespace PemmoFeast {

bool isInTrash(const QString &path)
{
    return TrashFolders().contain(path);
}

bool isInTrash(const QString &path, const QStringList &volumes)
{
    return TrashFolders(volumes).contain(path);
}

TrashFolders::TrashFolders()
    : TrashFolders(platform::mountedVolumes())
{
}

TrashFolders::TrashFolders(const QStringList &volumes)
{
    m_prefixes.append(FS::canonicalPath(UserTrash::folder()) + QLatin1Char('/'));
    const QString perUser = QStringLiteral(".Trashes/") + QString::number(platform::currentUserId());
    for (const QString &volume : volumes) {
        QString base = FS::canonicalPath(volume);
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        m_prefixes.append(FS::canonicalPath(base + perUser) + QLatin1Char('/'));
    }
}

bool TrashFolders::contain(const QString &path) const
{
    const QString p = FS::canonicalPath(path);
    for (const QString &prefix : m_prefixes) {
        if (p.startsWith(prefix))
            return true;
    }
    return false;
}

QString resultSummary(const RemoveResult &result)
{
    QStringList parts;
    const qsizetype eaten = result.removed.size() - result.missing.size();
    parts << Lang::pick(QStringLiteral("%1 项完成").arg(eaten), QStringLiteral("%1 completed").arg(eaten));
    if (const qsizetype skipped = result.skipped.size(); skipped > 0)
        parts << Lang::pick(QStringLiteral("跳过 %1 项").arg(skipped), QStringLiteral("%1 skipped").arg(skipped));
    // Skipped items are also listed among the failures; count them once.
    if (const qsizetype failed = result.failed.size() - result.skipped.size(); failed > 0)
        parts << Lang::pick(QStringLiteral("%1 项失败").arg(failed), QStringLiteral("%1 failed").arg(failed));
    if (const qsizetype gone = result.missing.size(); gone > 0)
        parts << Lang::pick(QStringLiteral("%1 项已不存在").arg(gone), QStringLiteral("%1 already gone").arg(gone));
    return parts.join(QStringLiteral(" · "));
}

} // namespace PemmoFeast
