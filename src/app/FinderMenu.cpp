#include "app/FinderMenu.h"

#include "app/Messages.h"
#include "foundation/CommandRunner.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "platform/desktop/SystemSettings.h"
#include "platform/desktop/Workspace.h"
#include "platform/system/SystemAreas.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace FinderMenu {

namespace {
constexpr double toolTimeout = 10;
}

QString pluginPath()
{
    return platform::ownBundlePath() + QStringLiteral("/Contents/PlugIns/VeskFinder.appex");
}

Status classify(const QString &output)
{
    const QString text = output.trimmed();
    if (text.startsWith(QLatin1Char('+')))
        return Status::enabled;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('!')))
        return Status::disabled;
    if (text.contains(bundleIdentifier))
        return Status::disabled;
    return Status::missing;
}

QFuture<Status> status()
{
    return CommandRunner::runAsync(tool, {QStringLiteral("-m"), QStringLiteral("-i"), bundleIdentifier}, toolTimeout)
        .then([](const ProcessOutput &output) { return classify(output.out); });
}

QFuture<void> setEnabled(bool enabled)
{
    // The second call waits for its tool: on a worker, also when the first
    // call has already ended by the time the continuation is attached.
    return CommandRunner::runAsync(tool, {QStringLiteral("-a"), pluginPath()}, toolTimeout)
        .then(QtFuture::Launch::Async, [enabled](const ProcessOutput &) {
            CommandRunner::run(tool,
                               {QStringLiteral("-e"), enabled ? QStringLiteral("use") : QStringLiteral("ignore"),
                                QStringLiteral("-i"), bundleIdentifier},
                               toolTimeout);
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
    FinderMenu::status().then(qApp, ifAlive(this, [this](FinderMenu::Status status) { setStatus(status); }));
}

void FinderMenuModel::toggle()
{
    if (m_working)
        return;
    const bool wanted = m_status != FinderMenu::Status::enabled;
    m_working = true;
    emit changed();
    FinderMenu::setEnabled(wanted).then(qApp, ifAlive(this, [this, wanted] {
                                            QTimer::singleShot(m_settleDelay, this, [this, wanted] {
                                                FinderMenu::status().then(
                                                    qApp, ifAlive(this, [this, wanted](FinderMenu::Status status) {
                                                        m_status = status;
                                                        m_working = false;
                                                        emit changed();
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

void FinderMenuModel::setStatus(std::optional<FinderMenu::Status> status)
{
    m_status = status;
    emit changed();
}
