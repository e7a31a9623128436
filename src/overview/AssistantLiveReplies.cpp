/*
 * Turns readings already taken of the machine into finished chat replies: a function takes the
 * plain facts of one topic and returns an AssistantMessage with text, page or command buttons and,
 * for the free-up and iCloud topics, a plan. Nothing here measures or waits; AssistantModel gets
 * the readings first and calls in with the result. The language is picked during the call and the
 * sentence stored as a plain string, so replies already given keep their words after a language
 * change. A missing fact chooses another sentence or leaves one out, and several replies return
 * early when there is nothing to report.
 */
#include "overview/AssistantLiveReplies.h"

#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "overview/AssistantReplies.h"
#include "overview/CareReport.h"
#include "overview/Journal.h"
#include "overview/TimelineRows.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace AssistantLiveReplies {

namespace {

using Kind = AssistantAction::Kind;

// The names passed in are page identifiers in plain ASCII, not shown text, so they are decoded as
// Latin-1 and never go through tr().
AssistantAction page(const char *name, const AssistantPages *pages)
{
    return AssistantAction::forPage(QString::fromLatin1(name), pages);
}

// Drops the fraction instead of rounding, so a positive reading is not shown higher than it was:
// 41.8 gives "41".
QString number(double value)
{
    return QString::number(qint64(std::trunc(value)));
}

// For sentences without values. Those with values test Lang::isEnglish() or use Lang::counted,
// because the markers have to be filled after the wording is chosen.
QString tr(const char *zh, const char *en)
{
    return Lang::pick(zh, en);
}

// At most this much swap counts as not swapping yet: 2 GiB.
constexpr qint64 swapCalmBytes = 2LL * 1024 * 1024 * 1024;

} // namespace

// Truncation keeps 100 for a full reading: 0.9999 gives 99 and 1.0 gives 100. The input is not
// clamped, so 1.5 gives 150.
int percent(double fraction)
{
    return int(std::trunc(fraction * 100));
}

// Promises only what can be taken back: permanent steps are left out of the total but still count
// when deciding whether to attach the plan. Two ordinary steps of 6 GB and 2 GB with a permanent
// one of 5 GB read as about 8 GB.
AssistantMessage freeUp(const AssistantFacts::FreeUp &facts, const AssistantPages *pages)
{
    qint64 safe = 0;
    bool anyStep = false;
    for (const AssistantFacts::PlanStep &step : facts.steps) {
        if (!step.permanent)
            safe += step.bytes;
        // Permanent steps count here as well, so a plan made only of those is still offered while
        // safe stays 0. A step of 0 bytes does not count.
        anyStep = anyStep || step.bytes >= 1;
    }
    const bool en = Lang::isEnglish();
    AssistantMessage message;
    if (safe < 1)
        message.text = tr("能放心清的东西不多。", "There isn't much that's safe to remove.");
    else
        message.text = en ? QStringLiteral("I put together a plan that can free about %1.").arg(formatBytes(safe))
                          : QString::fromUtf8("我看了一圈，拼了一份方案，大约能腾出 %1。").arg(formatBytes(safe));
    // Without a target nothing can fall short, and reaching it exactly is enough. With 12 GB safe
    // and a target of 20 GB the gap is 8 GB. The trailing underscore keeps the name apart from the
    // keyword.
    const bool short_ = facts.target && safe < *facts.target;
    if (short_) {
        const QString gap = formatBytes(*facts.target - safe);
        const QString target = formatBytes(*facts.target);
        // The two wordings name the gap and the target in opposite order, so the arguments swap
        // with them. The two-argument arg() fills both markers in one pass, so a value already put
        // in is not searched for markers.
        message.text +=
            en ? QStringLiteral(" That's %1 short of %2 — the rest is likely your own big files; check the "
                                "Space Map.")
                     .arg(gap, target)
               : QString::fromUtf8("离 %1 还差 %2，剩下的多半是你自己的大文件，可以去空间地图看看。").arg(target, gap);
    }
    message.text += tr("勾好以后点「开始」，移到废纸篓的都能撤回。",
                       " Tick what you want and press Start — anything moved to the Trash can be undone.");
    // The missing part is put down to the user's own files, which the plan does not cover, so
    // these two pages are offered only when the target is not met.
    if (short_)
        message.actions << page("diskMap", pages) << page("largeFiles", pages);
    // The message only points at the plan; it gets its owner when the reply is appended to the
    // conversation.
    if (safe >= 1 || anyStep)
        message.plan = facts.plan;
    return message;
}

