// The Disk Health page's judgements and the texts of its cards.
#include "monitor/DiskHealthPage.h"

#include "foundation/Format.h"
#include "foundation/Lang.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace {

using Level = DiskHealthPage::Level;

// These keys are the same in both languages, so the view can branch on them; badgeText gives the
// wording for people. With no default case, a value outside the three named ones ends at the final
// return.
QString levelKey(Level level)
{
    switch (level) {
    case Level::good:
        return QStringLiteral("good");
    case Level::watch:
        return QStringLiteral("watch");
    case Level::problem:
        return QStringLiteral("problem");
    case Level::noDetails:
        break;
    }
    return QStringLiteral("noDetails");
}

QString badgeText(Level level)
{
    switch (level) {
    case Level::good:
        return Lang::pick("健康", "Healthy");
    case Level::watch:
        return Lang::pick("需要留意", "Keep an eye on it");
    case Level::problem:
        return Lang::pick("有问题", "Problem");
    case Level::noDetails:
        break;
    }
    return Lang::pick("读不到详细数据", "No details");
}

// The system's word for a disk without a log.
QString statusWord(const std::optional<QString> &status)
{
    // A missing status becomes an empty string, which matches neither test below and ends as "Not
    // supported".
    const QString lower = status ? status->toLower() : QString();
    if (lower == QLatin1String("verified"))
        return Lang::isEnglish() ? lower.left(1).toUpper() + lower.mid(1) : QString::fromUtf8("正常");
    // A substring match, so "Failing" and "Failed" both count, as in level().
    if (lower.contains(QLatin1String("fail")))
        return Lang::pick("即将损坏", "Failing");
    return Lang::pick("不支持检查", "Not supported");
}

// Expects the level that level() gave for the same disk. Watch and problem are settled first, so
// the last two texts are for a good disk.
QString verdictText(const DiskHealthInfo::SMART &smart, Level level)
{
    const QString used = QString::number(smart.percentUsed);
    if (level == Level::watch)
        return Lang::isEnglish()
                   ? used
                         + QStringLiteral("% of the rated life is used. It still works fine — keep heavy writes (VMs, "
                                          "video caches) on an external drive and keep backups.")
                   : QString::fromUtf8("寿命已经用了 ") + used
                         + QString::fromUtf8("%，现在还能正常用。平时少做大量反复写入（比如虚拟机、视频缓存放外接盘），"
                                             "重要文件留一份备份。");
    if (level == Level::problem) {
        // Media errors come before the warning flag because they give a count to show. A disk with
        // both gets only the media error text.
        if (smart.mediaErrors > 0) {
            const QString n = QString::number(smart.mediaErrors);
            return Lang::isEnglish()
                       ? QStringLiteral("The drive reported ") + n
                             + (smart.mediaErrors == 1 ? QStringLiteral(" media error")
                                                       : QStringLiteral(" media errors"))
                             + QStringLiteral(". Copy important files elsewhere soon and consider getting it checked.")
                       : QString::fromUtf8("硬盘报告了 ") + n
                             + QString::fromUtf8(" 次坏块错误。重要的文件请尽快另存一份，并考虑送修检测。");
        }
        if (smart.criticalWarning != 0)
            return Lang::pick("硬盘自己发出了警告。请尽快备份重要文件，并送修检测。",
                              "The drive raised a warning. Back up important files and get it checked.");
        return Lang::pick("硬盘的寿命或备用空间已经用完，随时可能出问题。请尽快备份。",
                          "The drive's rated life or spare area is used up. Back up soon.");
    }
    // 0 and 1 percent both read as practically new; from 2 percent on the figure is quoted.
    if (smart.percentUsed > 1)
        return Lang::isEnglish() ? QStringLiteral("In good shape — ") + used + QStringLiteral("% of rated life used.")
                                 : QString::fromUtf8("状态很好，寿命用了 ") + used + QString::fromUtf8("%。");
    return Lang::pick("几乎还是新的。按现在的用法，硬盘寿命不用担心。",
                      "Practically new. Disk wear is nothing to worry about.");
}

