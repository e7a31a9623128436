/*
 * Carries the process from its launch arguments to its exit mark in short main-thread steps.
 * willFinishLaunching() has to come first, because didFinishLaunching() reads the login flag it
 * sets. That step queues launchSequence(), which reports a crash and then starts the stages, each
 * one scheduling the next. All delays go through m_timers, so whichever Timers is installed
 * decides when the later steps run. The router and the crash sink are optional and are looked up
 * only when needed.
 */
#include "app/AppDelegate.h"

#include "app/AppSettings.h"
#include "app/UrlRouter.h"
#include "design/DesignSettings.h"
#include "design/MotionPolicy.h"
#include "foundation/CoalescedWriter.h"
#include "foundation/CoreSettings.h"
#include "foundation/Defaults.h"
#include "monitor/MenuBarSettings.h"
#include "notch/NotchSettings.h"
#include "platform/apps/LoginItem.h"
#include "platform/files/FileOps.h"
#include "security/SecuritySettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcLaunch, "vesk.launch", QtWarningMsg)

namespace {

constexpr quint64 kSmallMemory = 8ull * 1024 * 1024 * 1024; // 8 GiB; exactly 8 GiB qualifies
constexpr int kStage2DelayMs = 900;
constexpr int kSilentHideMs = 50;
constexpr int kHousekeepingMs = 3600 * 1000;
constexpr int kFirstHousekeepingMs = 20 * 1000;

// The context object owns the repeating timer and guards the callbacks: once it is destroyed, work
// still pending is dropped and not run on a dead delegate.
class QtTimers : public AppDelegate::Timers
{
public:
    explicit QtTimers(QObject *context)
        : m_context(context)
    {
    }
    void after(int ms, std::function<void()> work) override { QTimer::singleShot(ms, m_context, std::move(work)); }
    void every(int ms, std::function<void()> work) override
    {
        delete m_repeating; // invalidates the previous timer
        m_repeating = new QTimer(m_context);
        m_repeating->setInterval(ms);
        QObject::connect(m_repeating, &QTimer::timeout, m_context, std::move(work));
        m_repeating->start();
    }

private:
    QObject *m_context;
    QTimer *m_repeating = nullptr;
};

bool safeMode()
{
    return CoreSettings::safeMode.get();
}

// Looks for a lower-case part of the object name: "mainWindow" matches, "MainWindow" does not. A
// window whose name lacks it is not hidden at login, and its closing and visibility go unnoticed
// here.
bool isMainWindow(const QObject *object)
{
    return object && object->objectName().contains(QStringLiteral("main"));
}

} // namespace

AppDelegate::AppDelegate(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_timers(std::make_unique<QtTimers>(this))
    , m_crashCheck(&CrashGuard::check)
{
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::setTimers(std::unique_ptr<Timers> timers)
{
    // Must not be null, since later calls use it unchecked. Set it before launch, or delays
    // already asked for stay with the earlier timers.
    m_timers = std::move(timers);
}

// ---- Before launch completes ------------------------------------------------

void AppDelegate::willFinishLaunching(const QStringList &arguments, quint64 physicalMemoryBytes)
{
    // Must run before the reduced effects are applied: that step can store a value, and a fresh
    // installation would then look like an existing one.
    migrateDefaults();
    applyReducedEffects(physicalMemoryBytes);
    // The autostart entry starts the program with this argument; nothing else does.
    m_launchedAtLogin = arguments.mid(1).contains(platform::LoginItem::loginLaunchArgument());
}

void AppDelegate::migrateDefaults()
{
    Defaults &defaults = Defaults::shared();
    // The marker makes this a one-time step; a missing or false marker lets it run.
    if (defaults.boolValue(QStringLiteral("moreToolsDefaultsOff")) == true)
        return;
    // Any stored value at all means an existing installation.
    if (!defaults.keys().isEmpty()) {
        for (const QString &key : {QStringLiteral("clipboardEnabled"), QStringLiteral("windowSnapEnabled")}) {
            // Only a missing key is filled in, so a stored false survives.
            if (!defaults.contains(key))
                defaults.setValue(key, true);
        }
    }
    // Written for a fresh installation too. Without it the next launch would find stored values
    // and switch both tools on.
    defaults.setValue(QStringLiteral("moreToolsDefaultsOff"), true);
}

void AppDelegate::applyReducedEffects(quint64 physicalMemoryBytes)
{
    Defaults &defaults = Defaults::shared();
    // A stored choice wins, even if it is false.
    if (physicalMemoryBytes <= kSmallMemory && !defaults.contains(DesignSettings::reducedEffects.key()))
        DesignSettings::reducedEffects.set(true);
}

// ---- Launch completion ------------------------------------------------------

void AppDelegate::didFinishLaunching()
{
    Defaults &defaults = Defaults::shared();
    if (m_launchedAtLogin && AppSettings::silentLoginLaunch.get()) {
        m_timers->after(kSilentHideMs, [this] {
            for (QWindow *window : QGuiApplication::topLevelWindows()) {
                if (isMainWindow(window))
                    window->hide();
            }
            MotionPolicy::shared()->setRevealArmed(true);
        });
    }

    // Comes before the crash check and the services: when the rename succeeds the process exits
    // inside this call, with no stage started and nothing below it run.
    relaunchWithCanonicalName(QCoreApplication::applicationFilePath());

    // There is no Dock icon to reset here; the stored style goes all the same.
    defaults.remove(QStringLiteral("appIconStyle"));

    // Checked now but reported on the next turn, so the lambda keeps its own copy. An empty check
    // function gives a default report.
    const CrashGuard::Report report = m_crashCheck ? m_crashCheck() : CrashGuard::Report{};
    m_timers->after(0, [this, report] { launchSequence(report); });
}

bool AppDelegate::relaunchWithCanonicalName(const QString &bundlePath)
{
    const QFileInfo bundle(bundlePath);
    static const QStringList earlierNames{QStringLiteral("Vesk.app"), QStringLiteral("Vantrel.app"),
                                          QStringLiteral("BRONTAVE.app"), QStringLiteral("Quillor.app")};
    if (!earlierNames.contains(bundle.fileName()))
        return false;
    // macOS runs a translocated application from a temporary read-only place, so a rename there
    // would not reach the user's own copy.
    if (bundle.absoluteFilePath().contains(QStringLiteral("/AppTranslocation/")))
        return false;
    const QString folder = bundle.absolutePath();
    const QString target = folder + QStringLiteral("/Pemmo.app");
    if (QFileInfo::exists(target) || !QFileInfo(folder).isWritable())
        return false;
    // Never over something that appeared at the new name since the look above.
    if (!platform::renameNoReplace(bundle.absoluteFilePath(), target).ok())
        return false;
    // kill -0 sends no signal and only tests whether the process exists, so the shell polls every
    // 0.2 s until this one is gone and then opens the new bundle. The path travels as $0 in
    // quotes, which keeps spaces or shell characters in it from being interpreted.
    const QString script = QStringLiteral("while kill -0 ") + QString::number(qint64(::getpid()))
                           + QStringLiteral(" 2>/dev/null; do sleep 0.2; done; /usr/bin/open \"$0\"");
    QProcess::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, target});
    // exit() skips the event loop's end: write what is due first.
    CoalescedWriter::flushAll();
    ::exit(0);
}

