/*
 * Keeps the list of startup jobs behind a page and switches, removes or reveals single jobs. A
 * scan on a worker replaces m_items as a whole on the GUI thread, and the page's rows are worked
 * out from that list whenever they are read, so toggle() and remove() finish with a rescan instead
 * of editing it. A launch job is switched by a rename paired with launchctl: directly for the
 * user's own agents, through one administrator shell line for the rest. Each switch comes back as
 * a LaunchSwitch, which toggle() turns into a journal entry, a toast or both. The overloads taking
 * an id look the item up in m_items and hand a copy to the overloads that do the work.
 */
#include "apps/LoginItemsModel.h"

#include "apps/DesktopStartupSwitch.h"
#include "foundation/AdminShell.h"
#include "foundation/CommandRunner.h"
#include "foundation/CoreSettings.h"
#include "foundation/DeleteMode.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/FileItem.h"
#include "foundation/IfAlive.h"
#include "foundation/JournalEntry.h"
#include "foundation/Lang.h"
#include "platform/desktop/FileViewer.h"
#include "platform/desktop/SystemSettings.h"
#include "platform/files/FileOps.h"
#include "platform/processes/ToolPaths.h"
#include "platform/system/SystemLocations.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QtConcurrent>

#include <unistd.h>

namespace {

const QString kLaunchctl = QStringLiteral("/bin/launchctl");
// Added after the whole file name, so "a.plist" becomes "a.plist.disabled"; switching back on
// chops exactly these nine characters.
const QLatin1String kDisabled(".disabled");
const QLatin1String kAppleLabel("com.apple.");

// Goes by the label alone. The prefix ends in a dot, so "com.applesauce.job" does not count as
// Apple's.
bool isApple(const LaunchItem &item)
{
    return item.label.startsWith(kAppleLabel);
}

// A path without a slash comes back whole; one that ends in a slash gives an empty string.
QString lastComponent(const QString &path)
{
    return path.section(QLatin1Char('/'), -1);
}

// The tool in a shell line: quoted only when its path needs it.
QString shellTool(const QString &systemPath)
{
    const QString path = platform::toolPath(systemPath);
    // The pattern admits no space, quote or other character with a meaning to the shell, so a path
    // that matches can stand bare in a line. It is static so that it is built only once.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./-]+$"));
    return plain.match(path).hasMatch() ? path : AdminShell::quote(path);
}

// The bundle path inside a program path: the text before the first ".app/",
// or the whole path when it ends in ".app"; empty otherwise.
QString bundleOf(const QString &program)
{
    // The first ".app/" is the outermost bundle: "/Applications/Foo.app/Contents/Helper.app/x"
    // gives at = 17 and so "/Applications/Foo.app", not the helper inside it.
    qsizetype at = program.indexOf(QLatin1String(".app/"));
    if (at < 0 && program.endsWith(QLatin1String(".app")))
        at = program.size() - 4;
    return at < 0 ? QString() : program.left(at) + QStringLiteral(".app");
}

// Must accept the same paths as bundleOf(), so that a title and an icon are taken from the same
// sort of item.
bool hasBundle(const LaunchItem &item)
{
    return item.program.contains(QLatin1String(".app/")) || item.program.endsWith(QLatin1String(".app"));
}

} // namespace

// The items stay as they are when the language changes, so the signal alone is enough to make the
// page read groupRows() again; no scan is needed.
LoginItemsModel::LoginItemsModel(QObject *parent)
    : QObject(parent)
{
    // Group titles, advice and domain texts follow the language.
    CoreSettings::language.onChanged(this, [this] { emit itemsChanged(); });
}

// A rescan that finds nothing new stops at the comparison, so the page is not rebuilt and the
// icons already looked up are kept.
void LoginItemsModel::setItems(const QList<LaunchItem> &items)
{
    if (items == m_items)
        return;
    m_items = items;
    // Emptied before the signal: its receivers call groupRows(), which would otherwise answer from
    // the icons of the former list.
    m_iconCache.clear();
    emit itemsChanged();
}

void LoginItemsModel::setShowApple(bool show)
{
    if (show == m_showApple)
        return;
    m_showApple = show;
    emit showAppleChanged();
    // The groups and the visible count both notify through this signal, and the filter changes
    // them although m_items is untouched.
    emit itemsChanged();
}