// Collects sentences and buttons side by side, the junk first and then the findings in the order
// given, and numbers the sentences at the end.
AssistantMessage todo(const AssistantFacts::Checkup &facts, const AssistantPages *pages)
{
    AssistantMessage message;
    // Has to come first: without a checkup the counts mean nothing, and empty facts would
    // otherwise read as "nothing needs you".
    if (!facts.hasResults) {
        message.text = tr("还没体检过，先体检一遍吧，大约一分钟，只看不删。",
                          "No checkup yet — run one first. It takes about a minute and changes nothing.");
        message.actions << AssistantAction::make(Kind::scan, tr("开始体检", "Run Checkup"),
                                                 QStringLiteral("magnifyingglass"));
        return message;
    }
    QStringList lines;
    // The wording follows how many of the items are deleted for good. Of 12 junk items, 0
    // permanent reads as undoable, 12 as not undoable, and 5 as partly undoable. The count fills
    // %1 first, which leaves %2 for the size.
    if (facts.junkItems >= 1) {
        const QString size = formatBytes(facts.junkBytes);
        // Undoable only as far as the plan goes to the Trash: in the
        // permanent delete mode (or for categories always deleted for good)
        // the items cannot be put back.
        if (facts.permanentItems < 1)
            lines << Lang::counted(facts.junkItems, "可以清理 %2（%1 项，移到废纸篓能撤回）",
                                   "Clean %2 (%1 item, undoable)", "Clean %2 (%1 items, undoable)")
                         .arg(size);
        else if (facts.permanentItems >= facts.junkItems)
            lines << Lang::counted(facts.junkItems, "可以清理 %2（%1 项，直接删除，不能撤回）",
                                   "Clean %2 (%1 item, can't be undone)", "Clean %2 (%1 items, can't be undone)")
                         .arg(size);
        else
            lines << Lang::counted(facts.junkItems, "可以清理 %2（%1 项，部分不能撤回）",
                                   "Clean %2 (%1 item, partly undoable)", "Clean %2 (%1 items, some can't be undone)")
                         .arg(size);
        message.actions << page("dashboard", pages);
    }
    // Takes three findings at most, fewer if there are fewer, so with the junk line the list has
    // no more than four entries.
    for (const HomeAttention &item : facts.findings.mid(0, 3)) {
        lines << item.title;
        switch (item.action.kind) {
        case HomeAttention::Action::page: {
            // Built by hand instead of with page(), because the button carries a short verb and
            // the finding's own symbol. The payload is the name of the page to open.
            AssistantAction action = AssistantAction::make(Kind::page, tr("去看看", "Review"), item.symbol);
            action.page = item.action.payload;
            message.actions << action;
            break;
        }
        // The payload is not used for this kind: the button opens the junk page as a whole.
        case HomeAttention::Action::junkFocus: {
            AssistantAction action = AssistantAction::make(Kind::page, tr("去挑选", "Pick"), item.symbol);
            action.page = QStringLiteral("junk");
            message.actions << action;
            break;
        }
        case HomeAttention::Action::release:
            message.actions << AssistantAction::make(Kind::release, tr("看看谁在忙", "See What's Busy"), item.symbol);
            break;
        // These kinds keep their sentence but get no button, so the buttons can be fewer than the
        // numbered lines. They are listed instead of left to a default, which lets the compiler
        // warn when a new kind is added.
        case HomeAttention::Action::ask:
        case HomeAttention::Action::permissions:
        case HomeAttention::Action::crashLog:
            break;
        }
    }
    // Reached only with a finished checkup that has neither junk nor findings.
    if (lines.isEmpty()) {
        message.text =
            tr("按上次体检的结果，现在没有需要你处理的事～", "Based on the last checkup, nothing needs you right now.");
        message.actions = {page("dashboard", pages)};
        return message;
    }
    QStringList numbered;
    // Numbers start at 1. The sentence goes in last, so a percent marker inside a finding's title
    // is left as it is.
    for (qsizetype i = 0; i < lines.size(); ++i)
        numbered << QStringLiteral("%1. %2").arg(i + 1).arg(lines[i]);
    message.text = tr("按上次体检的结果，现在值得处理的有：", "From the last checkup, worth doing now:")
                   + QLatin1Char('\n') + numbered.join(QLatin1Char('\n'));
    return message;
}