// Turns the log's floating-point byte counts into the integer that formatBytes is given here,
// holding them within 0 and the largest qint64.
qint64 wholeBytes(double bytes)
{
    // Written as a negation so that NaN, which fails every comparison, also gives 0 along with
    // zero and negative counts.
    if (!(bytes > 0))
        return 0;
    // The largest qint64 becomes 2^63 as a double, one more than the type can hold. The test must
    // be >= because converting a double that is out of range is undefined.
    return bytes >= double(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(bytes);
}

QVariantMap figure(const QString &title, const QString &value, bool alert = false)
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("value"), value}, {QStringLiteral("alert"), alert}};
}

} // namespace

// The first match wins, from worst to best. Temperature, power cycles and unsafe shutdowns play no
// part in the level.
DiskHealthPage::Level DiskHealthPage::level(const DiskHealthInfo &disk)
{
    const QString status = disk.smartStatus.value_or(QString()).toLower();
    // The system's failing status outranks the log, however good its numbers are.
    if (disk.smartStatus && status.contains(QLatin1String("fail")))
        return Level::problem;
    // Without a log, only the exact word "verified", in any letter case, counts as good. Any other
    // status, or none, gives noDetails.
    if (!disk.smart)
        return disk.smartStatus && status == QLatin1String("verified") ? Level::good : Level::noDetails;
    const DiskHealthInfo::SMART &s = *disk.smart;
    if (s.criticalWarning != 0 || s.mediaErrors != 0)
        return Level::problem;
    // A threshold of 0 turns this check off. With a threshold of 10, a spare of 9 is a problem; a
    // spare of 10 passes here but still becomes watch below.
    if (s.spareThreshold >= 1 && s.availableSpare < s.spareThreshold)
        return Level::problem;
    if (s.percentUsed >= 100)
        return Level::problem;
    // 79 percent used with 50 percent spare is still good; 80 used or 49 spare is enough for
    // watch. Problem cases have already returned, so percentUsed is below 100 here.
    if (s.percentUsed >= 80 || s.availableSpare < 50)
        return Level::watch;
    return Level::good;
}

QString DiskHealthPage::speedVerdict(const DiskHealthInfo &disk, double writeMBps, double readMBps)
{
    // The slower direction decides. Writing at 650 and reading at 2800 counts as 650: "Fine" for
    // an internal disk, "Typical for a portable SSD" for an external one.
    const double m = std::min(writeMBps, readMBps);
    if (disk.isInternal) {
        if (m >= 1500)
            return Lang::pick("很快，日常用不会被硬盘拖慢。", "Fast — the disk won't hold you back.");
        if (m >= 600)
            return Lang::pick("够用。基础款 Mac 的硬盘本来就慢一些，快满时会更慢。",
                              "Fine. Base-model Macs have slower disks, and a nearly full disk is slower still.");
        return Lang::pick("偏慢。硬盘快满或后台在大量读写（同步、索引）时会这样，过会儿再测一次。",
                          "On the slow side. A nearly full disk or heavy background activity (sync, indexing) can "
                          "cause this — test again later.");
    }
    // External disks have their own, lower limits, tested from the top down, so each test only
    // needs its lower bound.
    if (m >= 700)
        return Lang::pick("这是高速外接盘的水平。", "That's a fast external drive.");
    if (m >= 200)
        return Lang::pick("常见移动固态硬盘的水平。", "Typical for a portable SSD.");
    if (m >= 60)
        return Lang::pick("U 盘或机械移动硬盘的正常水平。", "Normal for a USB stick or spinning drive.");
    // The bus matters only below 60 MB/s, where a USB disk gets advice about the port and any
    // other external disk a warning about the drive itself.
    if (disk.bus.toLower().contains(QLatin1String("usb")))
        return Lang::pick("很慢：可能插在了 USB 2.0 的口或转接头上，换个口试试。",
                          "Very slow — it may be on a USB 2.0 port or adapter; try another port.");
    return Lang::pick("很慢，硬盘可能有问题，重要的东西尽快另存一份。",
                      "Very slow — the drive may be failing; copy important files elsewhere.");
}