void AppDelegate::launchSequence(const CrashGuard::Report &report)
{
    if (report.crashedLastTime && m_crashSink)
        m_crashSink(report);
    startStage(1);
}

void AppDelegate::startStage(int stage)
{
    qCInfo(lcLaunch) << "stage" << stage;
    // Set up ahead of the last services, so both are in place by the time launchSequenceFinished()
    // goes out.
    if (stage == 4) {
        scheduleHousekeeping();
        observeWindowClose();
    }
    m_services.startStage(stage);
    switch (stage) {
    case 1:
        m_timers->after(kStage2DelayMs, [this] { startStage(2); });
        break;
    case 2:
    case 3:
        m_timers->after(0, [this, stage] { startStage(stage + 1); });
        break;
    // Stage 4 ends here and schedules nothing further, so the signal is sent once for each
    // sequence.
    default:
        Defaults::shared().remove(QStringLiteral("inboxDismissed"));
        emit launchSequenceFinished();
        break;
    }
}

void AppDelegate::scheduleHousekeeping()
{
    // The repeating timer first fires after a full hour, so a single early tick is added: ticks
    // come at 20 s, 3600 s, 7200 s and so on.
    m_timers->every(kHousekeepingMs, [this] { housekeepingTick(); });
    m_timers->after(kFirstHousekeepingMs, [this] { housekeepingTick(); });
}

void AppDelegate::housekeepingTick()
{
    // The timer keeps firing in safe mode; the clean-up check stays off.
    if (!safeMode())
        emit housekeepingDue();
}

void AppDelegate::observeWindowClose()
{
    if (m_windowCloseObserved)
        return;
    m_windowCloseObserved = true;
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application sees the events of every object, so the cheap type test comes
    // first. The close is only observed, before the window has handled it; the signal therefore
    // waits for the next turn, and the event is passed on.
    if (event->type() == QEvent::Close && watched->isWindowType() && isMainWindow(watched))
        m_timers->after(0, [this] { emit mainWindowClosed(); });
    return QObject::eventFilter(watched, event);
}

// ---- While running ----------------------------------------------------------

void AppDelegate::handleReopen(bool hasVisibleWindows)
{
    m_timers->after(0, [this, hasVisibleWindows] {
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (isMainWindow(window) && window->isVisible() && window->windowState() != Qt::WindowMinimized) {
                // Nothing is requested only when the caller reports visible windows and a main
                // window is really showing. If the caller reports none, the request goes out even
                // though one was found.
                if (hasVisibleWindows)
                    return;
                break;
            }
        }
        emit mainWindowRequested();
    });
}

void AppDelegate::open(const QStringList &urls)
{
    m_timers->after(0, [this, urls] {
        // The router is looked up when the work runs, so one set later in the same turn still gets
        // these URLs.
        if (m_router)
            m_router->dispatch(urls);
    });
}

// ---- Termination ------------------------------------------------------------

void AppDelegate::willTerminate()
{
    // The mark comes last: if a service brings the process down while stopping, the run is not
    // recorded as clean.
    m_services.stopAll();
    CrashGuard::markCleanExit();
    qCInfo(lcLaunch) << "ended cleanly";
}

#include "moc_AppDelegate.cpp"