// Gives the sampled figures first and then a single explanation, tried in a fixed order: a busy
// process, tight memory, or nothing unusual. With a process at 45% CPU and memory at 0.95, the
// process is named and the memory shows only as a figure.
AssistantMessage slow(const AssistantFacts::Activity &facts, const AssistantPages *pages)
{
    const bool en = Lang::isEnglish();
    const AssistantFacts::Snapshot &s = facts.snapshot;
    // The time in the language of the reply, not in the system's: a Chinese
    // system must not put "下午4:52" into an English sentence.
    const QLocale locale(en ? QLocale::English : QLocale::Chinese);
    const QString time = locale.toString(s.date.toLocalTime().time(), QLocale::ShortFormat);
    // A missing reading is worded as unknown, so it cannot be mistaken for 0%.
    const QString cpu = s.cpu ? QString::number(percent(*s.cpu)) + QLatin1Char('%') : tr("未知", "unknown");
    const QString temperature =
        s.temperature
            ? (en ? QStringLiteral("temperature %1°C") : QString::fromUtf8("温度 %1℃")).arg(number(*s.temperature))
            : tr("温度读不到", "temperature unavailable");
    QStringList lines;
    // The values go in together in one arg() call, so the percent sign that cpu brings along
    // cannot be taken for a marker.
    lines << (en ? QStringLiteral("Sampled just now (%1): CPU %2, memory %3%, %4.")
                 : QString::fromUtf8("刚才（%1）现采：CPU %2，内存 %3%，%4。"))
                 .arg(time, cpu, QString::number(percent(s.memory)), temperature);
    // Stands apart from the explanations below: heat can be reported along with a busy process or
    // high memory.
    if (s.throttling)
        lines << tr("系统已经报告过热，会主动降速，这时候卡是正常保护。",
                    "macOS reports it's running hot and is throttling to protect itself.");
    // Relies on the list being sorted busiest first, since only the first entry is compared with
    // 30 and named as the busiest. The emptiness test must stay in front of first().
    if (!facts.busy.isEmpty() && facts.busy.first().cpu >= 30) {
        const AssistantFacts::BusyProcess &top = facts.busy.first();
        QStringList others;
        for (const AssistantFacts::BusyProcess &p : facts.busy.mid(1))
            others << p.name;
        QString line = en ? QStringLiteral("The busiest is \"%1\" (CPU %2%)").arg(top.name, number(top.cpu))
                          : QString::fromUtf8("最忙的是「%1」（CPU %2%）").arg(top.name, number(top.cpu));
        // With a single busy process the clause that lists the others is left out.
        if (!others.isEmpty())
            line += en ? QStringLiteral(", then ") + others.join(QStringLiteral(", "))
                       : QString::fromUtf8("，其次是 ") + others.join(QString::fromUtf8("、"));
        line += tr("。风扇转、机器热，多半是它们在忙。", ". That's likely why the fan is spinning.");
        lines << line;
        lines << tr("不急用的话可以让它们先退出，我会先让你确认。",
                    "If you don't need them right now, you can quit them — I'll ask first.");
    } else if (s.memory > 0.85) {
        // Above 0.85 of memory in use, swap decides the tone. With memory at 0.90, 3 GiB of swap
        // reads as tight and brings the advice to close things; 1 GiB, or exactly 2 GiB, reads as
        // high but handled.
        if (s.swapUsed > swapCalmBytes)
            lines << (en ? QStringLiteral(
                          "Memory is tight — macOS is using %1 of disk as memory. Closing some tabs and "
                          "apps will help.")
                         : QString::fromUtf8(
                             "内存比较紧张：已经在用硬盘顶替内存（%1），切换程序会卡。关掉一些不用的网页和 "
                             "App 会顺很多。"))
                         .arg(formatBytes(s.swapUsed));
        else
            lines << tr("内存占用偏高，但还没有用硬盘顶替，macOS 会自己调度，暂时不用处理。",
                        "Memory use is high, but macOS isn't swapping to disk yet, so it's handling it fine.");
    } else {
        lines << tr("现在看起来不算忙。如果是偶尔卡一下，常见原因是磁盘快满了或开机启动的东西太多，我可以帮你查查。",
                    "Things look calm right now. Occasional lag is often a nearly full disk or too many startup items "
                    "— I can check those.");
    }
    AssistantMessage message;
    message.text = lines.join(QLatin1Char('\n'));
    // The buttons are the same whichever explanation was given, because the text may point to
    // startup items or to busy apps.
    message.actions << page("diagnose", pages)
                    << AssistantAction::make(Kind::release, tr("检查高占用应用", "Check Busy Apps"),
                                             QStringLiteral("bolt.badge.checkmark"))
                    << page("loginItems", pages);
    return message;
}