QVariantMap DiskHealthPage::card(const DiskHealthInfo &disk)
{
    const Level lv = level(disk);
    QStringList detail;
    // An internal disk has a fixed title, so its name goes into the detail line. An external disk
    // already shows its name as the title.
    if (disk.isInternal)
        detail << disk.name;
    // A size of 0 is left out rather than shown as an amount, and an empty bus likewise, so the
    // joined line has no blank parts.
    if (disk.size >= 1)
        detail << formatBytes(disk.size);
    if (!disk.bus.isEmpty())
        detail << disk.bus;
    if (disk.solidState)
        detail << Lang::pick("固态", "SSD");
    // These keys are on every card. The ones added later depend on whether the disk has a log,
    // which hasLog tells the view.
    QVariantMap card{
        {QStringLiteral("bsd"), disk.bsd},
        {QStringLiteral("internal"), disk.isInternal},
        {QStringLiteral("symbol"), disk.isInternal ? QStringLiteral("internaldrive") : QStringLiteral("externaldrive")},
        {QStringLiteral("title"), disk.isInternal ? Lang::pick("内置硬盘", "Internal Disk") : disk.name},
        {QStringLiteral("detail"), detail.join(QStringLiteral(" · "))},
        {QStringLiteral("level"), levelKey(lv)},
        {QStringLiteral("badge"), badgeText(lv)},
        {QStringLiteral("hasLog"), disk.smart.has_value()},
        {QStringLiteral("canTest"), disk.volume.has_value()},
    };
    // A card without a log ends here: it has noDetails but no remaining, wearTone, figures or
    // verdict. In turn, a card with a log has no noDetails key.
    if (!disk.smart) {
        card.insert(QStringLiteral("noDetails"),
                    Lang::pick("这块硬盘不提供详细健康数据（大多数 U 盘和 USB 硬盘盒都是这样）。macOS 的检查结论：",
                               "This drive doesn't report detailed health data (most USB sticks and enclosures "
                               "don't). macOS says: ")
                        + statusWord(disk.smartStatus));
        return card;
    }
    const DiskHealthInfo::SMART &s = *disk.smart;
    // percentUsed may pass 100, so the remainder stops at 0: 30 used leaves 70, and 120 used
    // leaves 0.
    const int remaining = s.percentUsed <= 100 ? 100 - s.percentUsed : 0;
    card.insert(QStringLiteral("remaining"), remaining);
    card.insert(QStringLiteral("remainingText"), QString::number(remaining) + QLatin1Char('%'));
    // The tone follows wear alone, not the level: 50 used is green, 51 to 80 orange, 81 and above
    // red. A disk at 60 percent used can thus be orange and still carry the "Healthy" badge.
    card.insert(QStringLiteral("wearTone"), remaining >= 50   ? QStringLiteral("green")
                                            : remaining >= 20 ? QStringLiteral("orange")
                                                              : QStringLiteral("red"));
    QVariantList figures{
        figure(Lang::pick("已写入", "Written"), formatBytes(wholeBytes(s.bytesWritten))),
        figure(Lang::pick("已读取", "Read"), formatBytes(wholeBytes(s.bytesRead))),
    };
    // The figure is dropped when the log gives no temperature, so the list has six or seven
    // entries and the view cannot rely on fixed positions.
    if (s.temperatureC)
        figures << figure(Lang::pick("温度", "Temperature"), QString::number(*s.temperatureC) + QString::fromUtf8("℃"));
    // Only media errors can raise the alert mark; one is enough, and it also makes the level a
    // problem.
    figures << figure(Lang::pick("备用空间", "Spare"), QString::number(s.availableSpare) + QLatin1Char('%'))
            << figure(Lang::pick("开机次数", "Power Cycles"), QString::number(s.powerCycles))
            << figure(Lang::pick("意外断电", "Unsafe Shutdowns"), QString::number(s.unsafeShutdowns))
            << figure(Lang::pick("坏块错误", "Media Errors"), QString::number(s.mediaErrors), s.mediaErrors != 0);
    card.insert(QStringLiteral("figures"), figures);
    card.insert(QStringLiteral("verdict"), verdictText(s, lv));
    return card;
}
