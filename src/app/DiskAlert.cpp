/*
 * Turns one disk sample into a notification and a toast, once the settings, the space level and
 * the time since the last alert have all let it through.
 */
#include "app/DiskAlert.h"

#include "app/AppSettings.h"
#include "app/Messages.h"
#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "foundation/Notifier.h"
#include "overview/SpaceLevel.h"

namespace DiskAlert {

namespace {
constexpr qint64 quietSeconds = 43'200;
} // namespace

void check(qint64 free, qint64 total)
{
    if (!AppSettings::diskAlertEnabled.get() || CoreSettings::safeMode.get() || free < 1)
        return;
    if (SpaceLevel::from(free, total) < SpaceLevel::tight)
        return;
    const QDateTime now = Clock::shared().now();
    const std::optional<QDateTime> last = AppSettings::lastDiskAlert.stored();
    // Exactly 12 hours is still quiet: after an alert at 09:00:00, a sample at 21:00:00 returns
    // here and one at 21:00:01 goes on. A stored time later than now gives a negative difference
    // and stays quiet too.
    if (last && last->secsTo(now) <= quietSeconds)
        return;
    // Written before posting, so a second sample arriving meanwhile stays quiet.
    AppSettings::lastDiskAlert.set(now);

    const QString size = formatBytes(free);
    Notifier::shared().post(Lang::pick("磁盘空间不足", "Low disk space"),
                            Lang::pick(QStringLiteral("只剩 %1 可用。打开Pemmo一键清理，或看看哪些大文件可以删除。"),
                                       QStringLiteral("Only %1 left. Open Pemmo to clean up or review large files."))
                                .arg(size));
    Toast toast;
    // Captures the byte count rather than the finished `size` text, so that language and number
    // format are chosen whenever the function runs.
    toast.compose([free]() -> std::pair<QString, QString> {
        return {Lang::pick(QStringLiteral("磁盘只剩 %1"), QStringLiteral("Only %1 free")).arg(formatBytes(free)),
                Lang::pick("建议清理一下", "Time for a clean-up")};
    });
    toast.symbol = QStringLiteral("externaldrive.badge.exclamationmark");
    Messages::shared().setToast(toast);
}

} // namespace DiskAlert
