/*
 * Holds what the main window shares between pages and drives the changes that span several of
 * them. Navigation keeps a selected page plus a child per section, and the visible page is derived
 * from the two. Status figures are sampled on a worker and published back through change signals.
 * Clean-up messages go to the feedback, the toast and the notch together, then a timer chain
 * refreshes the status and clears the feedback. Setters mostly signal only on a real change, so
 * bindings are not woken needlessly.
 */
#include "app/AppState.h"

#include "foundation/Defaults.h"
#include "foundation/FS.h"
#include "foundation/Telemetry.h"
#include "monitor/SystemMonitor.h"
#include "notch/NotchController.h"
#include "platform/Workspace.h"
#include "security/AppWatcher.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

// Delays of the post-clean refresh, each measured from the end of the step
// before: status refreshes at about 0.25 s, 1.0 s and 3.0 s, then the
// feedback clears a second later.
constexpr int cleanupRefreshDelays[] = {250, 750, 2000, 1000};

} // namespace

// The sampler gets a reader that needs no instance and a publisher that writes the members. The
// page models are created with this object as parent, which deletes them with it.
AppState::AppState(QObject *parent)
    : QObject(parent)
    , m_statusSampler(this, &AppState::sampleStatus, [this](const StatusFigures &f) { publishStatus(f); })
{
    // The toolbox section starts without an entry, so it shows its own overview until a child is
    // chosen.
    m_tabs = {{Page::clean, Page::junk}, {Page::apps, Page::uninstaller}, {Page::space, Page::diskMap}};

    UninstallAppControl control;
    control.isRunning = [](const QString &) { return false; };
    control.quit = [](const QString &) { return true; };
    m_uninstaller = new Uninstaller(std::move(control), this);
    m_junk = new JunkModel(this);
    // The junk clean-up shows its outcome as clean-up feedback, not as a toast.
    m_junk->setCleanupReporter([this](const RemoveResult &result) {
        reportCleanup(result);
        // Must follow the report, which raises a toast as well; the feedback itself stays up.
        setToast(std::nullopt);
    });
    m_bigFiles = new BigFilesModel(this);
    m_loginItems = new LoginItemsModel(this);
    m_diskMap = new DiskMapModel(this);
    m_chat = new ChatModel(this);
    m_similar = new SimilarModel(this);
    m_slimmer = new SlimModel(this);
    m_updates = new UpdatesModel(this);
    m_extensions = new ExtensionsModel(this);
    m_plugins = new SystemPluginsModel(this);
    m_packages = new PackagesModel(this);
    m_maintenance = new MaintenanceModel(this);
    m_privacy = new PrivacyModel(this);
    m_security = new SecurityModel(this);
    m_checkup = new CheckupModel(this);

    m_language = Defaults::shared().stringOr(QStringLiteral("language"), QStringLiteral("system"));

    // Single shot, because each step restarts the timer with its own delay.
    m_cleanupRefresh.setSingleShot(true);
    connect(&m_cleanupRefresh, &QTimer::timeout, this, &AppState::runCleanupRefreshStep);

    // The figures arrive a moment after the state exists.
    refreshStatus();
}

AppState::~AppState() = default;

AppState &AppState::shared()
{
    static AppState *instance = new AppState;
    return *instance;
}

AppState *AppState::create(QQmlEngine *, QJSEngine *)
{
    AppState *state = &shared();
    // Without this the QML engine would own the object and delete it on shutdown, while C++ code
    // still holds references to it.
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}

// ---- Navigation ----

void AppState::setPage(Page page)
{
    if (m_page == page)
        return;
    m_page = page;
    emit pageChanged();
    emit visiblePageChanged();
    reportPageView(visiblePage());
}

