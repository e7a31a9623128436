/*
 * Keeps the phase, mode, error line, target and application list of an uninstaller page and
 * signals when they change. openInUninstaller clears the old error, reads the bundle and then
 * either writes a refusal or passes it to beginReview, which stores the target and enters the
 * scanning phase. The application list is read on a worker thread, but its results are stored by
 * continuations bound to this object's thread.
 */
#include "apps/Uninstaller.h"

#include "apps/InstalledApps.h"
#include "foundation/Lang.h"
#include "platform/SystemAreas.h"

#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent>

Uninstaller::Uninstaller(UninstallAppControl control, QObject *parent)
    : QObject(parent)
    , m_appControl(std::move(control))
    , m_scanApps([] { return InstalledApps::installedApps(false); })
    , m_ownBundleIdentifier([]() -> std::optional<QString> {
        const std::optional<AppInfo> own = InstalledApps::read(platform::ownBundlePath());
        if (!own || own->bundleID.isEmpty())
            return std::nullopt;
        return own->bundleID;
    })
{
}

void Uninstaller::setPhase(Phase value)
{
    if (m_phase == value)
        return;
    m_phase = value;
    emit phaseChanged();
}

void Uninstaller::setMode(Mode value)
{
    if (m_mode == value)
        return;
    m_mode = value;
    emit modeChanged();
}

void Uninstaller::setError(const std::optional<QString> &value)
{
    if (m_error == value)
        return;
    m_error = value;
    emit errorChanged();
}

QFuture<QList<AppInfo>> Uninstaller::loadedApps()
{
    if (!m_apps.isEmpty())
        return QtFuture::makeReadyFuture(m_apps);
    if (!m_listTask) {
        QPointer<Uninstaller> self(this);
        m_listTask = QtConcurrent::run(m_scanApps).then(this, [self](const QList<AppInfo> &list) {
            if (self)
                self->m_listTask.reset();
            return list;
        });
    }
    QPointer<Uninstaller> self(this);
    return m_listTask->then(this, [self](const QList<AppInfo> &list) {
        if (!self)
            return list;
        // When several callers wait, the first continuation to run stores the list. The later ones
        // find it filled and return the stored copy, so appsChanged is not repeated for them. An
        // empty scan stores nothing and emits nothing.
        if (self->m_apps.isEmpty() && !list.isEmpty()) {
            self->m_apps = list;
            emit self->appsChanged();
        }
        return self->m_apps;
    });
}

void Uninstaller::beginReview(const AppInfo &app, bool appMissing, Mode mode)
{
    // The number changes with each review, so work holding an earlier number can tell that its
    // review was replaced.
    ++m_generation;
    m_target = app;
    m_appMissing = appMissing;
    emit targetChanged();
    setMode(mode);
    // The leftover search of the target starts here once it exists.
    setPhase(Phase::scanning);
}

void Uninstaller::openInUninstaller(const QString &path, Mode mode)
{
    if (m_phase == Phase::removing)
        return;
    setError(std::nullopt);

    const std::optional<AppInfo> app = InstalledApps::read(path);
    if (!app) {
        const QString name = QFileInfo(path).fileName();
        setError(Lang::pick(QStringLiteral("无法识别「%1」，请拖入 .app 应用程序。"),
                            QStringLiteral("Couldn't read “%1”. Please drop a .app application."))
                     .arg(name));
        return;
    }
    // Either test alone refuses: an identifier such as com.apple.Safari is turned away wherever
    // the bundle lies.
    if (app->bundleID.startsWith(QLatin1String("com.apple.")) || path.startsWith(QLatin1String("/System/"))) {
        setError(Lang::pick(QStringLiteral("「%1」是 macOS 系统自带应用，受系统保护，无法卸载。"),
                            QStringLiteral("“%1” is a built-in macOS app and is protected."))
                     .arg(app->name));
        return;
    }
    // Without a reader, or when it returns none, the comparison below is skipped.
    const std::optional<QString> own = m_ownBundleIdentifier ? m_ownBundleIdentifier() : std::nullopt;
    if (own && app->bundleID == *own) {
        setError(Lang::pick(QStringLiteral("不能卸载Pemmo自己哦 🙂"), QStringLiteral("Pemmo can't uninstall itself 🙂")));
        return;
    }
    beginReview(*app, false, mode);
}