void LoginItemsModel::setSwitching(bool value)
{
    if (value == m_switching)
        return;
    m_switching = value;
    emit switchingChanged();
}

QList<LaunchItem> LoginItemsModel::visibleItems() const
{
    if (m_showApple)
        return m_items;
    QList<LaunchItem> visible;
    for (const LaunchItem &item : m_items)
        if (!isApple(item))
            visible.append(item);
    return visible;
}

void LoginItemsModel::refresh()
{
    rescan();
}

QFuture<void> LoginItemsModel::rescan()
{
    // Overlapping scans are told apart by this number. If scan 2 starts while scan 1 is running,
    // m_scan is 2 and the result of scan 1 is dropped, whichever finishes first. The future of a
    // dropped scan still finishes.
    const int scan = ++m_scan;
    QPointer<LoginItemsModel> self(this);
    // The continuation has the application object as its context, so m_items is changed on the GUI
    // thread and needs no lock.
    return QtConcurrent::run(&LaunchItem::scanAll)
        .then(qApp, ifAlive(this, [self, scan](const QList<LaunchItem> &items) {
                  if (self && scan == self->m_scan)
                      self->setItems(items);
              }));
}

// Returns a copy, so an action that is still running keeps its item when a scan replaces the list.
std::optional<LaunchItem> LoginItemsModel::find(const QString &id) const
{
    // Text that is no valid identifier parses to the null one, so normally nothing is found and
    // the callers do nothing.
    const QUuid uuid(id);
    for (const LaunchItem &item : m_items)
        if (item.id == uuid)
            return item;
    return std::nullopt;
}

QString LoginItemsModel::launchctlDomain(const LaunchItem &item)
{
    if (item.domain == LaunchItem::Domain::daemon)
        return QStringLiteral("system");
    // Agents installed for all users get this domain too, since only daemons left above. The uid
    // is read in this process and goes into the administrator line as plain text, so the line
    // names the user's session (uid 501 gives "gui/501") and not root's.
    return QStringLiteral("gui/") + QString::number(::getuid());
}

bool LoginItemsModel::isLoaded(const LaunchItem &item)
{
    const ProcessOutput out =
        CommandRunner::run(kLaunchctl, {QStringLiteral("print"), launchctlDomain(item) + u'/' + item.label}, 5);
    // A tool that could not start or ran out of time counts as "not loaded", so a false answer may
    // also mean that the state is unknown.
    return out.launched && !out.timedOut && out.status == 0;
}

// Only the two mismatches give a note: on but not loaded, and off but still loaded. When the job
// already follows the switch there is nothing to say.
std::optional<QString> LoginItemsModel::stateNote(const LaunchItem &item, bool enabled)
{
    const bool loaded = isLoaded(item);
    if (enabled && !loaded)
        return Lang::pick("已设为下次启动，但现在还没运行（重新登录或重启后生效）",
                          "Will start next time, but isn't running yet");
    if (!enabled && loaded)
        return Lang::pick("已设为下次不再启动，但它现在仍在运行（重新登录或重启后生效）",
                          "Won't start next time, but it's still running now (takes effect after logout)");
    return std::nullopt;
}

std::optional<QString> LoginItemsModel::disableLine(const QString &domain, const FileItem &file, const QString &target)
{
    const std::optional<QString> move = DeletionEngine::moveCommand(file, target);
    if (!move)
        return std::nullopt;
    // The job is stopped before the rename because bootout is given the file by its present path.
    // The ";" lets the rename go ahead when bootout fails, as it does for a job that is not
    // loaded, and the exit status of the line is then that of the move.
    return shellTool(kLaunchctl) + QStringLiteral(" bootout ") + domain + u' ' + AdminShell::quote(file.url)
           + QStringLiteral(" 2>/dev/null; ") + *move;
}

std::optional<QString> LoginItemsModel::enableLine(const QString &domain, const FileItem &file, const QString &target)
{
    const std::optional<QString> move = DeletionEngine::moveCommand(file, target);
    if (!move)
        return std::nullopt;
    // mv -n succeeds even when it left the file where it was.
    const QString source = AdminShell::quote(file.url);
    // The order is the reverse of disableLine(): bootstrap needs the file under its new name. Both
    // tests are needed, because -e follows links and calls a dangling link absent, while -L still
    // sees it.
    return *move + QStringLiteral(" && [ ! -e ") + source + QStringLiteral(" ] && [ ! -L ") + source
           + QStringLiteral(" ] && ") + shellTool(kLaunchctl) + QStringLiteral(" bootstrap ") + domain + u' '
           + AdminShell::quote(target);
}

