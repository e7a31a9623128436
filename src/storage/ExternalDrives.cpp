/*
 * Holds the attached volumes, the mount points being ejected or checked, and the processes found
 * to keep a drive busy, all keyed by mount point. Listing, ejecting and process lookup run on
 * QtConcurrent workers; their results return in continuations on qApp's thread, where the set
 * functions store them and signal only a real change. A mount event leads to refresh, which
 * replaces the list and drops ejecting marks and blockers of drives that went away. A failed
 * startEject runs findBlockers and announces the outcome; end asks one blocker to quit, looks
 * again and calls startEject once none is left.
 */
#include "storage/ExternalDrives.h"

#include "foundation/AppQuit.h"
#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/JournalEntry.h"
#include "foundation/Lang.h"
#include "platform/desktop/Workspace.h"
#include "platform/processes/ProcessIdentity.h"
#include "platform/volumes/ExternalVolumes.h"
#include "platform/volumes/VolumeWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QtConcurrent>

namespace {

// One process asked to end, held by its handle while it is waited for.
class HeldProcess : public AppQuit::Instance
{
public:
    // Takes the handle over by move, so the process stays identified by this object for as long as
    // the quit waits on it.
    explicit HeldProcess(platform::ProcessHandle handle)
        : m_handle(std::move(handle))
    {
    }
    bool alive() const override { return m_handle.alive(); }

private:
    platform::ProcessHandle m_handle;
};

// Brings a mount point to one spelling for comparison: "/media/usb/" and "/media/usb" both become
// "/media/usb". It works on the text alone and does not follow symbolic links.
QString sameDrive(const QString &url)
{
    return QDir::cleanPath(url);
}

} // namespace

ExternalDrives::ExternalDrives(QObject *parent)
    : QObject(parent)
{
}

ExternalDrives::~ExternalDrives() = default;

ExternalDrives &ExternalDrives::shared()
{
    // Created on the first call and never deleted, so no destructor runs during static teardown at
    // exit. As a QObject it belongs to the thread that makes this first call, which therefore has
    // to be the main thread.
    static ExternalDrives *instance = new ExternalDrives;
    return *instance;
}

QVariantList ExternalDrives::driveMaps() const
{
    QVariantList maps;
    for (const ExternalDrive &drive : m_drives)
        maps.append(drive.toVariant());
    return maps;
}

QStringList ExternalDrives::ejectingList() const
{
    // A QSet has no fixed order, so the list is sorted to give views the same sequence for the
    // same content.
    QStringList list(m_ejecting.begin(), m_ejecting.end());
    list.sort();
    return list;
}

QStringList ExternalDrives::checkingList() const
{
    QStringList list(m_checking.begin(), m_checking.end());
    list.sort();
    return list;
}

QVariantMap ExternalDrives::blockerMaps() const
{
    // A drive whose lookup found nothing still has a key here, with an empty list; a drive never
    // looked up, or dismissed, has no key.
    QVariantMap maps;
    for (auto it = m_blockers.cbegin(); it != m_blockers.cend(); ++it) {
        QVariantList list;
        for (const DriveBlocker &blocker : it.value())
            list.append(blocker.toVariant());
        maps.insert(it.key(), list);
    }
    return maps;
}

void ExternalDrives::start()
{
    // A second watch would connect every handler again and list the drives twice per event. The
    // same pointer answers started().
    if (m_watch)
        return;
    m_watch = new platform::VolumeWatch(this);
    // The handlers reach the model through the instance that started the
    // watch; they run on its thread.
    connect(m_watch, &platform::VolumeWatch::mounted, this, [this](const QString &path) { refresh(path); });
    // Only the mounted handler passes a path on, so these other events update the list without
    // announcing a drive.
    connect(m_watch, &platform::VolumeWatch::unmounted, this, [this] { refresh(); });
    connect(m_watch, &platform::VolumeWatch::renamed, this, [this] { refresh(); });
    // Whether a drive can be ejected follows what UDisks2 knows of it.
    connect(m_watch, &platform::VolumeWatch::mountPointsChanged, this, [this] { refresh(); });
    // Finds the drives attached before the watch existed. It comes after the connections so that a
    // volume mounted in between is reported by the watch instead of being missed.
    refresh();
}

