#include "app/AdminPrompt.h"
#include "app/AppBusy.h"
#include "app/AppDelegate.h"
#include "app/AppEngine.h"
#include "app/MainWindowHandlers.h"
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/ProductCommands.h"
#include "app/ProductServices.h"
#include "app/ProductWiring.h"
#include "app/QtTexts.h"
#include "app/QuitGate.h"
#include "app/SafeModeServices.h"
#include "app/ShellWiring.h"
#include "app/SingleInstance.h"
#include "app/UrlRouter.h"
#include "app/WindowState.h"
#include "cleaning/AutoCleanService.h"
#include "cleaning/OwnerTables.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/CoalescedWriter.h"
#include "foundation/CommandRegistry.h"
#include "foundation/DeletionEngine.h"
#include "foundation/InstalledServices.h"
#include "foundation/Lang.h"
#include "foundation/StoreMigration.h"
#include "foundation/Toast.h"
#include "mascot/PemmoGaze.h"
#include "monitor/SystemMonitor.h"
#include "monitor/SystemStatus.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/sensors/MemoryStats.h"
#include "platform/system/RuntimeFolder.h"
#include "product/Updater.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// How long launching waits for the window's first frame.
constexpr int kFirstFrameWaitMs = 1000;

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    // The instance socket lives in the runtime folder; a session without one
    // gets the user's private folder before Qt looks for it.
    platform::ensureRuntimeFolder();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Vesk"));
    QGuiApplication::setOrganizationName(QStringLiteral("Vesk"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vesk"));
    QGuiApplication::setQuitOnLastWindowClosed(AppDelegate::shouldTerminateAfterLastWindowClosed());
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // The file dialogs' buttons and Qt's other texts follow the language setting.
    QtTexts qtTexts;
    if (platform::prefersSoftwareRenderer())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    // One copy per user and home: a later launch hands its requests to the
    // running one, and says so on the terminal it was started from.
    const QStringList outside = ProductWiring::outsideItems(QGuiApplication::arguments(), QDir::currentPath());
    SingleInstance instance;
    const SingleInstance::Launch launch = instance.claim(outside);
    if (launch == SingleInstance::Launch::handedOver || launch == SingleInstance::Launch::unanswered) {
        const QString home = QDir::toNativeSeparators(QDir::homePath());
        const QString line =
            launch == SingleInstance::Launch::handedOver
                ? Lang::pick(QStringLiteral("Vesk 已在为主文件夹 %1 运行，本次启动已交给那个窗口。").arg(home),
                             QStringLiteral("Vesk is already running for the home folder %1; "
                                            "this launch was handed to that window.")
                                 .arg(home))
                : Lang::pick(
                    QStringLiteral("Vesk 已在为主文件夹 %1 运行，但它没有回应；本次启动不再另开一份。").arg(home),
                    QStringLiteral("Vesk is already running for the home folder %1 but did not answer; "
                                   "this launch does not start a second copy.")
                        .arg(home));
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        return 0;
    }

    // Which applications own which folders, for the scans and the deletion engine.
    OwnerTables::install();

    // Lists that earlier versions kept in the preferences file move into
    // their own data files, once, before anything reads them.
    StoreMigration::run();

    // Every clean record written from now on is tasted by the mascot and
    // goes to the stored history.
    ShellWiring::connectCleanRecords(CleanRecords::shared());
    // Leftovers of removed applications are judged against this home's
    // installed applications before any scan runs.
    ShellWiring::connectInstalledApps();
    ShellWiring::connectUpdater(Updater::shared());

    ProductServices services;
    // What the shortcuts, outside requests and the quick search can run.
    registerProductCommands(CommandRegistry::shared(), services);
    AppDelegate delegate(services.launchOrder());
    // The settings page switches the program's own services.
    const SafeModeServices safeModeServices = services.safeModeServices();
    SafeModeServices::install(&safeModeServices);
    InstalledServices::install(services.installed());
    MainWindowHandlers::connectTo(delegate);
    services.autoClean().setWiring(
        [](AutoClean &autoClean) { ShellWiring::connectAutoClean(autoClean, SystemStatus::shared()); });
    QObject::connect(&delegate, &AppDelegate::housekeepingDue, &delegate,
                     [&autoClean = services.autoClean()] { autoClean.tick(); });
    delegate.setCrashReportSink([](const CrashGuard::Report &report) {
        WindowState::shared().setCrash(QVariantMap{
            {QStringLiteral("crashedLastTime"), report.crashedLastTime},
            {QStringLiteral("consecutiveCrashes"), report.consecutiveCrashes},
            {QStringLiteral("systemReport"), report.systemReport ? QVariant(*report.systemReport) : QVariant()},
            {QStringLiteral("enteredSafeMode"), report.enteredSafeMode}});
    });
    delegate.willFinishLaunching(QGuiApplication::arguments(),
                                 quint64(platform::MemoryStats::shared().physicalMemory()));

    ShellWiring::connectShared();
    // Every administrator step asks the user in the main window first.
    AdminPrompt::shared().install();
    UrlRouter router(CommandRegistry::shared());
    delegate.setRouter(&router);

    QQmlApplicationEngine engine;
    if (!AppEngine::loadRoot(engine))
        return 1;

    // Launching completes once the window's first frame is on screen (or
    // after a second without one): the services the launch sequence starts,
    // the notch's own scene among them, then never hold that frame back.
    auto launched = std::make_shared<bool>(false);
    const auto finishLaunching = [&delegate, &outside, launched] {
        if (*launched)
            return;
        *launched = true;
        delegate.didFinishLaunching();
        if (!outside.isEmpty())
            delegate.open(outside);
    };
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst())) {
        ShellWiring::connectMonitorWindow(SystemMonitor::shared(), Navigation::shared(), *window);
        // The mascots' eyes follow the pointer over the window.
        PemmoGaze::shared().followWindow(window);
        // One line when the first frame is on screen, so start-up can be
        // measured without tracing (bench/startup.sh waits for it).
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app,
            [sinceStart, finishLaunching, &delegate] {
                qInfo("Vesk: first frame shown %lld ms after start", qint64(sinceStart.elapsed()));
                // After this turn of the event loop, so the frame is out first.
                QTimer::singleShot(0, &delegate, finishLaunching);
            },
            Qt::SingleShotConnection);
        QTimer::singleShot(kFirstFrameWaitMs, &delegate, finishLaunching);
    } else {
        finishLaunching();
    }
    QObject::connect(&instance, &SingleInstance::argumentsReceived, &delegate, [&delegate](const QStringList &items) {
        if (items.isEmpty())
            delegate.handleReopen(false);
        else
            delegate.open(items);
    });
    // A quit while files are being moved or deleted waits for that work, so
    // the clean record of what was moved is written and undo stays possible.
    QuitGate quitGate({.changingFiles = &AppBusy::changingFiles,
                       .quit = [] { QCoreApplication::quit(); },
                       .announce =
                           [] {
                               Toast toast;
                               toast.compose([]() -> std::pair<QString, QString> {
                                   return {
                                       Lang::pick("先把手头的清理做完", "Finishing the clean-up first"),
                                       Lang::pick("文件处理完，Pemmo就退出", "Pemmo quits once the files are handled")};
                               });
                               toast.symbol = QStringLiteral("hourglass");
                               Messages::shared().setToast(toast);
                           },
                       .stopChangingFiles = [] { DeletionEngine::stopAll(); }});
    app.installEventFilter(&quitGate);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::willTerminate);
    const int status = QGuiApplication::exec();
    // The preferences and the data files hold every change before the end.
    CoalescedWriter::flushAll();
    return status;
}