// States the free space and then either what the last scan found or, without a usable result,
// where space usually goes.
AssistantMessage space(const AssistantFacts::Space &facts, const AssistantPages *pages)
{
    const bool en = Lang::isEnglish();
    AssistantMessage message;
    message.text = en ? QStringLiteral("%1 is available right now.").arg(formatBytes(facts.free))
                      : QString::fromUtf8("现在还剩 %1 可用。").arg(formatBytes(facts.free));
    // No scan yet and a scan that found 0 bytes both lead to the general hint, so the reply never
    // speaks of finding nothing.
    if (facts.junkFound && *facts.junkFound >= 1)
        message.text +=
            en ? QStringLiteral(" The last scan found %1 of caches and temporary files.")
                     .arg(formatBytes(*facts.junkFound))
               : QString::fromUtf8("上次扫描找到 %1 缓存和临时文件可以清理。").arg(formatBytes(*facts.junkFound));
    else
        message.text += tr("空间常被这几样悄悄吃掉：聊天文件、截图录屏、App 缓存。先扫一遍最快。",
                           " Space usually goes to chat files, screenshots and app caches. A quick scan is the fastest "
                           "way to see.");
    message.actions << AssistantReplies::scanButton() << page("spaceGrowth", pages) << page("systemData", pages)
                    << page("diskMap", pages);
    return message;
}

// The drive reports wear as a share used up, and the reply turns it round into what is left.
// Without a report it suggests a speed test, and the page button is the same in both cases.
AssistantMessage diskHealth(const std::optional<AssistantFacts::DiskWear> &wear, const AssistantPages *pages)
{
    AssistantMessage message;
    if (!wear) {
        message.text = tr("这台 Mac 的硬盘没提供详细健康数据。可以测一下读写速度，看看是不是硬盘拖慢了。",
                          "This Mac's disk doesn't report detailed health data. You can test its speed to see if it's "
                          "slowing things down.");
    } else {
        // The used share can go past 100 on a worn drive, so the rest is held at 0: 3 used gives
        // 97 left, 104 used gives 0 and not -4.
        const qint64 left = std::max<qint64>(0, qint64(std::trunc(100 - wear->percentageUsed)));
        const QString written = formatBytes(qint64(std::trunc(wear->bytesWritten)));
        // A single media error or a warning flag is enough to lose the good verdict.
        const bool clean = wear->criticalWarning == 0 && wear->mediaErrors == 0;
        // Errors are tested before wear, so a disk with 97% left and one media error gets the
        // advice to copy files. Without errors, 49 left brings the backup reminder and 50 still
        // reads as good.
        const QString verdict = !clean ? tr("但它报告了错误，重要的文件请尽快另存一份。",
                                            " But it reported errors — copy important files elsewhere soon.")
                                : left < 50
                                    ? tr("已经用了不少，记得备份重要文件。", " It's seen a lot of use — keep backups.")
                                    : tr("状态很好，不用担心。", " It's in good shape.");
        message.text =
            (Lang::isEnglish()
                 ? QStringLiteral("By the manufacturer's wear indicator the internal disk has about %1% left "
                                  "(a health indicator, not a lifetime guarantee), with %2 written so far.")
                 : QString::fromUtf8(
                     "内置硬盘按厂商的磨损指标还剩约 %1%（这是健康指标，不等于还能用多久），一共写入过 %2。"))
                .arg(left)
                .arg(written)
            + verdict;
    }
    message.actions << page("diskHealth", pages);
    return message;
}

