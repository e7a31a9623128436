/*
 * Picks one verdict from the gathered facts, the first that applies: low space, then memory
 * pressure, then cleanable junk, then all good. The space level comes from free bytes and a
 * capacity that may have to be derived. Each verdict also carries the page a click opens, so the
 * order of the checks decides where the user is sent.
 */
#include "overview/SpaceAdvice.h"

#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "overview/FreeUpTarget.h"
#include "overview/SpaceLevel.h"

qint64 SpaceAdvice::capacity(const OverviewFacts &facts)
{
    if (facts.diskTotal >= 1)
        return facts.diskTotal;
    const double used = facts.monitorUsedFraction;
    // Both ends are excluded: 1 would divide by zero, and 0 or less is taken as no reading. With
    // 100 GB free and 0.75 used, the capacity is 100 / 0.25 = 400 GB.
    if (used > 0 && used < 1)
        return qint64(double(AttentionRules::adviserFree(facts)) / (1 - used));
    // SpaceLevel::from answers moderate for a zero total, so an unknown capacity never raises a
    // space warning.
    return 0;
}

SpaceAdvice SpaceAdvice::current(const OverviewFacts &facts)
{
    const qint64 free = AttentionRules::adviserFree(facts);
    const qint64 total = capacity(facts);
    const QString freeText = formatBytes(free);
    switch (SpaceLevel::from(free, total)) {
    case SpaceLevel::tight: {
        const int n = FreeUpTarget::suggestedGB(free, total);
        return {PemmoMood::worried, Lang::pick("空间偏紧", "Space is tight"),
                Lang::pick(QStringLiteral("还剩 %1，建议腾出 %2 GB"), QStringLiteral("%1 left — free up %2 GB"))
                    .arg(freeText)
                    .arg(n),
                true, QStringLiteral("dashboard")};
    }
    case SpaceLevel::critical:
        return {PemmoMood::worried, Lang::pick("空间很紧张", "Very low on space"),
                Lang::pick(QStringLiteral("只剩 %1，点我腾一些"), QStringLiteral("Only %1 left — tap to free some"))
                    .arg(freeText),
                true, QStringLiteral("dashboard")};
    // Plenty and moderate go on to the checks below; the low levels have already returned.
    default:
        break;
    }
    if (facts.memory == MemoryPressure::warning)
        return {PemmoMood::focused, Lang::pick("内存有点紧", "Memory is busy"),
                Lang::pick("关几个不用的 App 或网页", "Close a few apps or tabs"), false, QStringLiteral("monitor")};
    if (facts.memory == MemoryPressure::critical)
        return {PemmoMood::dizzy, Lang::pick("内存很紧", "Memory is tight"),
                Lang::pick("电脑会变卡，先关掉不用的 App", "Quit apps you're not using"), true,
                QStringLiteral("monitor")};
    // Junk counts only after a scan has been made and while none is running, so a half-finished
    // total is not shown.
    if (facts.junkScannedOnce && !facts.junkScanning) {
        // Below 1,000,000,000 bytes the junk is not mentioned and the verdict falls through to all
        // good.
        if (const qint64 bytes = AttentionRules::cleanableBytes(facts); bytes >= 1'000'000'000LL) {
            const QString b = formatBytes(bytes);
            return {PemmoMood::happy, Lang::pick(QStringLiteral("能清出 %1"), QStringLiteral("%1 to clean")).arg(b),
                    Lang::pick("都是缓存，移到废纸篓可撤销", "Caches only — goes to Trash, can undo"), false,
                    QStringLiteral("junk")};
        }
    }
    if (SpaceLevel::from(free, total) == SpaceLevel::plenty)
        return {PemmoMood::proud, Lang::pick("一切正常", "All good"),
                Lang::pick("空间充足，不用管", "Plenty of space — nothing to do"), false, QStringLiteral("dashboard")};
    return {PemmoMood::proud, Lang::pick("一切正常", "All good"),
            Lang::pick(QStringLiteral("还剩 %1，不用管"), QStringLiteral("%1 free — nothing to do")).arg(freeText),
            false, QStringLiteral("dashboard")};
}
