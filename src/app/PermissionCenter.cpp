/*
 * Keeps the state of three permissions, full disk access, notifications and the login item, and
 * offers the actions that change them. refresh() probes on the thread pool and hands the result to
 * applyProbe() on the main thread, which updates the fields through setters that signal only real
 * changes. The actions end in a refresh or leave a note when something could not be opened or
 * added. The system is reached through the Services given to the constructor, whose members may be
 * empty and are checked before use.
 */
#include "app/PermissionCenter.h"

#include "foundation/CoreSettings.h"
#include "foundation/FS.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "platform/apps/LoginItem.h"
#include "platform/desktop/NotificationAuthorization.h"
#include "platform/desktop/SystemSettings.h"
#include "platform/desktop/Workspace.h"
#include "platform/system/SystemLocations.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QPromise>
#include <QStandardPaths>
#include <QThreadPool>

PermissionCenter::PermissionCenter(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // The first answers arrive from the pool like every later one.
    refresh();
    CoreSettings::permissionsOnboarded.onChanged(this, [this] { emit onboardedChanged(); });
    // The notes on screen are written again in the new language.
    CoreSettings::language.onChanged(this, [this] {
        if (!m_notes.isEmpty())
            emit notesChanged();
    });
}

PermissionCenter::~PermissionCenter() = default;

PermissionCenter &PermissionCenter::shared()
{
    // Created on first use and never deleted, so references to it stay valid until the process
    // ends.
    static auto *instance = new PermissionCenter(systemServices());
    return *instance;
}

