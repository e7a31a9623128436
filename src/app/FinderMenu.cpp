/*
 * Switches the file manager's menu on or off and puts its state into words for a page. The free
 * functions do their file work on a pool thread and hand back futures; the model takes the results
 * on qApp's thread and keeps the latest reading in m_status. An empty m_status means that nothing
 * has been read yet and counts as not on. setEnabled() reports no outcome, so toggle() learns
 * whether it worked only by reading the status again.
 */
#include "app/FinderMenu.h"

#include "app/Messages.h"
#include "finder-extension/FinderSync.h"
#include "foundation/FS.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "platform/desktop/FileManagerMenuRegistry.h"
#include "platform/desktop/SystemSettings.h"
#include "platform/desktop/Workspace.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent>

namespace FinderMenu {

QFuture<Status> status()
{
    // The home path is read on the calling thread and captured by value; the pool thread works on
    // its own copy.
    return QtConcurrent::run([home = FS::home()] {
        switch (platform::FileManagerMenuRegistry::state(home, FinderSync::fileManagerEntries())) {
        case platform::FileManagerMenuRegistry::State::enabled:
            return Status::enabled;
        case platform::FileManagerMenuRegistry::State::disabled:
            return Status::disabled;
        case platform::FileManagerMenuRegistry::State::missing:
            // Leaves the switch for the shared return below, so a value outside the three cases
            // would also read as missing.
            break;
        }
        return Status::missing;
    });
}

QFuture<void> setEnabled(bool enabled)
{
    return QtConcurrent::run([home = FS::home(), enabled] {
        // What did not take shows in the status read after the switch.
        platform::FileManagerMenuRegistry::setEnabled(home, enabled, FinderSync::fileManagerEntries());
    });
}

QString rawValue(Status status)
{
    switch (status) {
    case Status::enabled:
        return QStringLiteral("enabled");
    case Status::disabled:
        return QStringLiteral("disabled");
    case Status::missing:
        break;
    }
    return QStringLiteral("missing");
}

} // namespace FinderMenu

FinderMenuModel::FinderMenuModel(QObject *parent)
    : QObject(parent)
{
    // Coming back from the system's settings shows what was changed there.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // `this` is the connection's context, so the connection ends with the model and a later
        // activation cannot reach a deleted object.
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                refresh();
        });
    }
}

QString FinderMenuModel::title() const
{
    if (!m_status)
        return Lang::pick(QStringLiteral("正在检查…"), QStringLiteral("Checking…"));
    switch (*m_status) {
    case FinderMenu::Status::enabled:
        return Lang::pick(QStringLiteral("右键菜单已开启"), QStringLiteral("Finder menu is on"));
    case FinderMenu::Status::disabled:
        return Lang::pick(QStringLiteral("右键菜单未开启"), QStringLiteral("Finder menu is off"));
    case FinderMenu::Status::missing:
        break;
    }
    return Lang::pick(QStringLiteral("系统还没发现Pemmo的右键菜单"),
                      QStringLiteral("macOS hasn't registered the menu yet"));
}

QString FinderMenuModel::detail() const
{
    // An empty optional equals none of the states, so before the first reading both tests fail and
    // the text is the same as for disabled.
    if (m_status == FinderMenu::Status::enabled)
        return Lang::pick(QStringLiteral("在访达任意位置右键即可看到；如果没出现，重新打开一次访达窗口"),
                          QStringLiteral("Right-click anywhere in Finder; reopen the window if it doesn't show"));
    if (m_status == FinderMenu::Status::missing)
        return Lang::pick(QStringLiteral("请把Pemmo放在「应用程序」或桌面后点「开启右键菜单」"),
                          QStringLiteral("Keep Pemmo in Applications or on the Desktop, then turn it on"));
    return Lang::pick(QStringLiteral("也可以在「系统设置 › 通用 › 登录项与扩展 › 访达」里打开"),
                      QStringLiteral("Or enable it in System Settings › General › Login Items & Extensions"));
}

void FinderMenuModel::refresh()
{
    // The continuation is bound to qApp because the reading finishes on a pool thread, while
    // m_status and changed() belong to the GUI thread. A refresh that ends during a toggle
    // replaces the status but leaves m_working set.
    FinderMenu::status().then(qApp, ifAlive(this, [this](FinderMenu::Status status) { setStatus(status); }));
}

void FinderMenuModel::toggle()
{
    // One switch at a time: a second call during the write, the pause or the read back is dropped,
    // not queued.
    if (m_working)
        return;
    // Missing and not yet read both count as not on, so from either the switch asks for on.
    const bool wanted = m_status != FinderMenu::Status::enabled;
    m_working = true;
    emit changed();
    FinderMenu::setEnabled(wanted).then(qApp, ifAlive(this, [this, wanted] {
                                            // The pause begins only once the write has finished.
                                            // With `this` as context, the timer does not fire
                                            // after the model is gone.
                                            QTimer::singleShot(m_settleDelay, this, [this, wanted] {
                                                FinderMenu::status().then(
                                                    qApp, ifAlive(this, [this, wanted](FinderMenu::Status status) {
                                                        m_status = status;
                                                        m_working = false;
                                                        // Sent after both fields are set, so that whoever
                                                        // reads the properties on this signal sees the new
                                                        // status together with working being false.
                                                        emit changed();
                                                        // Only a failed switch on leads to the settings; a
                                                        // switch off that did not take shows in the status
                                                        // alone.
                                                        if (wanted && status != FinderMenu::Status::enabled)
                                                            openSystemSettings();
                                                    }));
                                            });
                                        }));
}

bool FinderMenuModel::canOpenSystemSettings() const
{
    return platform::hasSystemSettingsPanes();
}

void FinderMenuModel::openSystemSettings()
{
    const QUrl url(QStringLiteral("x-apple.systempreferences:com.apple.ExtensionsPreferences"));
    // The toast below is reached when the URL is invalid or openURL() returns false.
    if (url.isValid() && platform::Workspace::shared().openURL(url))
        return;
    // A host without the extensions pane: the switch would otherwise end
    // without a visible answer.
    Toast toast;
    toast.symbol = QStringLiteral("exclamationmark.triangle");
    toast.compose([] {
        return std::pair{
            Lang::pick(QStringLiteral("这台电脑上开不了右键菜单"),
                       QStringLiteral("The Finder menu can't be turned on here")),
            Lang::pick(QStringLiteral("这里没有访达，也没有可以开启扩展的系统设置"),
                       QStringLiteral("This computer has no Finder and no extension settings to turn it on in"))};
    });
    Messages::shared().setToast(toast);
}

// Passing an empty optional puts the page back to its checking text and an empty status name.
void FinderMenuModel::setStatus(std::optional<FinderMenu::Status> status)
{
    m_status = status;
    emit changed();
}

#include "moc_FinderMenu.cpp"