QFuture<void> ExternalDrives::refresh(const std::optional<QString> &mounted)
{
    // volumes() blocks, so it runs on a worker and hands back a finished list; members are touched
    // only in the continuation.
    return QtConcurrent::run(&ExternalDrives::volumes)
        .then(qApp, ifAlive(this, [this, mounted](const QList<ExternalDrive> &list) {
                  setDrives(list);
                  QSet<QString> listed;
                  for (const ExternalDrive &drive : list)
                      listed.insert(drive.url);
                  // Keeps only marks of drives still listed: with ejecting {/a, /b} and only /b
                  // listed, {/b} remains. It follows setDrives, so a handler of ejectingChanged
                  // already reads the new list.
                  setEjecting(m_ejecting & listed);
                  // A box belongs to one mount of a drive: a drive that went away takes
                  // its box along, so a later mount at the same place starts clean.
                  QHash<QString, QList<DriveBlocker>> kept = m_blockers;
                  // The trimming is done on a copy, because setBlockers compares its argument with
                  // the stored hash to decide whether to signal.
                  kept.removeIf([&listed](const auto &entry) { return !listed.contains(entry.key()); });
                  setBlockers(kept);
                  if (!mounted)
                      return;
                  for (const ExternalDrive &drive : list) {
                      // The path from the watch and the one from the listing may differ in a
                      // trailing slash, so both are cleaned before comparing.
                      if (sameDrive(drive.url) != sameDrive(*mounted))
                          continue;
                      // Disk images mount without a word.
                      if (drive.kind == ExternalDrive::Kind::diskImage)
                          return;
                      // The texts are passed as a function, which holds its own copy of the drive
                      // and so does not depend on the list that ends with this handler.
                      announce(
                          [drive]() -> std::pair<QString, QString> {
                              const QString free = formatBytes(drive.free);
                              const QString kind = ExternalDrive::title(drive.kind);
                              return {Lang::pick("已连接「", "“") + drive.name + Lang::pick("」", "” connected"),
                                      Lang::isEnglish() ? kind + QStringLiteral(" · ") + free
                                                              + QStringLiteral(" free — shown separately")
                                                        : kind + QStringLiteral(" · 可用 ") + free
                                                              + QStringLiteral("，单独显示，不计入本机空间")};
                          },
                          ExternalDrive::symbol(drive.kind));
                      // One mount gives at most one message. A path that matches no listed drive,
                      // such as a volume volumes() left out, gives none.
                      return;
                  }
              }));
}

// The continuation itself returns a future, so unwrap() flattens the nesting; the caller's future
// then ends only after the refresh that closes either outcome.
QFuture<void> ExternalDrives::startEject(const ExternalDrive &drive)
{
    QSet<QString> ejecting = m_ejecting;
    ejecting.insert(drive.url);
    // Marked before the worker starts, so views show the drive as ejecting from the moment of the
    // call.
    setEjecting(ejecting);
    const QString url = drive.url;
    // The worker captures only the mount point, not this object, so it cannot touch the model's
    // state.
    return QtConcurrent::run([url] { return platform::ExternalVolumes::shared().unmountAndEject(url); })
        .then(qApp,
              ifAlive(this,
                      [this, drive](const std::optional<QString> &error) -> QFuture<void> {
                          // Reads the current set again instead of reusing the copy from the
                          // start. If /b began ejecting after /a, the copy made for /a lacks /b,
                          // and storing it would wipe that mark.
                          QSet<QString> still = m_ejecting;
                          still.remove(drive.url);
                          setEjecting(still);
                          // An empty optional means success; a value is the error text of a failed
                          // attempt.
                          if (!error) {
                              // Blockers left from an earlier failed attempt no longer apply once
                              // the drive is out.
                              QHash<QString, QList<DriveBlocker>> kept = m_blockers;
                              kept.remove(drive.url);
                              setBlockers(kept);
                              announce(
                                  [name = drive.name]() -> std::pair<QString, QString> {
                                      return {Lang::pick("已安全推出「", "“") + name + Lang::pick("」", "” ejected"),
                                              Lang::pick("现在可以拔掉了", "You can unplug it now")};
                                  },
                                  QStringLiteral("checkmark.circle.fill"));
                              // Lists again so that the ejected drive leaves the model before the
                              // returned future ends.
                              return refresh();
                          }
                          // The system's own words are dropped: the blockers tell more.
                          return findBlockers(drive)
                              .then(qApp,
                                    ifAlive(this,
                                            [this, drive](const QList<DriveBlocker> &list) {
                                                // Names at most three blockers; mid() copes with a
                                                // shorter list. classifyProcesses puts applications
                                                // first, so they are the ones named: with 2
                                                // applications and 2 background processes, both
                                                // applications and one process appear, and more is
                                                // true.
                                                QStringList names;
                                                for (const DriveBlocker &blocker : list.mid(0, 3))
                                                    names.append(blocker.name);
                                                const bool more = list.size() > 3;
                                                announce(
                                                    [name = drive.name, names, more]() -> std::pair<QString, QString> {
                                                        QString detail;
                                                        // Also reached when lsof failed without printing a
                                                        // process, since listBlockers does not tell that
                                                        // from finding none.
                                                        if (names.isEmpty()) {
                                                            detail = Lang::pick(
                                                                "没找到在用它的程序，可能是系统刚在读写，过一会儿再试",
                                                                "Nothing visible is using it — the system may be busy; "
                                                                "try again shortly");
                                                        } else {
                                                            // Each language gets its own complete sentence,
                                                            // because the separators and the word order differ.
                                                            detail =
                                                                Lang::isEnglish()
                                                                    ? QStringLiteral("In use by ")
                                                                          + names.join(QStringLiteral(", "))
                                                                          + QStringLiteral(
                                                                              ". Quit them from the Space Map")
                                                                    : QStringLiteral("正在用它的：")
                                                                          + names.join(QStringLiteral("、"))
                                                                          + (more ? QStringLiteral(" 等") : QString())
                                                                          + QStringLiteral(
                                                                              "。在「空间地图」里可以一键退出");
                                                        }
                                                        return {Lang::pick("无法推出「", "Couldn't eject “") + name
                                                                    + Lang::pick("」", "”"),
                                                                detail};
                                                    },
                                                    QStringLiteral("exclamationmark.circle.fill"));
                                                // The drive may have gone during the attempt, so the
                                                // list and the stored blockers are brought up to
                                                // date after a failure too.
                                                return refresh();
                                            }))
                              .unwrap();
                      }))
        .unwrap();
}