QFuture<LaunchSwitch> LoginItemsModel::setEnabled(const LaunchItem &item, bool enable)
{
    // A Linux desktop's items are switched its own way.
    if (item.source != LaunchItem::Source::launchJob)
        return DesktopStartupSwitch::setEnabled(item, enable);
    const QString path = item.url;
    // For a launch job the file name decides what is left to do: only "on" with the suffix or
    // "off" without it needs a rename. The other two combinations are answered here without
    // touching the disk.
    const bool renamed = path.endsWith(kDisabled);
    if (enable && !renamed) {
        // Off through its own "Disabled" key: renaming cannot switch it on,
        // and saying it worked would be untrue.
        if (item.isDisabled)
            return QtFuture::makeReadyFuture(LaunchSwitch::refused(
                Lang::pick("它是被自己的设置文件关掉的（Disabled），这里没法重新打开",
                           "It's switched off by its own settings file (Disabled); it can't be switched on here")));
        return QtFuture::makeReadyFuture(LaunchSwitch::done());
    }
    if (!enable && renamed)
        return QtFuture::makeReadyFuture(LaunchSwitch::done());

    // Chopping is right only because the checks above let "enable" through solely for names that
    // end in the suffix: "a.plist.disabled" becomes "a.plist".
    const QString target = enable ? path.chopped(kDisabled.size()) : path + kDisabled;
    const QString domain = launchctlDomain(item);
    // The shell and the file operations act where the file really is.
    const QString realPath = platform::systemLocation(path);
    const QString realTarget = platform::systemLocation(target);

    FileItem file;
    file.url = realPath;
    // The identity comes from the scan, not from the disk now, so the move is tied to the file the
    // user saw in the list. When it can't be vouched for, no line is built and the switch is
    // refused.
    file.snapshot = item.snapshot;
    file.kind = ItemKind::launchItem;

    // Daemons and agents for all users take the administrator path; only the user's own agents are
    // renamed directly further down.
    if (item.domain != LaunchItem::Domain::userAgent) {
        // Building the line looks at the disk, so it is done on a worker; the prompt is then
        // started from the application's thread. The inner step returns a future itself, which
        // unwrap() flattens into the one handed to the caller.
        return QtConcurrent::run([domain, file, realTarget, enable] {
                   return enable ? enableLine(domain, file, realTarget) : disableLine(domain, file, realTarget);
               })
            .then(QCoreApplication::instance(),
                  [item, enable, file, realTarget](const std::optional<QString> &line) -> QFuture<LaunchSwitch> {
                      if (!line)
                          return QtFuture::makeReadyFuture(LaunchSwitch::refused(DeletionEngine::changedText()));
                      // The check after the line runs asynchronously because it reads the disk and
                      // stateNote() runs launchctl.
                      return AdminShell::run(*line, 1).then(
                          QtFuture::Launch::Async,
                          [item, enable, file, realTarget](const AdminShell::Result &result) -> LaunchSwitch {
                              // Done only when the file itself moved: the old name is gone
                              // and the new one is there.
                              const bool moved =
                                  platform::linkStatus(file.url).isMissing() && platform::linkStatus(realTarget).ok();
                              // The exit status can't decide this: mv -n reports success without
                              // having moved anything, and a failed bootstrap after a good rename
                              // gives an error although the switch was made.
                              if (!moved) {
                                  // The line ran (and its own checks stopped it, or the move
                                  // failed): the file couldn't be renamed. Only a refusal to
                                  // run at all is the administrator's cancel.
                                  if (result.ok() || result.status == AdminShell::Status::failed)
                                      return LaunchSwitch::refused(
                                          Lang::pick("文件没能改名", "Couldn't rename the file"));
                                  return LaunchSwitch::refused(
                                      Lang::pick("需要管理员权限，已取消", "Administrator permission cancelled"));
                              }
                              // If the rename worked but bootstrap did not, the note tells the
                              // user that the item is on but not running yet.
                              return LaunchSwitch::done(stateNote(item, enable));
                          });
                  })
            .unwrap();
    }

    return QtConcurrent::run([item, enable, domain, file, realTarget]() -> LaunchSwitch {
        // Stopped while the file still has the path given here. The result is ignored, since a job
        // that was not loaded makes bootout fail and the rename is wanted all the same.
        if (!enable)
            CommandRunner::run(kLaunchctl, {QStringLiteral("bootout"), domain, file.url}, 10);
        const DeletionEngine::MoveOutcome moved = DeletionEngine::moveItem(file, realTarget);
        if (!moved.moved)
            return LaunchSwitch::refused(moved.failure);
        if (enable) {
            // Started from the new name, as the old one no longer exists. A failed bootstrap
            // counts only if the job isn't loaded either, because bootstrap also fails for a job
            // that is already there.
            const ProcessOutput out =
                CommandRunner::run(kLaunchctl, {QStringLiteral("bootstrap"), domain, realTarget}, 10);
            // The file is renamed: the item is on from the next log-in even
            // though the job did not start now.
            if ((!out.launched || out.timedOut || out.status != 0) && !isLoaded(item))
                return LaunchSwitch::done(Lang::pick("已启用，但服务没能启动：", "Enabled, but didn't start: ")
                                          + out.failureText());
        }
        return LaunchSwitch::done(stateNote(item, enable));
    });
}

