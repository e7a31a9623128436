#pragma once

#include "app/CrashGuard.h"
#include "app/Services.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class UrlRouter;

// Everything around the life of the process rather than inside a page: the
// one-time migrations, reduced effects on small machines, the start at login,
// the crash check, the staged start of every long-lived service, the hourly
// housekeeping, the main window's close and reopen, and the shutdown order.
// Main thread only.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    // Delays on the main thread. The product uses Qt timers; tests record
    // what is asked and fire it themselves.
    class Timers
    {
    public:
        virtual ~Timers() = default;
        // Runs `work` once after `ms` (0: after the events already queued).
        virtual void after(int ms, std::function<void()> work) = 0;
        // The one repeating timer of the delegate; a new call replaces the old one.
        virtual void every(int ms, std::function<void()> work) = 0;
    };

    // `services` come in launch order (ProductServices::launchOrder); they
    // must outlive the delegate.
    explicit AppDelegate(Services services, QObject *parent = nullptr);
    ~AppDelegate() override;

    void setTimers(std::unique_ptr<Timers> timers);
    void setRouter(UrlRouter *router) { m_router = router; }
    // Where the report of an unclean previous run goes (the window state's `crash`).
    void setCrashReportSink(std::function<void(const CrashGuard::Report &)> sink) { m_crashSink = std::move(sink); }
    // The crash check of launch completion (tests replace it).
    void setCrashCheck(std::function<CrashGuard::Report()> check) { m_crashCheck = std::move(check); }

    // Before launch completes: migrations, reduced effects, login launch.
    void willFinishLaunching(const QStringList &arguments, quint64 physicalMemoryBytes);
    static void migrateDefaults();
    static void applyReducedEffects(quint64 physicalMemoryBytes);
    bool launchedAtLogin() const { return m_launchedAtLogin; }

    // Launch completion: silent hide, bundle name, icon, crash check, services.
    void didFinishLaunching();
    // Moves a bundle carrying an earlier name to the canonical one and starts
    // it again; false (and nothing done) in every other case.
    static bool relaunchWithCanonicalName(const QString &bundlePath);
    // The four stages of the service list. Stage 1 runs now; the others
    // follow after 0.9 s and after two turns of the event loop.
    void launchSequence(const CrashGuard::Report &report);
    void scheduleHousekeeping();
    void observeWindowClose();

    // The application keeps running with no window open.
    static bool shouldTerminateAfterLastWindowClosed() { return false; }
    // The user asked for the application again (a second launch).
    void handleReopen(bool hasVisibleWindows);
    // Outside URLs and files, in delivery order; handled on the next turn of the loop.
    void open(const QStringList &urls);

    // Shutdown: every service stopped, the last started first (change guard,
    // temporary exports and folders, lid-awake undo, ...), then the clean-exit mark.
    void willTerminate();

    // The services in launch order, by stage.
    const Services &services() const { return m_services; }

signals:
    void launchSequenceFinished();
    // The user asked for the main window again (the program shows it).
    void mainWindowRequested();
    // The main window closed (the program hands memory back a little later).
    void mainWindowClosed();
    // The hourly housekeeping, outside safe mode (the scheduled clean-up checks).
    void housekeepingDue();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startStage(int stage);
    void housekeepingTick();

    Services m_services;
    std::unique_ptr<Timers> m_timers;
    UrlRouter *m_router = nullptr;
    std::function<void(const CrashGuard::Report &)> m_crashSink;
    std::function<CrashGuard::Report()> m_crashCheck;
    bool m_launchedAtLogin = false;
    bool m_windowCloseObserved = false;
};
