#include "apps/DesktopStartupSwitch.h"

#include "foundation/CommandRunner.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "platform/apps/AutostartSwitch.h"
#include "platform/system/HostPlaces.h"
#include "platform/system/SystemLocations.h"

#include <QtConcurrent/QtConcurrentRun>

namespace DesktopStartupSwitch {

namespace {

bool succeeded(const ProcessOutput &out)
{
    return out.launched && !out.timedOut && out.status == 0;
}

LaunchSwitch switchAutostart(const LaunchItem &item, bool enable)
{
    const platform::HostPlaces places = platform::HostPlaces::forHome(FS::home());
    // The entry is read where it really is; the user's copy always lands in
    // the user's own autostart folder, whichever folder listed the entry.
    const platform::FileError failure =
        platform::AutostartSwitch::setHidden(platform::systemLocation(item.url), places.userStartupFolder(), !enable);
    if (failure.ok())
        return LaunchSwitch::done();
    return LaunchSwitch::refused(
        Lang::pick(QStringLiteral("没能写入启动项文件：%1"), QStringLiteral("Couldn't write the startup entry: %1"))
            .arg(DeletionEngine::systemErrorText(failure)));
}

LaunchSwitch switchUnit(const LaunchItem &item, bool enable)
{
    const QString verb = enable ? QStringLiteral("enable") : QStringLiteral("disable");
    const ProcessOutput out = CommandRunner::run(systemctl, unitArguments(verb, item.url), 20);
    if (!succeeded(out)) {
        const QString reason = out.err.trimmed().section(QLatin1Char('\n'), 0, 0);
        return LaunchSwitch::refused(reason.isEmpty() || !out.launched || out.timedOut ? out.failureText() : reason);
    }
    // systemctl enables a unit without an [Install] section with a warning
    // and success, and links nothing: such a unit is started by another unit
    // or a timer, and cannot be set to start at log-in.
    if (enable && !LaunchItem::unitWanted(item.url))
        return LaunchSwitch::refused(
            Lang::pick("它的单元文件里没有 [Install] 一节，不能设为登录后启动；它由别的单元或定时器按需启动",
                       "Its unit file has no [Install] section, so it can't be set to start "
                       "at login; another unit or a timer starts it when needed"));
    // Enabling and disabling decide the next log-in; whether the service
    // runs now is a separate fact the user should know.
    const bool active =
        succeeded(CommandRunner::run(systemctl, unitArguments(QStringLiteral("is-active"), item.url), 5));
    if (enable && !active)
        return LaunchSwitch::done(Lang::pick("已设为下次启动，但现在还没运行（重新登录或重启后生效）",
                                             "Will start next time, but isn't running yet"));
    if (!enable && active)
        return LaunchSwitch::done(
            Lang::pick("已设为下次不再启动，但它现在仍在运行（重新登录或重启后生效）",
                       "Won't start next time, but it's still running now (takes effect after logout)"));
    return LaunchSwitch::done();
}

} // namespace

QStringList unitArguments(const QString &verb, const QString &unitFile)
{
    return {QStringLiteral("--user"), verb, unitFile.section(QLatin1Char('/'), -1)};
}

QFuture<LaunchSwitch> setEnabled(const LaunchItem &item, bool enable)
{
    // Already in the asked state: nothing to do and nothing to say.
    if (enable != item.isDisabled)
        return QtFuture::makeReadyFuture(LaunchSwitch::done());
    return QtConcurrent::run([item, enable]() -> LaunchSwitch {
        return item.source == LaunchItem::Source::userUnit ? switchUnit(item, enable) : switchAutostart(item, enable);
    });
}

} // namespace DesktopStartupSwitch