void AppState::setTabs(const QHash<Page, Page> &tabs)
{
    const QHash<Page, Page> old = m_tabs;
    m_tabs = tabs;
    // Signals go out only when the map differs. The page view below is narrower: it is reported
    // only when the selected section's child changed. With the apps section selected, a new child
    // of the clean section signals but reports nothing.
    if (old != tabs) {
        emit tabsChanged();
        emit visiblePageChanged();
    }
    const auto now = tabs.constFind(m_page);
    if (now == tabs.constEnd())
        return;
    const auto before = old.constFind(m_page);
    if (before == old.constEnd() || before.value() != now.value())
        reportPageView(now.value());
}

void AppState::navigate(Page page)
{
    if (page == Page::system) {
        QHash<Page, Page> tabs = m_tabs;
        // Forgetting the child makes visiblePage() fall back to the section itself, which is the
        // overview.
        tabs.remove(Page::system);
        setTabs(tabs);
        setPage(Page::system);
        return;
    }
    // The child is stored before the section is selected, so listeners to pageChanged already see
    // the right visible page. It also yields one page view: setPage() reports when the section
    // changes, and setTabs() reports when only the child does.
    if (const std::optional<Page> section = page.section()) {
        QHash<Page, Page> tabs = m_tabs;
        tabs.insert(*section, page);
        setTabs(tabs);
        setPage(*section);
        return;
    }
    setPage(page);
}

Page AppState::visiblePage() const
{
    return m_tabs.value(m_page, m_page);
}

Page AppState::visibleAppsPage() const
{
    return m_tabs.value(Page::apps, Page::uninstaller);
}

bool AppState::isMonitorPageVisible() const
{
    const auto entry = m_tabs.constFind(Page::system);
    return m_page == Page::system && entry != m_tabs.constEnd() && entry.value() == Page::monitor;
}

void AppState::setPageID(const QString &id)
{
    if (const std::optional<Page> page = Page::fromRawValue(id))
        setPage(*page);
}

QVariantMap AppState::tabsVariant() const
{
    QVariantMap map;
    for (auto it = m_tabs.constBegin(); it != m_tabs.constEnd(); ++it)
        map.insert(it.key().rawValue(), it.value().rawValue());
    return map;
}

void AppState::navigate(const QString &pageID)
{
    if (const std::optional<Page> page = Page::fromRawValue(pageID))
        navigate(*page);
}

void AppState::setTab(const QString &sectionID, const QString &childID)
{
    // The first ID must name a section. A child ID that matches no page clears the entry, while a
    // known page of another section leaves the tabs as they were.
    const std::optional<Page> section = Page::fromRawValue(sectionID);
    if (!section || !section->isSection())
        return;
    QHash<Page, Page> tabs = m_tabs;
    const std::optional<Page> child = Page::fromRawValue(childID);
    if (!child)
        tabs.remove(*section);
    else if (child->section() == section)
        tabs.insert(*section, *child);
    else
        return;
    setTabs(tabs);
}

void AppState::reportPageView(Page page)
{
    // Reported from a main-thread task, so navigation never waits for it.
    const QString id = page.rawValue();
    // The ID is captured by value, so a later navigation cannot alter this report. The call is
    // dropped if this object is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            // The telemetry drops a page equal to the last one it sent.
            Telemetry::shared().pageView(id);
            emit pageViewReported(id);
        },
        Qt::QueuedConnection);
}

// ---- Sheets and flags ----

void AppState::setCrash(const QVariant &report)
{
    m_crash = report;
    emit crashChanged();
}

void AppState::setShowPermissions(bool value)
{
    if (m_showPermissions == value)
        return;
    m_showPermissions = value;
    emit showPermissionsChanged();
}

void AppState::setPaletteOpen(bool value)
{
    if (m_paletteOpen == value)
        return;
    m_paletteOpen = value;
    emit paletteOpenChanged();
}

void AppState::setShowRelease(bool value)
{
    if (m_showRelease == value)
        return;
    m_showRelease = value;
    emit showReleaseChanged();
}

void AppState::setQuickCleaning(bool value)
{
    if (m_quickCleaning == value)
        return;
    m_quickCleaning = value;
    emit quickCleaningChanged();
}

// ---- Status ----

