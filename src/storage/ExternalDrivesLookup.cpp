// The lookups of ExternalDrives that run on workers: the volume listing with
// its classification, and the processes that keep a volume busy.
#include "storage/ExternalDrives.h"

#include "foundation/CommandRunner.h"
#include "foundation/FinderOrder.h"
#include "foundation/Lang.h"
#include "platform/processes/ProcessIdentity.h"
#include "platform/processes/RunningApplications.h"
#include "platform/volumes/ExternalVolumes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace {

// Gives "usb" for "/media/usb", but an empty text for a path that ends in a slash.
QString lastComponent(const QString &path)
{
    return QFileInfo(path).fileName();
}

// Matches the whole command name, case included, so a program whose name merely contains one of
// these is not caught.
bool isSpotlight(const QString &command)
{
    static const QStringList names{"mds", "mds_stores", "mdworker", "mdworker_shared", "mdsync", "corespotlightd"};
    return names.contains(command);
}

bool isShell(const QString &command)
{
    // The forms with a leading dash are how login shells name themselves.
    static const QStringList names{"zsh", "bash", "sh", "fish", "tcsh", "ksh", "-zsh", "-bash"};
    return names.contains(command);
}

// Prefers the application's own name, then the bundle's file name without its last suffix:
// "My.Tool.app" gives "My.Tool".
QString appName(const platform::RunningApplication &app)
{
    if (!app.localizedName.isEmpty())
        return app.localizedName;
    if (!app.bundlePath.isEmpty())
        return QFileInfo(app.bundlePath).completeBaseName();
    return QStringLiteral("App");
}

} // namespace

// The first matching test wins, so their order is part of the result. A card in a USB reader, with
// protocol "USB" and model "SD Card Reader", is usb because that test comes before the card test.
ExternalDrive::Kind ExternalDrives::classify(const std::optional<platform::DeviceFacts> &device, bool internal)
{
    using Kind = ExternalDrive::Kind;
    if (!device)
        return Kind::other;
    // Both texts are lowered once, so the literals compared below have to be lower case.
    const QString protocol = device->protocol.toLower();
    const QString model = device->model.toLower();
    // Tested first, so an image is recognised whatever else its protocol says; either field is
    // enough.
    if (model.contains(QLatin1String("disk image")) || protocol.contains(QLatin1String("virtual")))
        return Kind::diskImage;
    if (protocol.contains(QLatin1String("usb")))
        return Kind::usb;
    // A disk attached over Thunderbolt can report PCI as its protocol, so only the internal flag
    // separates it from a built-in one.
    if (protocol.contains(QLatin1String("thunderbolt")) || protocol.contains(QLatin1String("pci")))
        return internal ? Kind::other : Kind::thunderbolt;
    if (protocol.contains(QLatin1String("secure digital")) || model.contains(QLatin1String("sd card")))
        return Kind::sdCard;
    return Kind::other;
}