// Joins the health line, a verdict, the recent drain if it is known, and a general tip, in that
// order.
AssistantMessage battery(const std::optional<AssistantFacts::Battery> &facts, const AssistantPages *pages)
{
    AssistantMessage message;
    // A Mac without a battery is an ordinary case and not a failure; the reply has no buttons,
    // since the battery pages would have nothing to show.
    if (!facts) {
        message.text = tr("这台 Mac 没有电池，不用担心续航～", "This Mac has no battery, so no worries there!");
        return message;
    }
    const bool en = Lang::isEnglish();
    const QString health = facts->health ? QString::number(*facts->health) + QLatin1Char('%') : tr("未知", "unknown");
    // English needs its own form for exactly one cycle; the Chinese sentence serves for every
    // count. The arguments keep the same order in the three wordings.
    message.text = (en ? (facts->cycles == 1 ? QStringLiteral("Battery health %1, %2 cycle (rated for about %3).")
                                             : QStringLiteral("Battery health %1, %2 cycles (rated for about %3)."))
                       : QString::fromUtf8("电池健康 %1，循环 %2 次（设计寿命约 %3 次）。"))
                       .arg(health)
                       .arg(facts->cycles)
                       .arg(facts->designCycles);
    // Only a known health below 80 brings the low-capacity sentence: 79 does, 80 does not.
    if (!facts->health || *facts->health >= 80)
        message.text += tr("状态很好。", " It's in good shape.");
    else
        message.text += tr("容量已经偏低，掉电快是正常的，可以考虑去检测。",
                           " Capacity is getting low, so faster drain is expected — consider a checkup.");
    // The drain is an extra: without a reading the line is left out, not shown as 0%. A drain of
    // 7.9 per hour shows as 7.
    if (facts->drainPerHour)
        message.text += (en ? QStringLiteral("\nRecently it uses about %1% per hour.")
                            : QString::fromUtf8("\n最近平均每小时用掉约 %1% 电。"))
                            .arg(number(*facts->drainPerHour));
    message.text +=
        tr("\n小建议：别总插着电充到 100%，也别经常用到见底，温度高时让它歇歇。",
           "\nTip: avoid sitting at 100% on power all day, avoid running it flat, and let it cool down when "
           "hot.");
    message.actions << page("batteryCare", pages) << page("monitor", pages);
    return message;
}

AssistantMessage startup(int launchItems, const AssistantPages *pages)
{
    AssistantMessage message;
    // The count chooses between the two English wordings and also fills %1, so both must keep the
    // marker.
    message.text = Lang::counted(
        launchItems, "这台 Mac 一共有 %1 个开机自动运行的后台项目。用不上的关掉，开机和平时都会轻快一些。",
        "There is %1 background item that starts automatically. Turning it off if you don't need it makes startup "
        "and everyday use lighter.",
        "There are %1 background items that start automatically. Turning off the ones you don't need makes startup "
        "and everyday use lighter.");
    message.actions << page("loginItems", pages) << page("security", pages);
    return message;
}

// Three outcomes: no iCloud Drive folder, nothing worth moving, or a plan with its file count and
// size. Only the last one attaches a plan.
AssistantMessage icloud(const AssistantFacts::Cloud &facts, const AssistantPages *pages)
{
    AssistantMessage message;
    // Returns before the Space Map button is added, as there is no cloud folder to look into.
    if (!facts.hasDrive) {
        message.text = tr("这台 Mac 上没有 iCloud 云盘的文件夹，可能还没登录 Apple 账户或没打开 iCloud 云盘。",
                          "There's no iCloud Drive folder on this Mac — iCloud Drive may be off.");
        return message;
    }
    // The 30 days are the candidates' fixed rule.
    if (!facts.plan) {
        message.text = tr("iCloud 云盘里没有「已经下载到本机、30 天没打开」的大文件，不用处理～",
                          "No large iCloud files have sat unopened on this Mac for 30 days — nothing to do.");
    } else {
        // It is the presence of a plan, not the file count, that leads here, so the facts must
        // carry files and bytes that match the plan. The count fills %1 and the size then takes
        // %2.
        message.text =
            Lang::counted(facts.files,
                          "iCloud 云盘里有 %1 个大文件已经下载到本机、30 天没打开，一共 "
                          "%2。移回云端只删本机的副本，文件还在 iCloud，访达里照样看得到，双击就会重新下载。",
                          "%1 large iCloud file (%2) is downloaded here and unopened for 30 days. Keeping "
                          "it in the cloud only removes the local copy — open it to get it back.",
                          "%1 large iCloud files (%2) are downloaded here and unopened for 30 days. Keeping "
                          "them in the cloud only removes the local copy — open one to get it back.")
                .arg(formatBytes(facts.bytes));
        message.plan = facts.plan;
    }
    message.actions << page("diskMap", pages);
    return message;
}