QFuture<void> LoginItemsModel::toggle(const LaunchItem &item)
{
    // Set before any work starts and cleared by the last continuation, which runs after the
    // rescan, so the page's switches wait until the list shows the new state.
    setSwitching(true);
    const bool enable = item.isDisabled;
    QPointer<LoginItemsModel> self(this);
    return setEnabled(item, enable)
        .then(qApp, ifAlive(this,
                            [self, item, enable](const LaunchSwitch &outcome) {
                                if (!self)
                                    return QFuture<void>();
                                if (!outcome.switched) {
                                    Toast toast;
                                    // The function holds its own copies of the label and the note,
                                    // because the outcome is gone once this callback returns.
                                    toast.compose(
                                        [label = item.label,
                                         detail = outcome.note.value_or(QString())]() -> std::pair<QString, QString> {
                                            return {Lang::pick(QStringLiteral("「%1」操作没有完成"),
                                                               QStringLiteral("“%1” wasn't changed"))
                                                        .arg(label),
                                                    detail};
                                        });
                                    toast.symbol = QStringLiteral("exclamationmark.circle.fill");
                                    emit self->feedback(Feedback::toastMessage(toast));
                                } else {
                                    // One source for the title, so the journal entry and the toast
                                    // describe the change in the same words.
                                    const auto title = [enable, label = item.label] {
                                        return (enable ? Lang::pick(QStringLiteral("恢复了开机启动「%1」"),
                                                                    QStringLiteral("Re-enabled startup item %1"))
                                                       : Lang::pick(QStringLiteral("关掉了开机启动「%1」"),
                                                                    QStringLiteral("Turned off startup item %1")))
                                            .arg(label);
                                    };
                                    // Recorded before the note is looked at: a switch that was
                                    // made belongs in the journal even if the job does not follow
                                    // yet.
                                    JournalEntry::record(title(), QStringLiteral("power"),
                                                         Lang::pick("随时可以在启动项里改回来",
                                                                    "You can switch it back in Launch Items"),
                                                         QStringLiteral("loginItems"), QDateTime::currentDateTime());
                                    // Switched, with something the user should still know:
                                    // said as the change it is, never as a failure.
                                    if (outcome.note) {
                                        Toast toast;
                                        toast.compose([title, detail = *outcome.note]() -> std::pair<QString, QString> {
                                            return {title(), detail};
                                        });
                                        toast.symbol = QStringLiteral("info.circle.fill");
                                        emit self->feedback(Feedback::toastMessage(toast));
                                    }
                                }
                                // Reached after a refusal too, so the page goes back to what is
                                // really on the disk.
                                return self->rescan();
                            }))
        .unwrap()
        .then(qApp, ifAlive(this, [self] {
                  if (self)
                      self->setSwitching(false);
              }));
}

void LoginItemsModel::toggle(const QString &id)
{
    // A second click during a switch is dropped, not queued. Only this overload checks the flag;
    // toggle() on an item does not.
    if (m_switching)
        return;
    if (const std::optional<LaunchItem> item = find(id))
        toggle(*item);
}