QList<ExternalDrive> ExternalDrives::volumes()
{
    using Kind = ExternalDrive::Kind;
    const platform::ExternalVolumes &host = platform::ExternalVolumes::shared();
    const std::optional<QList<platform::VolumeFacts>> mounted = host.mounted();
    // A failed listing gives the same result as no drives at all.
    if (!mounted)
        return {};
    QList<ExternalDrive> drives;
    std::optional<QSet<QString>> ejectable; // asked once, when a drive is found
    for (const platform::VolumeFacts &facts : *mounted) {
        // These facts are optional, and an unknown one compares unequal to both true and false. A
        // volume is therefore left out only when it is known to be hidden or known to be the root.
        if (!facts.readable || facts.isBrowsable == false || facts.isRootFileSystem == true
            || !host.isUserVolume(facts.path))
            continue;
        // An unknown location counts as local, so the volume goes through the device lookup.
        const bool local = facts.isLocal.value_or(true);
        // An unknown value counts as external, which keeps the volume listed. Even a known
        // internal one stays when it is an SD card or a disk image.
        const bool internal = facts.isInternal.value_or(false);
        // Network volumes need no device lookup.
        const Kind kind = local ? classify(host.device(facts.path), internal) : Kind::network;
        // The computer's own storage is not an external drive.
        if (local && internal && kind != Kind::sdCard && kind != Kind::diskImage)
            continue;
        ExternalDrive drive;
        drive.url = facts.path;
        drive.name = facts.name.value_or(QString());
        if (drive.name.isEmpty())
            drive.name = lastComponent(facts.path);
        drive.kind = kind;
        drive.total = facts.totalCapacity.value_or(0);
        drive.free = facts.availableCapacity.value_or(0);
        if (!ejectable)
            ejectable = host.ejectableMountPoints();
        // Offered only where the ejection service can act on the volume.
        drive.ejectable = (facts.isEjectable == true || facts.isRemovable == true || !local || kind == Kind::diskImage)
                          && ejectable->contains(facts.path);
        // Unknown counts as writable.
        drive.readOnly = facts.isReadOnly == true;
        drives.append(drive);
    }
    // This order reaches the views unchanged, since driveMaps only converts the list.
    FinderOrder::sort(drives, [](const ExternalDrive &drive) { return drive.name; });
    return drives;
}

// Only the printed text is used, not the exit status: lsof also reports failure when it simply
// finds no open file.
QList<DriveBlocker> ExternalDrives::listBlockers(const QString &url)
{
    // Whatever lsof printed before it failed or ran out of time still counts.
    const ProcessOutput output = CommandRunner::run(
        QStringLiteral("/usr/sbin/lsof"), {QStringLiteral("-w"), QStringLiteral("-F"), QStringLiteral("pc"), url}, 10);
    // One look at the running applications serves every process lsof named.
    const QList<platform::RunningApplication> apps = platform::RunningApplications::shared().list();
    // The lambda may hold the list by reference because classifyProcesses calls it only before
    // returning.
    return classifyProcesses(parseProcesses(output.out), qint32(QCoreApplication::applicationPid()),
                             [&apps](qint32 pid) { return owningAppAmong(pid, apps); });
}

// Reads one field per line, the first letter naming the field. "p120", "cbash", "p0", "cfoo" gives
// only (120, bash), as the invalid 0 clears the current process before "cfoo" is read. Lines with
// other letters are skipped.
QList<QPair<qint32, QString>> ExternalDrives::parseProcesses(const QString &output)
{
    QList<QPair<qint32, QString>> processes;
    std::optional<qint32> current;
    QSet<qint32> taken;
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString rest = line.mid(1);
        if (line.startsWith(QLatin1Char('p'))) {
            bool ok = false;
            // Text that is no number, or too large for 32 bits, leaves ok false. The current
            // process is then cleared, so the next name is not credited to the previous one.
            const qint32 pid = rest.toInt(&ok);
            // Only a real process: 0 and negative numbers name groups of
            // processes to a signal.
            current = ok && pid > 0 ? std::optional<qint32>(pid) : std::nullopt;
        } else if (line.startsWith(QLatin1Char('c'))) {
            // The first name seen for a process is kept and later ones are ignored.
            if (current && !taken.contains(*current)) {
                taken.insert(*current);
                processes.append({*current, rest});
            }
        }
    }
    return processes;
}

// Takes a new list of applications on each call; for many processes, owningAppAmong with one
// shared list avoids that.
std::optional<QPair<qint32, QString>> ExternalDrives::owningApp(qint32 pid)
{
    return owningAppAmong(pid, platform::RunningApplications::shared().list());
}