// Describes up to three drives, one line each, and offers to eject the first two. With four drives
// connected the reply has three drive lines, the closing hint, two eject buttons and the Space Map
// button.
AssistantMessage drive(const QList<AssistantFacts::Drive> &drives, const AssistantPages *pages)
{
    AssistantMessage message;
    if (drives.isEmpty()) {
        message.text = tr("现在没有连着 U 盘或移动硬盘。以后推不出来时，我会告诉你是哪个程序在用它，一键退出就能推。",
                          "No external drive is connected. If one won't eject, I'll tell you what's using it so you "
                          "can quit it.");
        message.actions << page("diskMap", pages);
        return message;
    }
    const bool en = Lang::isEnglish();
    QStringList lines;
    for (const AssistantFacts::Drive &d : drives.mid(0, 3)) {
        // A drive nobody uses has no programs to list and needs no advice, so its line is complete
        // here.
        if (d.users.isEmpty()) {
            lines << (en ? QString::fromUtf8("“%1” isn't in use — you can eject it.")
                         : QString::fromUtf8("「%1」现在没有程序在用，可以直接推出。"))
                         .arg(d.name);
            continue;
        }
        // Name and users go in together: a volume name is free text and could itself hold a
        // percent marker.
        QString line =
            en ? QString::fromUtf8("“%1” is in use by %2.").arg(d.name, d.users.join(QStringLiteral(", ")))
               : QString::fromUtf8("「%1」正在被 %2 使用。").arg(d.name, d.users.join(QString::fromUtf8("、")));
        // The advice is expected without a closing full stop; the one of the reply's language is
        // added here.
        line += QLatin1Char(' ') + d.advice + (en ? QStringLiteral(".") : QString::fromUtf8("。"));
        lines << line;
    }
    lines << tr("在「空间地图」顶部能一键退出它们，退完会自动推出。",
                "Quit them from the top of the Space Map — it ejects automatically once they're gone.");
    message.text = lines.join(QLatin1Char('\n'));
    // Takes the same order as the lines above, so the buttons belong to the first two drives
    // described.
    for (const AssistantFacts::Drive &d : drives.mid(0, 2)) {
        AssistantAction eject = AssistantAction::make(
            Kind::eject, en ? QString::fromUtf8("Eject “%1”").arg(d.name) : QString::fromUtf8("推出「%1」").arg(d.name),
            QStringLiteral("eject"));
        // The url tells the drives apart when the button is pressed; the name is only for the
        // label.
        eject.url = d.url;
        message.actions << eject;
    }
    message.actions << page("diskMap", pages);
    return message;
}

// Counts twice in one pass: everything done in the week, and the part of it that can still be
// undone. Five entries in the week with two clean-ups still in the Trash read as 5 things, 2 of
// them undoable.
AssistantMessage journal(const QList<TimelineItem> &timeline, const QSet<QUuid> &inTrash, const QDateTime &now,
                         const AssistantPages *pages)
{
    // An item dated exactly 7 × 24 hours ago is outside the week.
    const QDateTime since = now.addSecs(-7 * 24 * 3600);
    int done = 0;
    int undoable = 0;
    for (const TimelineItem &item : timeline) {
        if (item.date() <= since)
            continue;
        // Counted before the undo test, so the undoable number can never exceed the number of
        // things done.
        ++done;
        // Only what the Trash still holds can be put back: a clean-up whose
        // items were emptied from it is no longer undoable.
        if (TimelineRows::canUndo(item, item.isClean() && inTrash.contains(item.id())))
            ++undoable;
    }
    AssistantMessage message;
    // An empty week gets a sentence of its own instead of a count of 0.
    if (done == 0)
        message.text = tr("这一周我还没替你做过什么。以后做的每件事都会记下来，移进废纸篓的都能放回去。",
                          "I haven't done anything for you this week. Everything I do gets recorded, and anything "
                          "moved to the Trash can be put back.");
    else
        message.text = Lang::counted(done, "这一周我替你做了 %1 件事", "I did %1 thing for you this week",
                                     "I did %1 things for you this week")
                       + (undoable > 0 ? Lang::counted(undoable, "，其中 %1 次清理的文件还在废纸篓里，随时可以撤回。",
                                                       "; %1 clean-up is still in the Trash and can be undone.",
                                                       "; %1 clean-ups are still in the Trash and can be undone.")
                                       : tr("。", "."));
    message.actions << page("journal", pages);
    return message;
}

AssistantMessage report(const CareReport &week, const AssistantPages *pages)
{
    AssistantMessage message;
    // The summary is expected without a closing full stop, because the added sentence begins with
    // one.
    message.text = CareReport::summary(week)
                   + tr("。我把这周做的事整理成了卡片，可以保存或分享。",
                        ". I've put this week together as a card you can save or share.");
    message.actions << page("weeklyReport", pages);
    return message;
}

} // namespace AssistantLiveReplies
