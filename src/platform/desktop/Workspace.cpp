#include "platform/desktop/Workspace.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <atomic>
#include <memory>

namespace platform {

namespace {
std::atomic<const Workspace *> installed{nullptr};
}

bool Workspace::openURL(const QUrl &url) const
{
    // System Settings deep links name panes of another system.
    if (url.scheme().startsWith(QLatin1String("x-apple")))
        return false;
    return QDesktopServices::openUrl(url);
}

namespace {

// The desktop's opener answers with its exit status once it has handed the
// location on; an opener still running after this long (one that keeps the
// viewer in the foreground) counts as having opened it.
constexpr int kOpenerPatienceMs = 8000;

// The host's opener: xdg-open (else GLib's `gio open`) answers 0 when a
// program took the location and another status when nothing here opens it.
class HostWorkspace : public Workspace
{
public:
    void openThenTell(const QUrl &url, std::function<void(bool)> done) const override
    {
        if (url.scheme().startsWith(QLatin1String("x-apple"))
            || (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))) {
            QTimer::singleShot(0, qApp, [done] { done(false); });
            return;
        }
        const QString target = url.isLocalFile() ? url.toLocalFile() : url.toString();
        QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        QStringList arguments{target};
        if (opener.isEmpty()) {
            opener = QStandardPaths::findExecutable(QStringLiteral("gio"));
            arguments.prepend(QStringLiteral("open"));
        }
        if (opener.isEmpty()) {
            QTimer::singleShot(0, qApp, [done] { done(false); });
            return;
        }
        auto *process = new QProcess(qApp);
        auto told = std::make_shared<bool>(false);
        const auto tell = [done, told](bool opened) {
            if (*told)
                return;
            *told = true;
            done(opened);
        };
        QObject::connect(process, &QProcess::finished, process, [process, tell](int code, QProcess::ExitStatus status) {
            tell(status == QProcess::NormalExit && code == 0);
            process->deleteLater();
        });
        QObject::connect(process, &QProcess::errorOccurred, process, [process, tell](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            tell(false);
            process->deleteLater();
        });
        QTimer::singleShot(kOpenerPatienceMs, process, [tell] { tell(true); });
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(opener, arguments);
    }
};

} // namespace

void Workspace::openThenTell(const QUrl &url, std::function<void(bool)> done) const
{
    const bool opened = openURL(url);
    QTimer::singleShot(0, qApp, [done, opened] { done(opened); });
}

const Workspace &Workspace::shared()
{
    static const HostWorkspace host;
    const Workspace *override = installed.load();
    return override ? *override : host;
}

void Workspace::install(const Workspace *workspace)
{
    installed.store(workspace);
}

bool openFullDiskAccessSettings()
{
    return Workspace::shared().openURL(
        QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles")));
}

} // namespace platform