// Marks the drive as checking, runs the lookup on a worker and stores the result under the mount
// point. Both startEject and end build on the list it returns.
QFuture<QList<DriveBlocker>> ExternalDrives::findBlockers(const ExternalDrive &drive)
{
    QSet<QString> checking = m_checking;
    checking.insert(drive.url);
    setChecking(checking);
    const QString url = drive.url;
    return QtConcurrent::run(&ExternalDrives::listBlockers, url)
        .then(qApp, ifAlive(this, [this, url](const QList<DriveBlocker> &list) {
                  // Taken from the current set, since lookups for other drives may have begun or
                  // ended in the meantime.
                  QSet<QString> still = m_checking;
                  still.remove(url);
                  setChecking(still);
                  QHash<QString, QList<DriveBlocker>> blockers = m_blockers;
                  // Replaces the drive's earlier list, and is stored even when empty, so processes
                  // that have ended do not linger.
                  blockers.insert(url, list);
                  setBlockers(blockers);
                  return list;
              }));
}

// Ends one blocker and then lets a new lookup decide what follows. The returned future covers the
// quit and that lookup, but not the eject they may start.
QFuture<void> ExternalDrives::end(const DriveBlocker &blocker, const ExternalDrive &drive)
{
    // Compared by process number as well as by kind, so this program is never asked to end itself
    // even if the blocker carries another kind.
    const bool ours = blocker.pid == qint32(QCoreApplication::applicationPid());
    if (!DriveBlocker::quittable(blocker.kind) || ours) {
        // Signalled although nothing was done, because the box waits for this signal to enable its
        // buttons again.
        emit blockerEnded(drive.url, blocker.pid);
        return QtFuture::makeReadyFuture();
    }
    // Only the number and the name are filled in; the opener below needs nothing but the number
    // and the start time it captured.
    platform::RunningApplication target;
    target.pid = blocker.pid;
    target.localizedName = blocker.name;
    const std::optional<quint64> started = blocker.started;
    // A polite request (SIGTERM), sent only to the very process that was
    // found: one whose start no longer matches is another program that
    // took the number, and is left alone.
    AppQuit::Opener open = [started](const platform::RunningApplication &app) -> std::unique_ptr<AppQuit::Instance> {
        // Without a recorded start time the process cannot be told from a later one with the same
        // number, so nothing is sent.
        if (!started)
            return nullptr;
        std::optional<platform::ProcessHandle> handle = platform::openProcess(app.pid, *started);
        if (!handle)
            return nullptr;
        // Sent through the opened handle before it is wrapped: HeldProcess only reports whether
        // the process still runs and sends nothing itself.
        handle->terminate();
        return std::make_unique<HeldProcess>(std::move(*handle));
    };
    return AppQuit::quit([target] { return QList<platform::RunningApplication>{target}; },
                         AppQuit::Pace{quitChecks, quitIntervalMs}, this, std::move(open))
        .then(qApp,
              ifAlive(this,
                      [this, blocker, drive](bool) {
                          JournalEntry::record(
                              Lang::isEnglish() ? QStringLiteral("Quit ") + blocker.name + QStringLiteral(" to eject “")
                                                      + drive.name + QStringLiteral("”")
                                                : QStringLiteral("为推出「") + drive.name + QStringLiteral("」退出了 ")
                                                      + blocker.name,
                              QStringLiteral("eject"), QString(), QStringLiteral("diskMap"), Clock::shared().now());
                          // The result of the quit is not consulted here. Whether the drive can go
                          // is judged by what still holds it, which also covers blockers that
                          // ended or appeared during the wait.
                          return findBlockers(drive).then(
                              qApp, ifAlive(this, [this, blocker, drive](const QList<DriveBlocker> &left) {
                                  // Emitted after findBlockers has stored its list, so the box
                                  // enables its buttons on current rows. If any blocker is left,
                                  // the flow stops here and the user picks the next one.
                                  emit blockerEnded(drive.url, blocker.pid);
                                  if (left.isEmpty())
                                      startEject(drive);
                              }));
                      }))
        .unwrap();
}