// Tries the process number, then the identifier of the bundle the executable lies in, then that
// bundle's path. The result carries the application's number, not the helper's, so a quit goes to
// the application.
std::optional<QPair<qint32, QString>> ExternalDrives::owningAppAmong(qint32 pid,
                                                                     const QList<platform::RunningApplication> &apps)
{
    for (const platform::RunningApplication &app : apps) {
        if (app.pid == pid)
            return QPair<qint32, QString>(qint32(app.pid), appName(app));
    }
    const QString executable = platform::executablePath(pid);
    // The first match is the outermost: "/Apps/Foo.app/Contents/Helper.app/Contents/x" yields
    // "/Apps/Foo.app". An empty executable path finds no marker and ends the search.
    const qsizetype marker = executable.indexOf(QLatin1String(".app/"));
    if (marker < 0)
        return std::nullopt;
    // The outermost bundle: helpers nested in an application count as it.
    const QString bundle = executable.left(marker) + QStringLiteral(".app");
    platform::RunningApplication probe;
    platform::ProcRunningApplications::readBundle(bundle, probe);
    const platform::RunningApplication *match = nullptr;
    for (const platform::RunningApplication &app : apps) {
        // An empty identifier is never compared, since it would match any application that has
        // none either.
        if (!probe.bundleIdentifier.isEmpty() && app.bundleIdentifier == probe.bundleIdentifier) {
            match = &app;
            break;
        }
    }
    for (const platform::RunningApplication &app : apps) {
        // Used only when the identifier found nothing; the test on match also keeps the first hit.
        if (!match && app.bundlePath == bundle)
            match = &app;
    }
    // The bundle is known but no listed application runs from it, so classifyProcesses treats the
    // process as a background one.
    if (!match)
        return std::nullopt;
    const QString name = match->localizedName.isEmpty() ? QFileInfo(bundle).completeBaseName() : match->localizedName;
    return QPair<qint32, QString>(qint32(match->pid), name);
}

// Tests this program first, then Spotlight and shells by command name, and asks for an owning
// application only after those. A shell is thus never shown as the application whose bundle holds
// it.
QList<DriveBlocker> ExternalDrives::classifyProcesses(const QList<QPair<qint32, QString>> &processes, qint32 ownPid,
                                                      const OwnerLookup &owner)
{
    using Kind = DriveBlocker::Kind;
    QList<DriveBlocker> blockers;
    QSet<qint32> taken;
    for (const auto &[pid, command] : processes) {
        DriveBlocker blocker;
        blocker.pid = pid;
        if (pid == ownPid) {
            blocker.name = QStringLiteral("Pemmo");
            blocker.kind = Kind::own;
        } else if (isSpotlight(command)) {
            blocker.name = QStringLiteral("Spotlight");
            blocker.kind = Kind::spotlight;
        } else if (isShell(command)) {
            blocker.name = Lang::pick("终端命令行", "Terminal shell");
            blocker.kind = Kind::shell;
        } else if (const std::optional<QPair<qint32, QString>> app = owner(pid)) {
            blocker.pid = app->first;
            blocker.name = app->second;
            // A helper of this program resolves to its own number and must count as own, so that
            // it is not offered for quitting.
            blocker.kind = app->first == ownPid ? Kind::own : Kind::app;
        } else {
            blocker.name = command;
            blocker.kind = Kind::background;
        }
        // Checked after the number may have been replaced: helpers 501 and 502 of application 500
        // both become 500 and give one row.
        if (taken.contains(blocker.pid))
            continue;
        taken.insert(blocker.pid);
        // Read for the final number, which may be the application's. ExternalDrives::end compares
        // it before sending anything, and sends nothing when it is absent.
        blocker.started = platform::processStartTime(blocker.pid);
        blockers.append(blocker);
    }
    // Only being an application ranks; other kinds are mixed by name. Mail, backupd and Preview
    // come out as Mail, Preview, backupd. Names compare by character code, so capitals precede
    // small letters, and equal names keep lsof's order.
    std::stable_sort(blockers.begin(), blockers.end(), [](const DriveBlocker &a, const DriveBlocker &b) {
        const bool appA = a.kind == Kind::app;
        const bool appB = b.kind == Kind::app;
        if (appA != appB)
            return appA;
        return a.name < b.name;
    });
    return blockers;
}
