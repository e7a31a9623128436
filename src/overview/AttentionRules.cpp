/*
 * Turns a snapshot of the machine's state into short suggestions, each with a title, an optional
 * detail and the action it leads to. startupAttention() makes the core list from the junk,
 * security and load results; attentionItems() puts low space in front of it and adds scan gaps,
 * disk access and the last crash behind. widgetAdvice() picks a single suggestion, trying its
 * rules in order of urgency. The facts are only read, and a result counts only once its own
 * "scanned" or "checked" flag is set, so a check that has not run is not reported as a finding.
 */
#include "overview/AttentionRules.h"

#include "cleaning/JunkDeletionPlan.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "foundation/OwnPlaces.h"
#include "overview/FreeUpTarget.h"
#include "overview/SpaceLevel.h"

#include <QSet>

namespace AttentionRules {

namespace {

// The English line for a count: "1 category", "2 categories" (Chinese has
// one form).
QString counted(qsizetype n, const char *zh, const char *one, const char *many)
{
    // Only a count of exactly 1 takes the singular; 0 would take the plural, but the callers here
    // ask only when there is something to count.
    return Lang::pick(QString::fromUtf8(zh), QString::fromUtf8(n == 1 ? one : many)).arg(n);
}

// Pass std::nullopt as the detail for an item that has only a title.
HomeAttention item(const char *id, const char *symbol, const QString &title, std::optional<QString> detail, bool warn,
                   HomeAttention::Action action)
{
    return {QString::fromLatin1(id), QString::fromLatin1(symbol), title, std::move(detail), warn, std::move(action)};
}

// Gives at most one item, for the most serious state found: findings above info level, then
// protections that are off, then info-level leftovers, then states that could not be read. With 2
// such findings and 1 protection off, only the 2 findings are mentioned.
std::optional<HomeAttention> protectionItem(const OverviewFacts &facts)
{
    const HomeAttention::Action open{HomeAttention::Action::page, QStringLiteral("security")};
    const qsizetype f = std::count_if(facts.findings.begin(), facts.findings.end(),
                                      [](const SecurityFinding &x) { return x.level != SecurityFinding::Level::info; });
    // A check without a value is unknown, not off, so it is left out of this count and handled by
    // `unreadable`.
    const qsizetype o = std::count_if(facts.checks.begin(), facts.checks.end(),
                                      [](const SystemCheck &c) { return c.ok.has_value() && !*c.ok; });
    // An empty list counts as unreadable too: having no checks at all must not pass for having all
    // protections on.
    const bool unreadable = facts.checks.isEmpty()
                            || std::any_of(facts.checks.begin(), facts.checks.end(),
                                           [](const SystemCheck &c) { return !c.ok.has_value(); });
    if (f > 0)
        return item(
            "protection", "checkmark.shield",
            counted(f, "%1 个后台程序建议看看", "%1 background item to review", "%1 background items to review"),
            Lang::pick("确认是不是你自己装的",
                       f == 1 ? "Check that you installed it" : "Check that you installed them"),
            true, open);
    if (o >= 1)
        return item("protection", "checkmark.shield",
                    counted(o, "%1 项系统防护没有开启", "%1 protection is off", "%1 protections are off"),
                    Lang::pick("建议打开", o == 1 ? "Turning it on is recommended" : "Turning them on is recommended"),
                    true, open);
    // At this point f is 0, so every finding left is at info level and the whole list can be
    // counted.
    if (const qsizetype k = facts.findings.size(); k >= 1)
        return item("protection", "checkmark.shield",
                    counted(k, "%1 个残留的后台启动项可以移除", "%1 leftover launch item can be removed",
                            "%1 leftover launch items can be removed"),
                    Lang::pick("对应的 App 已经卸载了", k == 1 ? "Its app was removed" : "Their apps were removed"),
                    false, open);
    if (unreadable)
        return item("protection", "checkmark.shield",
                    Lang::pick("部分系统防护状态读不出来", "Some protections couldn't be read"), std::nullopt, false,
                    open);
    return std::nullopt;
}

} // namespace

// An empty list has no gaps, which does not mean a scan was complete; attentionItems() therefore
// also asks for junkScannedOnce.
bool scanHasGaps(const QList<JunkCategory> &categories)
{
    return std::any_of(categories.begin(), categories.end(),
                       [](const JunkCategory &c) { return c.scanCancelled || !c.unchecked.isEmpty(); });
}

// The order of the items matters: widgetAdvice() shows only the first one, so whatever is added
// earlier here wins there.
QList<HomeAttention> startupAttention(const OverviewFacts &facts)
{
    QList<HomeAttention> items;
    if (facts.junkScannedOnce) {
        int n = 0;
        qint64 bytes = 0;
        for (const JunkCategory &c : facts.categories) {
            // Review categories with no files are skipped, so the count matches what the user will
            // find: three such categories with one of them empty are announced as 2.
            if (!c.review || c.items.isEmpty())
                continue;
            ++n;
            for (const FileItem &file : c.items)
                bytes += file.size;
        }
        if (n > 0)
            items << item("review", "checklist",
                          counted(n, "%1 类文件要你自己挑", "%1 category for you to pick from",
                                  "%1 categories for you to pick from"),
                          Lang::pick(QStringLiteral("共 %1，不会自动清"),
                                     QStringLiteral("%1 in total, not part of one-click clean"))
                              .arg(formatBytes(bytes)),
                          false, {HomeAttention::Action::junkFocus, QStringLiteral("review")});
    }
    if (facts.securityScannedOnce) {
        if (std::optional<HomeAttention> protection = protectionItem(facts))
            items << *protection;
    }
    if (facts.heavyChecked) {
        // Only the first entry is looked at, so the list has to arrive with the busiest process in
        // front. The limit is inclusive: 150.0 is reported, 149.9 is not.
        if (!facts.heavy.isEmpty() && facts.heavy.first().cpu >= 150.0) {
            const HeavyProcess &p = facts.heavy.first();
            // Cuts off the fraction: 187.9 is shown as 187.
            const int cpu = int(p.cpu);
            items << item("busy", "gauge.with.dots.needle.67percent",
                          Lang::pick(QStringLiteral("%1 正在大量占用 CPU"), QStringLiteral("%1 is using a lot of CPU"))
                              .arg(p.name),
                          Lang::pick(QStringLiteral("约 %1%，不用的话可以退出"),
                                     QStringLiteral("About %1% — quit it if you don't need it"))
                              .arg(cpu),
                          false, {HomeAttention::Action::release, {}});
        }
        // An unknown count gives no item, and neither does 15; 16 is the first that does. This
        // test also waits for heavyChecked.
        if (facts.loginItemCount && *facts.loginItemCount >= 16)
            items << item(
                "login", "power",
                Lang::pick(QStringLiteral("开机自动运行的有 %1 个"), QStringLiteral("%1 items start at login"))
                    .arg(*facts.loginItemCount),
                Lang::pick("用不上的关掉，开机更快", "Turn off unused ones for faster startup"), false,
                {HomeAttention::Action::page, QStringLiteral("loginItems")});
    }
    return items;
}

QList<HomeAttention> attentionItems(const OverviewFacts &facts)
{
    QList<HomeAttention> items = startupAttention(facts);
    const SpaceLevel::Value level = SpaceLevel::from(facts.diskFree, facts.diskTotal);
    if (level == SpaceLevel::tight || level == SpaceLevel::critical) {
        // The title and the question sent by the button use this same number, so the assistant is
        // asked for the amount the user saw.
        const int n = FreeUpTarget::suggestedGB(facts.diskFree, facts.diskTotal);
        items.prepend(item("freeUp", "arrow.up.bin",
                           Lang::pick(QStringLiteral("帮我腾出 %1 GB"), QStringLiteral("Free up %1 GB")).arg(n),
                           Lang::pick("空间偏紧，Pemmo帮你挑能删的", "Space is tight; Pemmo picks what's safe"), true,
                           {HomeAttention::Action::ask,
                            Lang::pick(QStringLiteral("帮我腾出 %1GB"), QStringLiteral("Free up %1 GB")).arg(n)}));
    }
    if (scanHasGaps(facts.categories) && facts.junkScannedOnce) {
        // A set, because two categories can report the same path; it then counts as one spot.
        QSet<QString> paths;
        for (const JunkCategory &c : facts.categories)
            for (const QString &path : c.unchecked)
                paths.insert(path);
        const qsizetype k = paths.size();
        // k is 0 when a category was cancelled without listing any path. The gap is still real, so
        // the title then goes without a number.
        const QString title = k > 0 ? counted(k, "%1 个位置没查到", "%1 spot unchecked", "%1 spots unchecked")
                                    : Lang::pick("有位置没查到", "Some spots unchecked");
        // With full disk access granted, missing permission is not the thing to offer, so the item
        // leads to the unchecked list instead of the permissions.
        if (facts.hasFDA)
            items << item("unchecked", "exclamationmark.triangle", title, Lang::pick("看看原因", "See why"), true,
                          {HomeAttention::Action::junkFocus, QStringLiteral("unchecked")});
        else
            items << item("unchecked", "exclamationmark.triangle", title, Lang::pick("去授权", "Grant access"), true,
                          {HomeAttention::Action::permissions, {}});
    } else if (!facts.hasFDA) {
        // Only when no gap item was added: without access that item already leads to the
        // permissions, and the user would be asked twice.
        items << item("fda", "lock.shield", Lang::pick("磁盘访问权限", "Disk Access"),
                      Lang::pick("授权后查得更全", "Grant for a fuller check"), false,
                      {HomeAttention::Action::permissions, {}});
    }
    if (facts.crash && facts.crash->crashedLastTime)
        items << item("crash", "stethoscope", Lang::pick("上次异常退出", "Last Quit Unexpectedly"),
                      facts.crash->enteredSafeMode ? Lang::pick("已进入安全模式", "Safe Mode is on")
                                                   : Lang::pick("看看日志", "View log"),
                      false, {HomeAttention::Action::crashLog, {}});
    return items;
}

// Prefers the monitor's reading and falls back to diskFree when that reading is 0 or negative.
qint64 adviserFree(const OverviewFacts &facts)
{
    return facts.monitorFree >= 1 ? facts.monitorFree : facts.diskFree;
}

// Uses the deletion plan for the current delete mode rather than a sum of file sizes, so the
// figure offered is what that plan covers. Before the first scan it is 0.
qint64 cleanableBytes(const OverviewFacts &facts)
{
    if (!facts.junkScannedOnce)
        return 0;
    return JunkDeletionPlan::fromCategories(facts.categories, DeleteMode::current()).totalBytes();
}

// The first rule that applies ends the search: low space, the first startup item, no scan yet,
// then a worthwhile amount to clean. No value means there is nothing to advise.
std::optional<HomeAttention> widgetAdvice(const OverviewFacts &facts)
{
    const qint64 free = adviserFree(facts);
    const qint64 total = facts.diskTotal;
    // Without a known disk size the space level cannot be judged, so the rule is passed over and
    // the later ones still get their turn.
    if (total >= 1) {
        const SpaceLevel::Value level = SpaceLevel::from(free, total);
        if (level == SpaceLevel::tight || level == SpaceLevel::critical) {
            const int n = FreeUpTarget::suggestedGB(free, total);
            // The Chinese question is written without the space before "GB".
            const QString question =
                Lang::pick(QStringLiteral("帮我腾出 %1GB"), QStringLiteral("Free up %1 GB")).arg(n);
            return item("freeUp", "arrow.up.bin",
                        Lang::pick(QStringLiteral("帮我腾出 %1 GB"), QStringLiteral("Free up %1 GB")).arg(n),
                        Lang::pick("空间偏紧，Pemmo帮你挑能删的", "Pemmo picks what's safe"), true,
                        {HomeAttention::Action::ask, question});
        }
    }
    if (const QList<HomeAttention> startup = startupAttention(facts); !startup.isEmpty())
        return startup.first();
    if (!facts.junkScannedOnce)
        return item("scan", "stethoscope", Lang::pick("还没体检过", "Not checked yet"),
                    Lang::pick("让Pemmo看看有什么能清", "Let Pemmo take a look"), false,
                    {HomeAttention::Action::page, QStringLiteral("dashboard")});
    // While a scan runs its totals may still change, so no amount to clean is offered; the
    // suggestions above are not held back.
    if (facts.junkScanning)
        return std::nullopt;
    // The limit is in decimal bytes and inclusive: 500,000,000 gives the suggestion, one byte less
    // gives none.
    if (const qint64 bytes = cleanableBytes(facts); bytes >= 500'000'000LL)
        return item(
            "clean", "sparkles",
            Lang::pick(QStringLiteral("清出 %1 缓存"), QStringLiteral("Clean %1 of caches")).arg(formatBytes(bytes)),
            Lang::pick("移到废纸篓，可以撤销", "Goes to Trash, can undo"), false,
            {HomeAttention::Action::page, QStringLiteral("junk")});
    return std::nullopt;
}

// A system report that is present but empty is treated like a missing one, and the stability log
// is used instead.
QString crashLogPath(const OverviewFacts::Crash &crash)
{
    if (crash.systemReport && !crash.systemReport->isEmpty())
        return *crash.systemReport;
    // Where the stability log is written: the program's log folder of the
    // home's kind (on a Linux home under the XDG data folder, not ~/Library).
    return OwnPlaces::logFolder(QStringLiteral("Dravelin")) + QStringLiteral("/stability.log");
}

} // namespace AttentionRules
