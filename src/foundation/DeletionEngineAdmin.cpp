// The administrator retry of items the user's account may not remove: one
// script of guarded lines, one authorisation, then a look at each item.
#include "foundation/AdminShell.h"
#include "foundation/DeletionEngine.h"
#include "foundation/DeletionEngineParts.h"
#include "foundation/FileSnapshot.h"
#include "foundation/ItemOwners.h"
#include "foundation/Lang.h"
#include "foundation/UserTrash.h"
#include "platform/files/FileOps.h"
#include "platform/files/TrashInfo.h"
#include "platform/processes/ToolPaths.h"
#include "platform/system/SystemLocations.h"

#include <QDateTime>
#include <QSet>
#include <QtConcurrent>

#include <cerrno>

namespace DeletionEngine {

using parts::skip;

std::optional<QString> anchoredCommand(const QString &path, const QString &identity, const QString &verb,
                                       const QString &tail)
{
    const QString acting = platform::openablePath(path);
    const qsizetype slash = acting.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || identity.isEmpty())
        return std::nullopt;
    const QString name = acting.mid(slash + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    const QString parent = slash == 0 ? QStringLiteral("/") : acting.left(slash);
    // Every folder from the top down as it is now, then the folder the shell
    // stands in and the entry: one stat of them all (without -L, so a link
    // is reported as itself), compared with what is expected. A link or an
    // unreadable folder above the entry now means no line.
    QStringList operands;
    QString expected;
    for (qsizetype at = acting.indexOf(QLatin1Char('/'), 1); at >= 0 && at <= slash;
         at = acting.indexOf(QLatin1Char('/'), at + 1)) {
        const QString folder = acting.left(at);
        const std::optional<FileSnapshot> now = FileSnapshot::capture(folder);
        if (!now || !now->directory)
            return std::nullopt;
        operands.append(AdminShell::quote(folder));
        expected += now->identityText() + QLatin1Char(' ');
    }
    const std::optional<FileSnapshot> here = FileSnapshot::capture(parent);
    if (!here || !here->directory)
        return std::nullopt;
    const QString entry = QStringLiteral("./") + AdminShell::quote(name);
    operands << QStringLiteral(".") << entry;
    expected += here->identityText() + QLatin1Char(' ') + identity + QLatin1Char(' ');
    QString action = verb + QLatin1Char(' ') + entry;
    if (!tail.isEmpty())
        action += QLatin1Char(' ') + tail;
    // Each line enters its folder again, so the folder a line leaves the
    // shell in never matters to the next one.
    return QStringLiteral("cd -P -- ") + AdminShell::quote(parent) + QStringLiteral(" && [ \"$(")
           + platform::statIdentitiesCommand() + QLatin1Char(' ') + operands.join(QLatin1Char(' '))
           + QStringLiteral(" 2>/dev/null)\" = ") + AdminShell::quote(expected) + QStringLiteral(" ] && ") + action;
}

std::optional<QString> adminCommand(const FileItem &item, const QString &verb, const QString &tail)
{
    if (!item.snapshot)
        return std::nullopt;
    return anchoredCommand(item.url, item.snapshot->identityText(), verb, tail);
}

namespace {

QString shellPath(const QString &path)
{
    return AdminShell::quote(platform::openablePath(path));
}

// One item the administrator pass will act on, at its resolved place.
struct Planned
{
    FileItem item;
    parts::Place place;
    QString target; // the Trash name, for moves
    QString line;   // the anchored administrator line
};

// The item as the shell lines see it: the resolved place, so that a link
// planted above it after the checks cannot redirect the privileged command.
FileItem atPlace(const Planned &p)
{
    FileItem item = p.item;
    item.url = p.place.acting;
    return item;
}

// The checks both administrator operations make before planning an item;
// the item's place when it may be planned.
std::optional<parts::Place> passesAdminChecks(AdminOutcome &out, const FileItem &item, const QStringList &exclusions,
                                              const Check &check, const CancelFlag &cancel, FS::CanonicalCache &cache)
{
    if (cancel.isCancelled()) {
        skip(out, item, cancelledText());
        return std::nullopt;
    }
    if (const std::optional<QString> reason = liveBlockReason(item)) {
        skip(out, item, *reason);
        return std::nullopt;
    }
    if (check) {
        if (const std::optional<QString> veto = check(item)) {
            skip(out, item, *veto);
            return std::nullopt;
        }
    }
    if (!item.snapshot) {
        skip(out, item, noIdentityText());
        return std::nullopt;
    }
    const std::optional<parts::Place> place = parts::place(item.url, cache);
    if (!place) {
        skip(out, item, unresolvedText());
        return std::nullopt;
    }
    if (isProtectedPlace(place->normal, place->canonical, exclusions)) {
        skip(out, item, protectedText());
        return std::nullopt;
    }
    if (!FileSnapshot::matchesCurrent(place->acting, *item.snapshot)) {
        skip(out, item, changedText());
        return std::nullopt;
    }
    return place;
}

// True when the shell has nothing to do: nothing planned, or the run was
// cancelled meanwhile (then every planned item is skipped as cancelled).
bool nothingToRun(AdminOutcome &out, const QList<Planned> &planned, const CancelFlag &cancel)
{
    if (planned.isEmpty())
        return true;
    if (!cancel.isCancelled())
        return false;
    for (const Planned &p : planned)
        skip(out, p.item, cancelledText());
    return true;
}

QString moveReason()
{
    return Lang::pick("这些项目属于系统或其他用户，你的账户无权把它们移到废纸篓。",
                      "These items belong to the system or another user, so your account may not move them to "
                      "the Trash.");
}

QString deleteReason()
{
    return Lang::pick("这些项目属于系统或其他用户，你的账户无权删除它们。",
                      "These items belong to the system or another user, so your account may not delete them.");
}

} // namespace

QFuture<AdminOutcome> moveToTrash(const QList<FileItem> &items, const QStringList &exclusions, const Check &check,
                                  const CancelFlag &cancel)
{
    AdminOutcome out;
    QList<Planned> planned;
    QSet<QString> chosen;
    FS::CanonicalCache cache;
    const platform::Trash trash = UserTrash::service();
    platform::Trash::NameMemory names;
    // The desktop's Trash: each item's record is written, reserving its name,
    // before the administrator moves it; a move that does not happen takes
    // its record back.
    const bool withInfo = trash.style() == platform::Trash::Style::freedesktop;
    // The shell moves into the Trash folder: it has to be there first.
    trash.ensureRoot();
    const QStringList mounts = parts::mountPoints();
    for (const FileItem &item : items) {
        const std::optional<parts::Place> place = passesAdminChecks(out, item, exclusions, check, cancel, cache);
        if (!place)
            continue;
        // mv would carry a volume mounted inside the item into the Trash.
        if (parts::mountInside(place->canonical, mounts)) {
            skip(out, item, otherVolumeText());
            continue;
        }
        platform::TrashName target;
        for (;;) {
            target = trash.freeName(FS::lastComponent(place->acting), chosen, &names);
            if (!target.error.ok() || !withInfo)
                break;
            const platform::FileError reserved =
                platform::TrashInfo::reserve(platform::TrashInfo::infoPathOf(target.location),
                                             platform::TrashInfo::text(place->acting, QDateTime::currentDateTime()));
            if (reserved.code == EEXIST) {
                chosen.insert(target.location);
                continue;
            }
            if (!reserved.ok())
                target = {QString(), reserved};
            break;
        }
        if (!target.error.ok()) {
            out.failures.append({item.url, UserTrash::failureText({QString(), target.error, false, true})});
            continue;
        }
        const std::optional<QString> line = adminCommand(atPlace({item, *place, QString(), QString()}),
                                                         QStringLiteral("/bin/mv -n"), shellPath(target.location));
        if (!line) {
            if (withInfo)
                platform::TrashInfo::forgetItem(target.location);
            skip(out, item, changedText());
            continue;
        }
        chosen.insert(target.location);
        planned.append({item, *place, target.location, *line});
    }
    if (nothingToRun(out, planned, cancel)) {
        for (const Planned &p : planned)
            if (withInfo)
                platform::TrashInfo::forgetItem(p.target);
        return QtFuture::makeReadyFuture(out);
    }

    QString script;
    for (const Planned &p : planned)
        script += p.line + QLatin1Char('\n');
    script += QStringLiteral("true\n");
    return AdminShell::run(script, int(planned.size()), moveReason())
        .then(QtFuture::Launch::Async, [out, planned, withInfo](const AdminShell::Result &ran) mutable {
            // What really happened: mv -n reports success even when it refused to move.
            for (const Planned &p : planned) {
                const FileItem &item = p.item;
                const platform::FileError source = platform::linkStatus(p.place.acting);
                const bool arrived = source.isMissing() && platform::linkStatus(p.target).ok();
                if (withInfo && !arrived)
                    platform::TrashInfo::forgetItem(p.target);
                if (arrived) {
                    const std::optional<FileSnapshot> moved = FileSnapshot::capture(p.target);
                    if (item.snapshot && moved && moved->device == item.snapshot->device
                        && moved->inode != item.snapshot->inode) {
                        out.failures.append({item.url, changedText()});
                        continue;
                    }
                    out.removed.append(item);
                    out.undo.append({p.place.reported, p.target, moved ? moved->identityText() : QString()});
                } else if (!ran.ok()) {
                    out.failures.append({item.url, AdminShell::failureText(ran)});
                } else if (!source.ok()) {
                    out.failures.append({item.url, blockedMoveText()});
                } else if (FileSnapshot::matchesCurrent(p.place.acting, *item.snapshot)) {
                    out.failures.append({item.url, blockedMoveText()});
                } else {
                    skip(out, item, changedText());
                }
            }
            return out;
        });
}

QFuture<AdminOutcome> deletePermanently(const QList<FileItem> &items, const QStringList &exclusions, const Check &check,
                                        const CancelFlag &cancel)
{
    AdminOutcome out;
    QList<Planned> planned;
    FS::CanonicalCache cache;
    const QStringList mounts = parts::mountPoints();
    const QString remove = QStringLiteral("/bin/rm -rf --one-file-system");
    for (const FileItem &item : items) {
        const std::optional<parts::Place> place = passesAdminChecks(out, item, exclusions, check, cancel, cache);
        if (!place)
            continue;
        if (const std::optional<QString> reason = parts::deletionBlock(item, *place, mounts)) {
            skip(out, item, *reason);
            continue;
        }
        const std::optional<QString> line = adminCommand(atPlace({item, *place, QString(), QString()}), remove);
        if (!line) {
            skip(out, item, changedText());
            continue;
        }
        planned.append({item, *place, QString(), *line});
    }
    if (nothingToRun(out, planned, cancel))
        return QtFuture::makeReadyFuture(out);

    QString script;
    for (const Planned &p : planned)
        script += p.line + QLatin1Char('\n');
    script += QStringLiteral("true\n");

    return AdminShell::run(script, int(planned.size()), deleteReason())
        .then(QtFuture::Launch::Async, [out, planned](const AdminShell::Result &ran) mutable {
            for (const Planned &p : planned) {
                const FileItem &item = p.item;
                const platform::FileError status = platform::linkStatus(p.place.acting);
                if (ran.ok() && status.ok() && !FileSnapshot::matchesCurrent(p.place.acting, *item.snapshot)) {
                    skip(out, item, changedText());
                    continue;
                }
                if (status.isMissing()) {
                    out.removed.append(item);
                    continue;
                }
                // rm -rf carries on past what it cannot remove.
                if (ran.ok() || ran.status == AdminShell::Status::failed)
                    parts::notePartlyRemoved(out, item, p.place.acting);
                out.failures.append({item.url, ran.ok() ? blockedDeletionText() : AdminShell::failureText(ran)});
            }
            return out;
        });
}

} // namespace DeletionEngine