QFuture<void> LoginItemsModel::remove(const LaunchItem &item)
{
    // The system's autostart entries belong to the system's packages: for
    // this user such an entry is switched off (hidden by the user's own copy),
    // never removed; removing that copy would switch the system's one on.
    if (item.systemProvided)
        return item.isDisabled ? rescan() : toggle(item);
    // Already finished by default, so the chain below has one shape whether or not there is a job
    // to stop first.
    QFuture<void> stopped = QtFuture::makeReadyFuture();
    // Only the user's own agents are stopped here, with no administrator rights involved. The
    // empty continuation discards the tool's result, so an agent that was not loaded does not hold
    // up the removal.
    if (item.source == LaunchItem::Source::launchJob && item.domain == LaunchItem::Domain::userAgent)
        stopped =
            CommandRunner::runAsync(
                kLaunchctl, {QStringLiteral("bootout"), launchctlDomain(item), platform::systemLocation(item.url)}, 10)
                .then([](const ProcessOutput &) {});
    const QString real = platform::systemLocation(item.url);
    QPointer<LoginItemsModel> self(this);
    return stopped
        .then(QtFuture::Launch::Async,
              [item, real] {
                  // Put together off the GUI thread, since measuring the file and capturing the
                  // links read the disk.
                  FileItem file;
                  file.url = real;
                  file.snapshot = item.snapshot;
                  file.size = FS::allocatedSize(real).bytes;
                  file.kind = ItemKind::launchItem;
                  file.selected = true;
                  QList<FileItem> files{file};
                  // A user unit's links in its targets' folders (what enables
                  // it) go to the Trash with it rather than being unlinked by
                  // systemctl, so that its undo puts it back enabled as it was.
                  // Only links to this very file: a link of its name that
                  // leads elsewhere (the system's unit of that name, which the
                  // user's file overrides) enables that unit and stays.
                  if (item.source == LaunchItem::Source::userUnit) {
                      for (const QString &link : LaunchItem::unitLinksTo(item.url)) {
                          FileItem linked;
                          linked.url = platform::systemLocation(link);
                          // Captured now, because the scan's snapshot covers only the unit file.
                          // It describes the link itself, which is what gets removed, not the unit
                          // it points to.
                          linked.snapshot = FileSnapshot::captureEntry(linked.url);
                          linked.kind = ItemKind::launchItem;
                          linked.selected = true;
                          files.append(linked);
                      }
                  }
                  return files;
              })
        .then(qApp, ifAlive(this,
                            [item](const QList<FileItem> &files) {
                                DeletionEngine::RunRequest request;
                                request.items = files;
                                request.mode = DeleteMode::current();
                                request.recordTitle =
                                    Lang::pick(QStringLiteral("删除启动项 "), QStringLiteral("Remove launch item "))
                                    + item.label;
                                request.retryAsAdministrator = true;
                                request.returnPermissionFailures = false;
                                return DeletionEngine::run(request).result();
                            }))
        .unwrap()
        .then(qApp, ifAlive(this,
                            [self](const RemoveResult &result) {
                                if (!self)
                                    return QFuture<void>();
                                // Noted before the report goes out, so that an undo offered there
                                // finds its record already known and leads to a rescan.
                                self->m_removals.add(result.recordID);
                                emit self->feedback(Feedback::cleanup(result, Lang::pick("已删除", "Removed")));
                                return self->rescan();
                            }))
        .unwrap();
}

void LoginItemsModel::remove(const QString &id)
{
    if (const std::optional<LaunchItem> item = find(id))
        remove(*item);
}

void LoginItemsModel::reveal(const QString &id) const
{
    // An id that is no longer in the list does nothing.
    if (const std::optional<LaunchItem> item = find(id))
        platform::revealInFileManager(platform::systemLocation(item->url));
}

bool LoginItemsModel::canOpenSystemSettings() const
{
    return platform::hasSystemSettingsPanes();
}

void LoginItemsModel::openSystemSettings() const
{
    platform::openSystemSettings(QStringLiteral("x-apple.systempreferences:com.apple.LoginItems-Settings.extension"));
}

