/*
 * Posts notifications and carries out what a click on one asks for. post() keeps the user info of
 * each shown notification under the id the service gave it; a later click looks that id up and
 * passes the stored values to the targets. setUp() has to run for clicks to be heard, and
 * setTargets() for them to have an effect.
 */
#include "foundation/Notifier.h"

#include "foundation/Lang.h"
#include "platform/desktop/NotificationCenter.h"
#include "platform/desktop/SystemSettings.h"

#include <QCoreApplication>
#include <QDebug>

Notifier::Notifier(platform::NotificationCenter &center, bool installedProgram, QObject *parent)
    : QObject(parent)
    , m_center(center)
    , m_installedProgram(installedProgram)
{
}

Notifier &Notifier::shared()
{
    // The first call may come from any thread, so the new object is moved to the application's
    // thread. If no application object exists yet, it stays with the calling thread.
    static Notifier *instance = [] {
        auto *notifier = new Notifier(platform::NotificationCenter::system(), platform::runsFromAppBundle());
        if (QCoreApplication *app = QCoreApplication::instance())
            notifier->moveToThread(app->thread());
        return notifier;
    }();
    return *instance;
}

bool Notifier::isAvailable() const
{
    return m_installedProgram && m_center.hasBus();
}

void Notifier::setUp()
{
    // The flag is set only after the availability check, so a call that finds no service can be
    // repeated later. Once it is set, a second connection, which would handle each click twice, is
    // ruled out.
    if (m_setUp || !isAvailable())
        return;
    m_setUp = true;
    connect(&m_center, &platform::NotificationCenter::actionInvoked, this, [this](uint id, const QString &) {
        // A click on the notification and on "Review & Clean" do the same.
        activated(id);
    });
    connect(&m_center, &platform::NotificationCenter::closed, this, [this](uint id) { m_shown.remove(id); });
}

void Notifier::consoleLine(const QString &title, const QString &body) const
{
    qInfo().noquote() << "[notify]" << title << body;
}

void Notifier::post(const QString &title, const QString &body, const QString &category, const UserInfo &userInfo)
{
    if (!isAvailable()) {
        consoleLine(title, body);
        // Emitted before post() returns here, so a listener must be connected before the call.
        emit posted(0);
        return;
    }
    // "default" is the key the desktop notification standard reserves for a click on the
    // notification itself.
    QList<platform::NotificationCenter::Action> actions{{QStringLiteral("default"), QString()}};
    if (category == QLatin1String("LEFTOVER"))
        actions.append({QStringLiteral("CLEAN"), Lang::pick("查看并清理", "Review & Clean")});
    // The id is known only in the callback, so the texts and user info are captured by value until
    // then.
    m_center.notify(title, body, actions, this, [this, title, body, userInfo](uint id) {
        // No service took it: the console line stands in.
        if (id == 0)
            consoleLine(title, body);
        else
            m_shown.insert(id, userInfo);
        emit posted(id);
    });
}

void Notifier::activated(uint id)
{
    // The service reports the clicks of every application's notifications.
    const auto found = m_shown.constFind(id);
    if (found == m_shown.constEnd())
        return;
    // A copy, because a target called below may change m_shown and invalidate a reference into it.
    const UserInfo info = *found;
    const QString removedApp = info.value(QStringLiteral("removedApp"));
    // Targets may be unset, and calling an empty std::function throws, so each is tested first.
    // One click can run both this step and the page step; the main window comes last.
    if (!removedApp.isEmpty() && m_targets.showRemovedAppLeftovers)
        m_targets.showRemovedAppLeftovers(removedApp);
    const QString page = info.value(QStringLiteral("veskPage"));
    if (!page.isEmpty() && m_targets.pageForLegacyId && m_targets.navigate) {
        if (const std::optional<QString> pageId = m_targets.pageForLegacyId(page))
            m_targets.navigate(*pageId);
    }
    if (m_targets.showMainWindow)
        m_targets.showMainWindow();
}

#include "moc_Notifier.cpp"
