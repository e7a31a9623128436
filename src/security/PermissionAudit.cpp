/*
 * Turns the permission store's grants into rows for display. refresh() reads the store on a
 * worker, then rebuilds the rows, the gone count and the two flags on the object's own thread
 * before a single changed(). The old rows stay visible until the new answer arrives.
 */
#include "security/PermissionAudit.h"

#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "platform/apps/PermissionStore.h"

#include <QPointer>
#include <QtConcurrent>

namespace {

QString serviceTitle(const QString &service)
{
    static const struct
    {
        const char *service;
        const char *zh;
        const char *en;
    } names[] = {
        {"camera", "摄像头", "Camera"},
        {"microphone", "麦克风", "Microphone"},
        {"location", "定位", "Location"},
        {"screenshot", "截屏", "Screen capture"},
        {"notifications", "通知", "Notifications"},
        {"background", "后台运行", "Background"},
    };
    for (const auto &n : names) {
        if (service == QLatin1String(n.service))
            return Lang::pick(n.zh, n.en);
    }
    // A service not in the table is shown by its raw identifier rather than left out.
    return service;
}

} // namespace

PermissionAudit::PermissionAudit(QObject *parent, QString busAddress)
    : QObject(parent)
    , m_busAddress(std::move(busAddress))
{
}

void PermissionAudit::refresh()
{
    const quint64 generation = ++m_generation;
    QPointer<PermissionAudit> self(this);
    // The home folder and bus address are captured by value before the worker starts, so it never
    // reads the object's members.
    QtConcurrent::run([home = FS::home(), bus = m_busAddress] {
        return platform::PermissionStore::read(home, bus);
    }).then(this, [self, generation](const std::optional<QList<platform::PermissionStore::Grant>> &grants) {
        // When refreshes overlap, only the answer to the latest one is used.
        if (!self || generation != self->m_generation)
            return;
        self->m_loaded = true;
        // No value means the store could not be read, while an empty list is a valid answer
        // without grants. Both give no rows, so this flag tells them apart.
        self->m_available = grants.has_value();
        self->m_rows.clear();
        self->m_gone = 0;
        for (const platform::PermissionStore::Grant &grant :
             grants.value_or(QList<platform::PermissionStore::Grant>{})) {
            if (!grant.granted)
                continue;
            // Counts grants, not applications: a removed application that still holds camera and
            // microphone adds 2.
            if (!grant.installed)
                ++self->m_gone;
            // Named as the desktop's menus name it; by its identifier when its
            // entry is gone.
            const QString app = grant.app.isEmpty() ? Lang::pick("系统自带的程序", "The system's own programs")
                                : grant.name.isEmpty() ? grant.app
                                                       : grant.name;
            self->m_rows.append(
                QVariantMap{{QStringLiteral("service"), grant.service},
                            {QStringLiteral("app"), grant.app},
                            {QStringLiteral("installed"), grant.installed},
                            {QStringLiteral("title"), app},
                            {QStringLiteral("detail"),
                             grant.installed ? serviceTitle(grant.service)
                                             : Lang::pick(QStringLiteral("%1 · 这个 App 已经卸载了"),
                                                          QStringLiteral("%1 · this app is no longer installed"))
                                                   .arg(serviceTitle(grant.service))}});
        }
        emit self->changed();
    });
}

#include "moc_PermissionAudit.cpp"