// Of "Foo Helper" and "Foo" the group takes "Foo". On equal lengths the earlier item wins, because
// only a strictly shorter name replaces the title.
QString LoginItemsModel::groupTitle(const QList<LaunchItem> &items)
{
    QString title;
    // Kept apart from the title: the first name has to be accepted without a comparison, since
    // nothing is shorter than the empty starting text.
    bool found = false;
    for (const LaunchItem &item : items) {
        if (!hasBundle(item))
            continue;
        const QString name = item.appName();
        if (!found || name.size() < title.size())
            title = name;
        found = true;
    }
    if (found)
        return title;
    return items.isEmpty() ? QString() : items.first().appName();
}

// First come the bundles the items run from, in order, then an application named like the group.
// Each candidate must exist on the disk, and the path returned is the host's own.
QString LoginItemsModel::groupIcon(const QList<LaunchItem> &items, const QString &title)
{
    for (const LaunchItem &item : items) {
        const QString bundle = bundleOf(item.program);
        if (bundle.isEmpty())
            continue;
        const QString real = platform::systemLocation(bundle);
        if (QFileInfo::exists(real))
            return real;
    }
    // Helps groups whose programs lie outside a bundle: for the title "Foo" it tries Foo.app in
    // the system's Applications folder, then in the one in the user's home.
    for (const QString &folder :
         {platform::systemLocation(QStringLiteral("/Applications")), FS::home() + QStringLiteral("/Applications")}) {
        const QString path = folder + u'/' + title + QStringLiteral(".app");
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

QList<QList<LaunchItem>> LoginItemsModel::groups() const
{
    QList<QList<LaunchItem>> groups;
    // Maps a key to a position in the list, not to a group's address, since appending may move the
    // groups. Items with the keys a, b, a end up as two groups: a with two items, then b with one.
    QHash<QString, qsizetype> index;
    for (const LaunchItem &item : visibleItems()) {
        const QString key = item.groupKey();
        const auto at = index.constFind(key);
        if (at == index.cend()) {
            index.insert(key, groups.size());
            groups.append({item});
        } else {
            groups[*at].append(item);
        }
    }
    return groups;
}

QVariantList LoginItemsModel::groupRows() const
{
    QVariantList rows;
    for (const QList<LaunchItem> &group : groups()) {
        // Reading the first item needs no check, because groups() creates a group only together
        // with an item.
        const QString key = group.first().groupKey();
        const QString title = groupTitle(group);
        // The title is part of the key because groupIcon() searches by it, and showing Apple's
        // jobs can change a group's title without emptying the cache. The line break keeps the two
        // parts apart.
        const QString cacheKey = key + u'\n' + title;
        auto icon = m_iconCache.constFind(cacheKey);
        // An empty answer is stored as well, so a group without an icon does not cost a search of
        // the disk on every read.
        if (icon == m_iconCache.cend())
            icon = m_iconCache.insert(cacheKey, groupIcon(group, title));
        int on = 0;
        QStringList labels;
        QVariantList items;
        for (const LaunchItem &item : group) {
            if (!item.isDisabled)
                ++on;
            labels.append(item.label);
            // The id is written without braces and comes back through toggle(), remove() and
            // reveal(), where find() parses it again.
            items.append(QVariantMap{
                {QStringLiteral("id"), item.id.toString(QUuid::WithoutBraces)},
                {QStringLiteral("name"), item.displayName()},
                {QStringLiteral("label"), item.label},
                {QStringLiteral("help"), item.program.isEmpty() ? item.url : item.program},
                {QStringLiteral("domain"), LaunchItem::detail(item.domain)},
                {QStringLiteral("runAtLoad"), item.runAtLoad},
                {QStringLiteral("disabled"), item.isDisabled},
                {QStringLiteral("fileName"), lastComponent(item.url)},
                // The system's autostart entries are switched off, never deleted.
                {QStringLiteral("removable"), !item.systemProvided},
            });
        }
        // "on" is a part of "count": three items with one disabled give a count of 3 and 2 on.
        // Both cover only visible items, so hidden Apple jobs are not counted.
        rows.append(QVariantMap{
            {QStringLiteral("key"), key},
            {QStringLiteral("title"), title},
            {QStringLiteral("icon"), *icon},
            {QStringLiteral("count"), int(group.size())},
            {QStringLiteral("on"), on},
            {QStringLiteral("advice"), LaunchItem::advice(title.toLower(), labels)},
            {QStringLiteral("items"), items},
        });
    }
    return rows;
}

#include "moc_LoginItemsModel.cpp"