void AppState::refreshStatus()
{
    m_statusSampler.request();
}

// Static, so the worker cannot touch members that the main thread reads.
AppState::StatusFigures AppState::sampleStatus()
{
    // statvfs, /proc/meminfo and the protected files: none of it on the GUI thread.
    return {DiskStatus::read(), MemoryStatus::read(), FS::probeFullDiskAccess()};
}

// Each figure is compared on its own, so an unchanged one sends no signal. The new values are
// stored before they are passed to the monitor, and statusRefreshed comes last, even when nothing
// changed.
void AppState::publishStatus(const StatusFigures &figures)
{
    if (!(figures.disk == m_disk)) {
        m_disk = figures.disk;
        emit diskChanged();
    }
    if (!(figures.memory == m_memory)) {
        m_memory = figures.memory;
        emit memoryChanged();
    }
    SystemMonitor::shared().noteStorage(m_disk.total, m_disk.free, m_memory.total, m_memory.used);
    if (figures.hasFDA != m_hasFDA) {
        m_hasFDA = figures.hasFDA;
        emit hasFDAChanged();
    }
    FS::setHasFullDiskAccess(figures.hasFDA);
    emit statusRefreshed();
}

// ---- Messages ----

void AppState::setToast(const std::optional<Toast> &toast)
{
    // Copied before the overwrite, since both the change test and the check for a repeated message
    // need the old toast.
    const std::optional<Toast> previous = m_toast;
    m_toast = toast;
    if (Toast::differs(previous, toast))
        emit toastChanged();

    // A new message peeks in the notch while the application is in the
    // background; clean-up feedback peeks for itself.
    if (!toast)
        return;
    if (previous && previous->id == toast->id)
        return;
    if (m_cleanupFeedback && m_cleanupFeedback->id == toast->id)
        return;
    if (!applicationIsActive())
        NotchController::shared().peek(*toast, 3.0);
}

QVariant AppState::toastVariant() const
{
    return m_toast ? QVariant(m_toast->toVariant()) : QVariant();
}

void AppState::dismissToast(const QString &id)
{
    // The ID check keeps a late dismissal timer from removing a newer message.
    if (m_toast && m_toast->id == QUuid::fromString(id))
        setToast(std::nullopt);
}

QVariant AppState::cleanupFeedbackVariant() const
{
    return m_cleanupFeedback ? QVariant(m_cleanupFeedback->toVariant()) : QVariant();
}

void AppState::setCleanupFeedback(const std::optional<Toast> &feedback)
{
    // Compared before the assignment, which would make both sides equal.
    const bool announce = Toast::differs(m_cleanupFeedback, feedback);
    m_cleanupFeedback = feedback;
    if (announce)
        emit cleanupFeedbackChanged();
}

void AppState::presentCleanupFeedback(const Toast &message)
{
    // The order matters. Stopping the old chain first keeps it from running on into this message.
    // The feedback is set before the toast so that setToast() recognises the ID and skips its own
    // peek; otherwise a message shown in the background would peek twice.
    cancelCleanupRefresh();
    refreshStatus();
    setCleanupFeedback(message);
    setToast(message);
    NotchController::shared().peek(message, 4.5);

    // Remembered so that the last step clears this message and not a later one.
    m_cleanupRefreshFor = message.id;
    m_cleanupRefreshStep = 0;
    m_cleanupRefresh.start(cleanupRefreshDelays[0]);
}

bool AppState::cleanupRefreshPending() const
{
    return m_cleanupRefresh.isActive();
}

void AppState::cancelCleanupRefresh()
{
    m_cleanupRefresh.stop();
}