// For a mount point without an entry the copy stays equal to the stored hash, so nothing is
// signalled.
void ExternalDrives::dismissBlockers(const QString &url)
{
    QHash<QString, QList<DriveBlocker>> blockers = m_blockers;
    blockers.remove(url);
    setBlockers(blockers);
}

// A mount point no longer in the list is ignored, which covers a click on a drive that has just
// gone away.
void ExternalDrives::startEject(const QString &url)
{
    if (const std::optional<ExternalDrive> drive = driveAt(url))
        startEject(*drive);
}

// Accepts only a process stored as a blocker of that drive; any other number from a view has no
// effect.
void ExternalDrives::end(const QString &url, int pid)
{
    const std::optional<ExternalDrive> drive = driveAt(url);
    if (!drive)
        return;
    // value() returns a copy, or an empty list for an unknown key, so the loop does not depend on
    // the stored hash staying unchanged.
    for (const DriveBlocker &blocker : m_blockers.value(url)) {
        if (blocker.pid == pid) {
            end(blocker, *drive);
            return;
        }
    }
}

void ExternalDrives::openInFinder(const QString &url)
{
    platform::Workspace::shared().openURL(QUrl::fromLocalFile(url));
}

// Compares the text exactly, so callers must pass the url as the list gave it. The result is a
// copy and outlives a later replacement of the list.
std::optional<ExternalDrive> ExternalDrives::driveAt(const QString &url) const
{
    for (const ExternalDrive &drive : m_drives) {
        if (drive.url == url)
            return drive;
    }
    return std::nullopt;
}

// The texts function returns the title first and the detail second.
void ExternalDrives::announce(Toast::Texts texts, const QString &symbol)
{
    Toast toast;
    toast.compose(std::move(texts));
    toast.symbol = symbol;
    emit feedback(Feedback::toastMessage(toast));
}

void ExternalDrives::setDrives(const QList<ExternalDrive> &drives)
{
    // Compares every field of every drive in order, so a change in free bytes alone counts as a
    // change. The member is set before the signal, letting handlers read the new value.
    if (drives == m_drives)
        return;
    m_drives = drives;
    emit drivesChanged();
}

void ExternalDrives::setEjecting(const QSet<QString> &ejecting)
{
    if (ejecting == m_ejecting)
        return;
    m_ejecting = ejecting;
    emit ejectingChanged();
}

// Kept apart from the ejecting set: after a failed eject the drive leaves that set first and only
// then enters this one.
void ExternalDrives::setChecking(const QSet<QString> &checking)
{
    if (checking == m_checking)
        return;
    m_checking = checking;
    emit checkingChanged();
}

void ExternalDrives::setBlockers(const QHash<QString, QList<DriveBlocker>> &blockers)
{
    // A missing key and an empty list are different here, so a first lookup that finds nothing
    // still signals.
    if (blockers == m_blockers)
        return;
    m_blockers = blockers;
    emit blockersChanged();
}

#include "moc_ExternalDrives.cpp"
