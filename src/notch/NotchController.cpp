/*
 * Decides when the notch panel opens, folds and shows its shelf, and writes the result into
 * NotchState for the view. A hover starts a wait, and the pointer must still be in place when it
 * ends for expand() to run. While the panel is open, a tick and the pointer source's events look
 * for a reason to collapse. File drags are noticed before they arrive and open the shelf page, and
 * drops are sorted by acceptShelfDrop(). The windows must be open first: without them expand() and
 * peek() do nothing.
 */
#include "notch/NotchController.h"

#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "foundation/Lang.h"
#include "notch/NotchMedia.h"
#include "notch/NotchPanelScene.h"
#include "notch/NotchSettings.h"
#include "platform/windows/NotchWindows.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <cmath>
#include <cstdio>

Q_LOGGING_CATEGORY(lcNotch, "vesk.notch", QtWarningMsg)

namespace {

constexpr int kTickMs = 250;
constexpr int kDragWakeMs = 80;
constexpr qint64 kHoldOpenMs = 1800;
constexpr int kReactivateMs = 300;

QDateTime distantPast()
{
    // A valid time before any real clock reading, so the hold compared with it has already run out
    // until the first drop sets one.
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

// One line on standard error when "VESK_SHELF_DIAGNOSTICS" is "1".
void shelfLog(const QString &message)
{
    if (qgetenv("VESK_SHELF_DIAGNOSTICS") != "1")
        return;
    const QByteArray line = (QStringLiteral("[FileShelf] ") + message + QLatin1Char('\n')).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

// The URL with dot and dot-dot segments resolved; links are kept.
QUrl standardized(const QUrl &url)
{
    return QUrl::fromLocalFile(QDir::cleanPath(url.toLocalFile()));
}

} // namespace

NotchController &NotchController::shared()
{
    static NotchController *instance =
        new NotchController(makeNotchWindowLayer(), makePointerSource(), FileShelf::shared());
    return *instance;
}

NotchController::NotchController(NotchWindowLayer *windows, PointerSource *pointer, FileShelf &shelf, QObject *parent)
    : QObject(parent)
    , m_state(new NotchState(this))
    , m_shelf(shelf)
    , m_windows(windows)
    , m_pointer(pointer)
    , m_holdOpenUntil(distantPast())
{
    // The controller becomes the parent of both objects passed in, so they are deleted with it.
    m_windows->setParent(this);
    m_pointer->setParent(this);
    m_tick.setInterval(kTickMs);
    connect(&m_tick, &QTimer::timeout, this, &NotchController::evaluateCollapse);
    m_dragWake.setInterval(kDragWakeMs);
    connect(&m_dragWake, &QTimer::timeout, this, &NotchController::dragWakeTick);

    connect(&m_hoverTask, &ClockTimer::timeout, this, &NotchController::hoverWaitEnded);
    connect(&m_collapseWork, &ClockTimer::timeout, this, [this] {
        if (!m_state->pinned())
            collapse();
    });
    connect(&m_peekTimer, &ClockTimer::timeout, this, [this] {
        // The message may have been replaced by other means since the peek, so only the one this
        // wait belongs to is cleared.
        if (m_state->message() && m_state->message()->id == m_peekId)
            m_state->setMessage(std::nullopt);
    });
    connect(&m_reactivateTimer, &ClockTimer::timeout, this, &NotchController::reactivate);

    connect(m_windows, &NotchWindowLayer::hoverEntered, this, &NotchController::beginHover);
    connect(m_windows, &NotchWindowLayer::hoverMoved, this, &NotchController::hoverMoved);
    connect(m_windows, &NotchWindowLayer::hoverLeft, this, &NotchController::endHover);
    connect(m_windows, &NotchWindowLayer::hotZoneClicked, this, [this] { expand(false); });
    // Opened on the next turn of the event loop: the window's answer to the
    // drag source goes out first, so a drop right after is not lost while
    // the panel opens.
    connect(
        m_windows, &NotchWindowLayer::fileDragEntered, this,
        [this] {
            shelfLog(QStringLiteral("drag accepted"));
            autoOpenShelf();
        },
        Qt::QueuedConnection);
    connect(m_windows, &NotchWindowLayer::filesDropped, this, &NotchController::addToShelf);
    connect(m_windows, &NotchWindowLayer::screensChanged, this, &NotchController::reactivate);
    connect(m_windows, &NotchWindowLayer::systemResumed, this, [this] {
        if (hasPanel())
            m_reactivateTimer.start(kReactivateMs);
    });

    connect(m_pointer, &PointerSource::pressed, this, &NotchController::outsideClick);
    connect(m_pointer, &PointerSource::escapePressed, this, &NotchController::escapePressed);
    connect(m_pointer, &PointerSource::released, this, &NotchController::released);
    connect(m_pointer, &PointerSource::leftDown, this, &NotchController::leftDown);
    connect(m_pointer, &PointerSource::leftDragged, this, &NotchController::leftDragged);

    // These are the four inputs viewInputsChanged() reads. An input added there needs its signal
    // here, or the view is not made when it changes.
    for (auto signal : {&NotchState::hasNotchChanged, &NotchState::expandedChanged, &NotchState::hoveringChanged,
                        &NotchState::messageChanged})
        connect(m_state, signal, this, &NotchController::viewInputsChanged);
}

NotchController::~NotchController() = default;

bool NotchController::hasPanel() const
{
    return m_windows->isOpen();
}

QQuickItem *NotchController::panelView() const
{
    return m_scene ? m_scene->view() : nullptr;
}

int NotchController::hoverDelayMs()
{
    const int delay = NotchSettings::notchHoverDelay.get();
    // Only the three listed delays are accepted: a stored 200 gives 300.
    return delay == 150 || delay == 300 || delay == 500 ? delay : 300;
}

void NotchController::start()
{
    if (!NotchSettings::notchEnabled.get() || hasPanel() || CoreSettings::safeMode.get())
        return;
    m_windows->open(m_state);
    // The panel takes input only between expand() and collapse(), so it starts without.
    m_windows->setPanelTakesInput(false);
    layoutPanels();
    // Called directly because the signals may stay quiet: stop() leaves hasNotch as it was, so
    // after a restart the layout can set the same value again.
    viewInputsChanged();
    m_windows->raise();
    m_pointer->setDragWatching(true);
    NotchMedia::shared().start();
}

void NotchController::makeView()
{
    // The scene is built on first need and at most once until stop() drops it, so callers may ask
    // as often as they like.
    if (m_scene || !hasPanel())
        return;
    QQuickWindow *scene = m_windows->panelScene();
    if (!scene)
        return;
    m_scene = std::make_unique<NotchPanelScene>(*scene, *this);
    if (m_scene->view())
        emit panelViewCreated();
}

void NotchController::viewInputsChanged()
{
    if (m_state->hasNotch() || m_state->expanded() || m_state->hovering() || m_state->message())
        makeView();
}

void NotchController::stop()
{
    // The waits end first, so none of them can expand or lay out a panel that is being taken down.
    m_hoverTask.stop();
    m_collapseWork.stop();
    m_reactivateTimer.stop();
    m_state->setExpanded(false);
    m_state->setContentVisible(false);
    m_state->setPinned(false);
    NotchMedia::shared().stop();
    setWatching(false);
    m_dragWake.stop();
    m_pointer->setDragWatching(false);
    // The scene refers to the window's own QQuickWindow, so it goes before the windows close. It
    // also goes after the state changes above, since their signals lead to makeView(), which would
    // build a new scene if this one were already gone.
    m_scene.reset();
    m_windows->close();
}

void NotchController::layoutPanels()
{
    if (!hasPanel())
        return;
    const std::optional<ScreenInfo> screen = notchScreen(m_windows->screens());
    if (!screen)
        return;
    const NotchGeometry g = geometry(*screen);
    m_state->setNotchSize(QSizeF(g.width, g.height));
    m_state->setHasNotch(g.hasNotch);
    m_windows->placePanel(panelFrame(*screen, g));
    m_windows->placeHotZone(g.hotRect);
}

std::optional<InteractionRects> NotchController::interactionRects() const
{
    if (!hasPanel())
        return std::nullopt;
    return ::interactionRects(m_windows->panelFrame(), m_state->notchSize(), m_state->panelSize());
}

void NotchController::setWatching(bool on)
{
    // Without this test a repeated call would restart the tick and put off its next look at the
    // pointer.
    if (on == m_watching)
        return;
    m_watching = on;
    m_pointer->setWatching(on);
    if (on)
        m_tick.start();
    else
        m_tick.stop();
}

void NotchController::expand(bool preview)
{
    // Without windows there is nothing to open, and nothing could close it again.
    if (!hasPanel())
        return;
    // The mode and the pending collapse are dealt with before the early return, so a call on an
    // open panel can still turn the preview into the full panel and keep it from closing.
    m_state->setPreview(preview);
    m_collapseWork.stop();
    if (m_state->expanded() && m_state->contentVisible())
        return;
    m_windows->setPanelTakesInput(true);
    setWatching(true);
    NotchMedia::shared().setVisible(true);
    NotchMedia::shared().updatePolling();
    emit opened();
    qCInfo(lcNotch) << "panel opened" << (preview ? "compact" : "full");
    m_state->setExpanded(true);
    m_state->setHovering(false);
    m_state->setContentVisible(true);
}

void NotchController::collapse()
{
    m_hoverTask.stop();
    m_collapseWork.stop();
    // Unpinning here means the next opening starts unpinned, whichever way the panel was closed.
    m_state->setPinned(false);
    if (hasPanel())
        m_windows->setPanelTakesInput(false);
    NotchMedia::shared().setVisible(false);
    NotchMedia::shared().updatePolling();
    setWatching(false);
    if (m_state->expanded())
        qCInfo(lcNotch) << "panel closed";
    m_state->setContentVisible(false);
    m_state->setExpanded(false);
    m_state->setHovering(false);
}

void NotchController::showOnShelfPage()
{
    // The page is chosen before expanding, so the panel does not open on another page first.
    m_state->setPage(NotchPage::shelf);
    m_state->setPreview(false);
    expand(false);
}

void NotchController::showShelf()
{
    start();
    // start() may refuse because of the settings or safe mode, so its success is read from the
    // windows.
    if (hasPanel())
        showOnShelfPage();
}

void NotchController::peek(const Toast &toast, double seconds)
{
    if (!hasPanel())
        return;
    m_windows->raise();
    m_state->setMessage(toast);
    // The older peek's wait could only clear its own message, which is gone
    // now: one wait for the newest is enough.
    m_peekId = toast.id;
    m_peekTimer.start(int(std::lround(seconds * 1000)));
}

void NotchController::togglePin()
{
    m_state->setPinned(!m_state->pinned());
    // A fresh pin cancels a collapse already on its way. Unpinning looks at the pointer at once,
    // yet a pointer outside still gets the usual wait.
    if (m_state->pinned())
        m_collapseWork.stop();
    else
        evaluateCollapse();
}

void NotchController::beginHover()
{
    if (m_state->expanded())
        return;
    qCInfo(lcNotch) << "hover began";
    m_state->setHovering(true);
    m_hoverTask.start(hoverDelayMs());
}

void NotchController::hoverMoved()
{
    // A pointer resting in the zone after a wait has ended or the panel has folded sends no new
    // enter, so a move begins the hover again. Moves during a wait do not restart it, and the
    // delay counts from the first.
    if (!m_state->expanded() && !m_hoverTask.isActive())
        beginHover();
}

void NotchController::hoverWaitEnded()
{
    std::optional<QRectF> target;
    if (m_state->hasNotch()) {
        if (const std::optional<InteractionRects> rects = interactionRects())
            target = rects->hot;
    } else if (hasPanel()) {
        // Without a notch the zone is widened by 4 at the sides and 3 above and below: a 100 by 20
        // zone is tested as 108 by 26.
        target = m_windows->hotZoneFrame().adjusted(-4, -3, 4, 3);
    }
    const QPointF at = m_pointer->position();
    if (target && target->contains(at))
        expand(NotchSettings::notchHoverPreview.get());
    else
        qCInfo(lcNotch) << "hover ended away from the hot zone, at" << at;
}

void NotchController::endHover()
{
    qCInfo(lcNotch) << "hover left";
    // Leaving before the wait is over cancels the opening.
    if (!m_state->expanded())
        m_hoverTask.stop();
    m_state->setHovering(false);
}

void NotchController::evaluateCollapse()
{
    if (m_state->pinned())
        return;
    const std::optional<InteractionRects> rects = interactionRects();
    if (!rects)
        return;
    const QPointF at = m_pointer->position();
    const bool buttonDown = m_pointer->leftButtonDown();
    if (m_state->expanded()) {
        if (rects->content.contains(at)) {
            m_collapseWork.stop();
            return;
        }
        // A running wait is left alone: restarting it at each 250 ms tick would keep the 650 ms
        // from ever passing. An open message or the hold after a drop also delays its start.
        if (m_collapseWork.isActive() || m_state->message() || Clock::shared().now() < m_holdOpenUntil)
            return;
        // A held button may be a drag on its way back, so it gets longer. The wait starts at the
        // first tick that finds the pointer outside, which puts an ordinary close roughly 650 to
        // 900 ms after leaving.
        m_collapseWork.start(buttonDown ? 900 : 650);
        return;
    }
    if (buttonDown && rects->hot.contains(at))
        autoOpenShelf();
}

void NotchController::outsideClick()
{
    // A press outside closes the panel at once, with no wait, but not a pinned one.
    if (!m_watching || m_state->pinned())
        return;
    const std::optional<InteractionRects> rects = interactionRects();
    if (rects && !rects->content.contains(m_pointer->position()))
        collapse();
}

void NotchController::escapePressed()
{
    // The panel never takes focus here, so Escape is seen anywhere on the
    // desktop while the panel is open; it closes a pinned panel too.
    if (m_watching && m_state->expanded())
        collapse();
}

void NotchController::released()
{
    m_dragWake.stop();
    if (m_watching)
        evaluateCollapse();
}

void NotchController::reactivate()
{
    if (!hasPanel())
        return;
    // The panel is placed again before the pointer is tested, so the rectangles below belong to
    // the new layout.
    layoutPanels();
    m_windows->raise();
    if (!m_state->expanded() || m_state->pinned() || m_state->message())
        return;
    const std::optional<InteractionRects> rects = interactionRects();
    if (rects && !rects->content.contains(m_pointer->position()))
        collapse();
}

void NotchController::leftDown()
{
    // Remembered at the press so that dragWakeTick() can tell a drag begun since then from
    // contents left by an earlier one.
    m_dragPasteboardVersion = m_pointer->dragChangeCount();
}

void NotchController::leftDragged()
{
    // Drag events come faster than the 80 ms interval, and starting a running QTimer resets it, so
    // without the first test steady movement could keep it from firing.
    if (!m_dragWake.isActive() && !m_state->expanded())
        m_dragWake.start();
}

void NotchController::dragWakeTick()
{
    // The button is asked again in case the release was not reported, which would leave the timer
    // running.
    if (!m_pointer->leftButtonDown()) {
        m_dragWake.stop();
        return;
    }
    const std::optional<ScreenInfo> screen = notchScreen(m_windows->screens());
    if (!screen)
        return;
    // An unchanged count means the press has not become a new drag, for example when text is being
    // selected. The timer keeps running, as the count may still change later in the same press.
    if (m_pointer->dragChangeCount() == m_dragPasteboardVersion || !m_pointer->dragCarriesFiles())
        return;
    // A file drag may end on the shelf: the view is made while the drag is
    // still on its way, not when it arrives.
    makeView();
    const double mid = hasPanel() ? m_windows->panelFrame().center().x() : screen->frame.center().x();
    const double nh = m_state->notchSize().height();
    // The zone is 560 wide around the middle and reaches 96 below the notch. With the middle at
    // 720, the top at 0 and a notch 32 high, it spans 440 to 1000 across and 0 to 128 down.
    const QRectF wakeZone(mid - 280, screen->frame.top(), 560, nh + 96);
    if (wakeZone.contains(m_pointer->position())) {
        m_dragWake.stop();
        autoOpenShelf();
    }
}

void NotchController::autoOpenShelf()
{
    if (!m_state->expanded() || m_state->page() != NotchPage::shelf)
        shelfLog(QStringLiteral("auto-open"));
    showOnShelfPage();
}

void NotchController::addToShelf(const QList<QUrl> &urls)
{
    acceptShelfDrop(urls, m_shelf);
    // For 1.8 s after a drop a pointer outside cannot start the collapse wait, which leaves time
    // to read the notice.
    m_holdOpenUntil = Clock::shared().now().addMSecs(kHoldOpenMs);
    showOnShelfPage();
}

void NotchController::acceptShelfDrop(const QList<QUrl> &urls, FileShelf &shelf)
{
    QSet<QString> paths;
    // Seeded with what the shelf holds and extended by each file added below, so a file listed
    // twice in one drop is stored once and counted once as a duplicate.
    for (const FileShelf::Entry &entry : shelf.entries())
        paths.insert(entry.url.path());
    int added = 0, duplicates = 0, unavailable = 0, overflow = 0;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile()) {
            ++unavailable;
            continue;
        }
        // Cleaning makes different spellings of a path compare equal: "/a/b/../c.txt" becomes
        // "/a/c.txt".
        const QUrl file = standardized(url);
        if (!QFileInfo::exists(file.toLocalFile())) {
            ++unavailable;
            continue;
        }
        // Tested before the capacity, so dropping a stored file on a full shelf reports it as
        // already there rather than over the limit.
        if (paths.contains(file.path())) {
            ++duplicates;
            continue;
        }
        // The count is read anew for each file. With two places free and five new files, two are
        // added and three overflow.
        if (shelf.count() >= FileShelf::capacity) {
            ++overflow;
            continue;
        }
        paths.insert(file.path());
        shelf.append(file);
        ++added;
    }

    QStringList parts;
    if (added > 0)
        parts << Lang::counted(added, "已暂存 %1 项", "Added %1 item", "Added %1 items");
    if (duplicates > 0)
        parts << Lang::pick(QStringLiteral("%1 项已在架上").arg(duplicates),
                            QStringLiteral("%1 already on shelf").arg(duplicates));
    if (unavailable > 0)
        parts << Lang::pick(QStringLiteral("%1 项不可用").arg(unavailable),
                            QStringLiteral("%1 unavailable").arg(unavailable));
    if (overflow > 0)
        parts << Lang::pick(QStringLiteral("最多暂存 %1 项，其余未加入").arg(FileShelf::capacity),
                            QStringLiteral("Limit: %1 items; remaining items not added").arg(FileShelf::capacity));
    // Only counts above zero add a part: two added and one duplicate read "Added 2 items · 1
    // already on shelf". An empty drop sets an empty notice.
    shelf.setNotice(parts.join(QStringLiteral(" · ")));
    shelfLog(QStringLiteral("stored added=%1 total=%2 rejected=%3").arg(added).arg(shelf.count()).arg(unavailable));
}

#include "moc_NotchController.cpp"