void AppState::runCleanupRefreshStep()
{
    // Four delays give three refreshes, the last delay being the wait before clearing. Steps 0, 1
    // and 2 refresh and start delays 1, 2 and 3; step 3 fails the test, about 4 seconds after the
    // message appeared, and clears the feedback.
    constexpr int refreshes = int(std::size(cleanupRefreshDelays)) - 1;
    if (m_cleanupRefreshStep < refreshes) {
        refreshStatus();
        ++m_cleanupRefreshStep;
        m_cleanupRefresh.start(cleanupRefreshDelays[m_cleanupRefreshStep]);
        return;
    }
    if (m_cleanupFeedback && m_cleanupFeedback->id == m_cleanupRefreshFor)
        setCleanupFeedback(std::nullopt);
}

bool AppState::applicationIsActive() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// ---- Language and window ----

void AppState::setLanguage(const QString &value)
{
    // Stored before the comparison, so choosing the value already in effect still writes it.
    // Picking "system" while it is only the default makes it an explicit setting.
    Defaults::shared().setValue(QStringLiteral("language"), value);
    if (m_language == value)
        return;
    m_language = value;
    emit languageChanged();
}

void AppState::showMainWindow()
{
    // This list includes hidden windows, so a closed but still existing main window is shown again
    // rather than opened anew. The first match by object name wins.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (!window->objectName().contains(QLatin1String("main")))
            continue;
        if (window->flags() & (Qt::Popup | Qt::ToolTip | Qt::SplashScreen))
            continue;
        // A window left on a display that is gone comes back to the middle of
        // the primary screen.
        const QRect inset = window->frameGeometry().adjusted(40, 40, -40, -40);
        // The test uses the frame shrunk by 40 on each side, so a thin visible edge does not count
        // as on screen. On a single display 1920 wide, an 800-wide window at x 1900 shrinks to
        // start at 1940, misses the screen and is centred.
        bool onScreen = false;
        for (QScreen *screen : QGuiApplication::screens()) {
            if (screen->availableGeometry().intersects(inset)) {
                onScreen = true;
                break;
            }
        }
        if (!onScreen) {
            if (QScreen *screen = QGuiApplication::primaryScreen()) {
                QRect frame = window->frameGeometry();
                frame.moveCenter(screen->availableGeometry().center());
                // Frame geometry is used for both reading and placing, so the title bar and
                // borders are included in the centring.
                window->setFramePosition(frame.topLeft());
            }
        }
        window->show();
        window->raise();
        window->requestActivate();
        return;
    }
    // Reached only when no existing window qualified. Calling an empty std::function would throw,
    // hence the test.
    if (m_openMainWindow)
        m_openMainWindow();
}

void AppState::openFullDiskAccessSettings()
{
    platform::Workspace::shared().openURL(
        QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles")));
}

// ---- Dropped applications ----

void AppState::openDroppedApps(const QStringList &paths)
{
    for (const QString &path : paths) {
        // The extension test is exact: "APP" is not an application.
        const QString clean = path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
        // One trailing slash is removed first, because QFileInfo finds no file name, and so no
        // suffix, in "/Applications/Foo.app/". Without the slash the suffix is "app".
        if (QFileInfo(clean).suffix() != QLatin1String("app"))
            continue;
        navigate(Page::uninstaller);
        m_uninstaller->openInUninstaller(clean, Uninstaller::Mode::uninstall);
        // Stops at the first match, so further applications in the same drop are ignored.
        return;
    }
}

void AppState::openDroppedApps(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        // Other URLs have no local path and are left out; if none remains, the path version does
        // nothing.
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    openDroppedApps(paths);
}

void AppState::showRemovedAppLeftovers(const QString &path)
{
    // A path the watcher no longer lists, such as one from an old notice, ends here without
    // changing the page.
    const auto found = AppWatcher::shared().removed.constFind(path);
    if (found == AppWatcher::shared().removed.constEnd())
        return;
    navigate(Page::uninstaller);
    const AppInfo app = AppWatcher::removedAppInfo(found.value(), path);
    // A removal in progress is not replaced by a new review; the user still lands on the
    // uninstaller page, where it is running.
    if (m_uninstaller->phase() == Uninstaller::Phase::removing)
        return;
    m_uninstaller->beginReview(app, true, Uninstaller::Mode::uninstall);
}
