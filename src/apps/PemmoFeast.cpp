#include "apps/PemmoFeast.h"

#include "foundation/AppQuit.h"
#include "foundation/RunningApps.h"
#include "platform/RunningApplications.h"

#include <memory>

namespace PemmoFeast {

namespace {

constexpr int feastChecks = 20;
constexpr int intervalMs = 150;

// A copy asked through the running applications' list, which tests replace.
class ListedCopy : public AppQuit::Instance
{
public:
    explicit ListedCopy(platform::RunningApplication copy) : m_copy(std::move(copy)) {}
    bool alive() const override { return !platform::RunningApplications::shared().hasTerminated(m_copy); }

private:
    platform::RunningApplication m_copy;
};

// Copies gone meanwhile stay and read as ended at the first check.
std::unique_ptr<AppQuit::Instance> askListedCopy(const platform::RunningApplication &copy)
{
    platform::RunningApplications::shared().terminate(copy);
    return std::make_unique<ListedCopy>(copy);
}

} // namespace

bool isAppRunning(const QString &appPath)
{
    return !RunningApps::instancesOf(appPath).isEmpty();
}

QFuture<bool> quitCopies(FindCopies find, int checks, QObject *context)
{
    return AppQuit::quit(std::move(find), AppQuit::Pace{checks, intervalMs}, context, askListedCopy);
}

QFuture<bool> quitRunningApps(const QString &appPath, QObject *context)
{
    return quitCopies([appPath] { return RunningApps::instancesOf(appPath); }, feastChecks, context);
}

UninstallAppControl uninstallControl(QObject *context)
{
    UninstallAppControl control;
    control.isRunning = isAppRunning;
    control.quit = [context](const QString &appPath) { return quitRunningApps(appPath, context); };
    return control;
}

} // namespace PemmoFeast
