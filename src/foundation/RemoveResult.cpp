/*
 * Builds the line from list sizes. Paths in `missing` are counted in `removed` too, so they are
 * taken off first: 10 removed, 2 missing, 3 failed and 1 skipped reads as 8 completed, 1 skipped,
 * 2 failed, 2 already gone.
 */
#include "foundation/RemoveResult.h"

#include "foundation/Lang.h"

QString RemoveResult::summary() const
{
    QStringList parts;
    const qsizetype done = removed.size() - missing.size();
    parts << Lang::pick(QStringLiteral("%1 项完成").arg(done), QStringLiteral("%1 completed").arg(done));
    if (const qsizetype count = skipped.size(); count > 0)
        parts << Lang::pick(QStringLiteral("跳过 %1 项").arg(count), QStringLiteral("%1 skipped").arg(count));
    // Skipped items are also listed among the failures; count them once.
    if (const qsizetype count = failed.size() - skipped.size(); count > 0)
        parts << Lang::pick(QStringLiteral("%1 项失败").arg(count), QStringLiteral("%1 failed").arg(count));
    if (const qsizetype count = missing.size(); count > 0)
        parts << Lang::pick(QStringLiteral("%1 项已不存在").arg(count), QStringLiteral("%1 already gone").arg(count));
    return parts.join(QStringLiteral(" · "));
}