PermissionCenter *PermissionCenter::create(QQmlEngine *, QJSEngine *)
{
    PermissionCenter *instance = &shared();
    // Keeps the QML engine from deleting the object that shared() goes on returning.
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

QString PermissionCenter::autostartFolder()
{
    // A test home keeps the entry inside it; the product follows the session's
    // configuration folder.
    if (FS::home() != QDir::cleanPath(platform::systemHome()))
        return FS::home() + QStringLiteral("/.config/autostart");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

PermissionCenter::Services PermissionCenter::systemServices()
{
    // The folder is looked up at each use: the item lives as long as the
    // process, and a test home set after it was made keeps the entry inside it.
    static platform::LoginItem loginItem(&PermissionCenter::autostartFolder, QCoreApplication::applicationFilePath());
    Services services;
    services.probeFullDiskAccess = &FS::probeFullDiskAccess;
    services.publishFullDiskAccess = &FS::setHasFullDiskAccess;
    services.notifications = &platform::NotificationAuthorization::system();
    services.loginItem = &loginItem;
    services.runsFromAppBundle = &platform::runsFromAppBundle;
    services.openSystemSettings = &platform::openSystemSettings;
    services.openFullDiskAccessSettings = &platform::openFullDiskAccessSettings;
    return services;
}

bool PermissionCenter::onboarded() const
{
    return CoreSettings::permissionsOnboarded.get();
}

void PermissionCenter::setOnboarded(bool done)
{
    // Emits nothing itself: onboardedChanged() comes from the settings subscription in the
    // constructor, so a change made elsewhere is announced too.
    CoreSettings::permissionsOnboarded.set(done);
}

bool PermissionCenter::readLoginItem() const
{
    return m_services.loginItem && m_services.loginItem->status() == platform::LoginItem::Status::Enabled;
}

void PermissionCenter::setFda(bool value)
{
    if (m_fda == value)
        return;
    // Taken before the write and compared after it, so allGrantedChanged() is sent only when this
    // field flips the combined answer. The other two setters keep the same order.
    const bool before = allGranted();
    m_fda = value;
    emit fdaChanged();
    if (before != allGranted())
        emit allGrantedChanged();
}

void PermissionCenter::setNotifications(int value)
{
    if (m_notifications == value)
        return;
    const bool before = allGranted();
    m_notifications = value;
    emit notificationsChanged();
    if (before != allGranted())
        emit allGrantedChanged();
}

void PermissionCenter::setLoginItem(bool value)
{
    if (m_loginItem == value)
        return;
    const bool before = allGranted();
    m_loginItem = value;
    emit loginItemChanged();
    if (before != allGranted())
        emit allGrantedChanged();
}

void PermissionCenter::refresh()
{
    // The Full Disk Access test opens protected folders and the login item's
    // status reads a file: both run on the pool, and the newest refresh wins.
    const int generation = ++m_probeGeneration;
    // The job captures copies and not `this`, so it can outlive the object. The login item is a
    // bare pointer and must stay valid until the job ends; systemServices() passes a static one.
    auto probeFullDiskAccess = m_services.probeFullDiskAccess;
    platform::LoginItem *loginItem = m_services.loginItem;
    // QPromise cannot be copied; the shared pointer keeps the lambda copyable and the promise
    // alive until the job is done.
    auto promise = std::make_shared<QPromise<Probe>>();
    QFuture<Probe> probed = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([probeFullDiskAccess, loginItem, promise] {
        Probe probe;
        probe.fda = probeFullDiskAccess ? probeFullDiskAccess() : false;
        probe.loginItem = loginItem && loginItem->status() == platform::LoginItem::Status::Enabled;
        promise->addResult(probe);
        promise->finish();
    });
    QPointer<PermissionCenter> self(this);
    // The qApp context brings the result back to the main thread. If two refreshes run as
    // generations 1 and 2, the answer of 1 finds the counter at 2 and is dropped, whichever
    // finishes first.
    m_probe = probed.then(qApp, ifAlive(this, [self, generation](Probe probe) {
                              if (!self || generation != self->m_probeGeneration)
                                  return;
                              self->applyProbe(probe);
                          }));
}

bool PermissionCenter::probing() const
{
    // m_probe is the future of the continuation, not of the pool job, so this stays true until the
    // newest result has been handled.
    return !m_probe.isFinished();
}

void PermissionCenter::applyProbe(const Probe &probe)
{
    setFda(probe.fda);
    // Published on every applied probe, even when setFda() found no change.
    if (m_services.publishFullDiskAccess)
        m_services.publishFullDiskAccess(probe.fda);
    setLoginItem(probe.loginItem);
    // When this condition fails, the last known notification status stays. refreshed() is emitted
    // either way and does not wait for a later answer.
    if (m_services.runsFromAppBundle && m_services.runsFromAppBundle() && m_services.notifications) {
        // The last answer to arrive wins.
        m_services.notifications->currentStatus(this, [this](int status) { setNotifications(status); });
    }
    emit refreshed();
}

void PermissionCenter::requestNotifications()
{
    if (!m_services.runsFromAppBundle || !m_services.runsFromAppBundle() || !m_services.notifications)
        return;
    // Only status 0 leads to the authorization request below; any other value opens the settings
    // instead.
    if (m_notifications != 0) {
        const bool opened = m_services.openSystemSettings
                            && m_services.openSystemSettings(
                                QStringLiteral("x-apple.systempreferences:com.apple.Notifications-Settings.extension"));
        // An empty NoteText clears an earlier note. The text is passed as a function, so notes()
        // can produce it in the language current at that time.
        setNote(
            QStringLiteral("notifications"), opened ? NoteText() : [] {
                return Lang::pick("这台电脑的系统设置里没有通知权限，通知由桌面自己的设置管理。",
                                  "This system has no notification permission setting; the desktop's own settings "
                                  "manage notifications.");
            });
        refresh();
        return;
    }
    // The reply's flag is ignored: the new status is read back through refresh(), like every other
    // change.
    m_services.notifications->requestAuthorization(this, [this](bool) { refresh(); });
}

bool PermissionCenter::updateLoginItem(bool enabled)
{
    if (!m_services.loginItem)
        return false;
    // Reports whether the change worked but leaves m_loginItem alone; the state has to be read
    // again afterwards.
    return enabled ? m_services.loginItem->registerItem() : m_services.loginItem->unregisterItem();
}

bool PermissionCenter::refreshLoginItem()
{
    // Reads the status on the calling thread, unlike refresh(), so the return value is already
    // current.
    setLoginItem(readLoginItem());
    return m_loginItem;
}

void PermissionCenter::enableLoginItem()
{
    setNote(
        QStringLiteral("loginItem"), updateLoginItem(true) ? NoteText() : [] {
            return Lang::pick("无法添加登录项", "Couldn't add the login item");
        });
    // Queued, so the probe starts from the event loop after this call has returned.
    QMetaObject::invokeMethod(this, &PermissionCenter::refresh, Qt::QueuedConnection);
}

void PermissionCenter::openFullDiskAccessSettings()
{
    const bool opened = m_services.openFullDiskAccessSettings && m_services.openFullDiskAccessSettings();
    setNote(QStringLiteral("fda"), opened ? NoteText() : NoteText(&FS::fullDiskAccessSettingsMissing));
}

QVariantMap PermissionCenter::notes() const
{
    QVariantMap notes;
    // The stored functions are called without a check, because setNote() never stores an empty
    // one.
    for (auto it = m_notes.cbegin(); it != m_notes.cend(); ++it)
        notes.insert(it.key(), it.value()());
    return notes;
}

void PermissionCenter::setNote(const QString &key, NoteText text)
{
    // Functions cannot be compared, so their texts are. The same failure twice in a row, or
    // clearing a note that is not there, ends here without a signal.
    const QString before = m_notes.contains(key) ? m_notes.value(key)() : QString();
    if (before == (text ? text() : QString()))
        return;
    if (text)
        m_notes.insert(key, std::move(text));
    else
        m_notes.remove(key);
    emit notesChanged();
}

#include "moc_PermissionCenter.cpp"
