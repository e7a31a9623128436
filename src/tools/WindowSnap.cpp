/*
 * Runs the snap gesture as a small state machine driven by key events and a timer. handle() turns
 * the trigger's press into begin(), its release into finish(true) and other keys into
 * finish(false); between them track() polls the pointer and updates the selection, wheel and
 * preview. begin() captures the window, screen, origin and mirror axis, and the later steps rely
 * on these until finish() clears them. start() and stop() only control whether key events arrive.
 */
#include "tools/WindowSnap.h"

#include "design/Haptics.h"
#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "platform/desktop/SystemSettings.h"
#include "tools/SnapPanels.h"
#include "tools/ToolsSettings.h"

namespace {

// The point is in the rectangle, both with y growing upwards: the left and
// top edges belong to it, the right and bottom ones do not.
bool pointerIn(const QPointF &p, const QRectF &r)
{
    // QRectF's top() is the smaller y, which is the lower edge when y grows upwards. A 1080 high
    // primary screen flipped spans 0 to 1080: Qt's y 0 becomes 1080 and is inside, Qt's y 1080
    // becomes 0 and is not, so a shared edge belongs to just one of two adjoining screens.
    return p.x() >= r.left() && p.x() < r.right() && p.y() > r.top() && p.y() <= r.bottom();
}

} // namespace

WindowSnap::WindowSnap(platform::GlobalInput &input, platform::WindowPlacement &windows, QObject *parent)
    : QObject(parent)
    , m_input(input)
    , m_windows(windows)
    , m_panels(std::make_unique<SnapPanels>(*this))
    , m_trusted(input.available())
{
    ToolsSettings::windowSnapTrigger.onChanged(this, [this] { emit triggerChanged(); });
    m_timer.setInterval(kTickMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &WindowSnap::track);
}

WindowSnap::~WindowSnap()
{
    // Ends a running gesture while the panels and the input still exist; the input must therefore
    // outlive this object.
    stop();
}

WindowSnap &WindowSnap::shared()
{
    static WindowSnap *snap = [] {
        auto *made = new WindowSnap(platform::GlobalInput::shared(), platform::WindowPlacement::shared());
        // The instance has no parent, so without this the QML engine could take ownership and
        // delete it. It is never deleted here.
        QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
        return made;
    }();
    return *snap;
}

bool WindowSnap::isEnabled()
{
    return ToolsSettings::windowSnapEnabled.get();
}

SnapTrigger WindowSnap::trigger() const
{
    return ToolsSettings::windowSnapTrigger.get();
}

void WindowSnap::setTrigger(SnapTrigger trigger)
{
    ToolsSettings::windowSnapTrigger.set(trigger);
}

void WindowSnap::setTriggerName(const QString &raw)
{
    // An unknown name leaves the stored trigger as it is.
    if (const std::optional<SnapTrigger> trigger = SnapTrigger::fromRawValue(raw))
        setTrigger(*trigger);
}

void WindowSnap::setTrusted(bool trusted)
{
    if (std::exchange(m_trusted, trusted) != trusted)
        emit trustedChanged();
}

void WindowSnap::start()
{
    // The m_started test keeps the calls to the input's start() and stop() in pairs.
    if (!isEnabled() || m_started || CoreSettings::safeMode.get())
        return;
    m_started = true;
    // Installed whether or not the desktop lets us watch; without trust no
    // key arrives, and refreshTrust installs it again once trust comes.
    connect(&m_input, &platform::GlobalInput::keyEvent, this, &WindowSnap::handle, Qt::UniqueConnection);
    m_input.start();
}

void WindowSnap::stop()
{
    // Comes before the m_started test, so a gesture is cancelled even if the watch was not
    // installed.
    finish(false);
    if (!m_started)
        return;
    m_started = false;
    disconnect(&m_input, &platform::GlobalInput::keyEvent, this, &WindowSnap::handle);
    m_input.stop();
}

void WindowSnap::refreshTrust()
{
    const bool now = m_input.available();
    // Only a change from untrusted to trusted reinstalls the watch; losing trust just updates the
    // property. start() still does nothing while the feature is off.
    if (now && !m_trusted) {
        stop();
        start();
    }
    setTrusted(now);
}

void WindowSnap::requestAccess()
{
    platform::openSystemSettings(
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"));
}

void WindowSnap::handle(const platform::GlobalKeyEvent &event)
{
    const SnapTrigger key = trigger();
    if (event.kind == platform::GlobalKeyEvent::Kind::flagsChanged && event.keyCode == key.keyCode()) {
        // Press and release carry the same key code, and the flag tells them apart. The return
        // below keeps the trigger's own events from reaching the cancel at the end.
        if (event.flags & key.flag()) {
            if (!m_active && !(event.flags & key.otherModifiers()))
                begin();
        } else if (m_active) {
            finish(true);
        }
        return;
    }
    // Any other modifier, or any key going down, cancels.
    if (m_active)
        finish(false);
}

QRectF WindowSnap::targetFrame(SnapAction action, const QRectF &visible, double primaryBottom, double inset)
{
    // SnapAction works with y up, hence the flip there and back. The inset shrinks the finished
    // target, not the screen: a 960 by 1080 target with inset 6 becomes 948 by 1068.
    const QRectF target = action.frame(SnapScreens::flipped(visible, primaryBottom));
    return SnapScreens::flipped(target.adjusted(inset, inset, -inset, -inset), primaryBottom);
}

QList<SnapScreen> WindowSnap::screens() const
{
    return m_testScreens.isEmpty() ? SnapScreens::desktop() : m_testScreens;
}

void WindowSnap::begin()
{
    // Trust can change between gestures, so it is read again at each start.
    setTrusted(m_input.available());
    if (!m_trusted)
        return;
    const std::optional<platform::WindowPlacement::Window> window = m_windows.activeWindow();
    // Returning before m_active is set means the later release of the key has nothing to finish.
    if (!window || m_windows.isFullScreen(*window))
        return;
    const QList<SnapScreen> all = screens();
    // Kept for the whole gesture, so that the origin and every later pointer position are mirrored
    // about the same line.
    m_primaryBottom = all.isEmpty() ? 0 : all.first().frame.bottom();
    m_active = true;
    m_window = window;
    m_origin = SnapScreens::flipped(m_input.pointer(), m_primaryBottom);
    // Both clocks start at the key press, so the wheel's delay counts towards the rest. With exact
    // 16 ms ticks and a still pointer, the wheel comes at 160 ms and maximize at 512 ms.
    m_startedMs = m_centreSinceMs = Clock::shared().monotonicMs();
    // The first screen under the pointer, else the primary one.
    m_screen.reset();
    for (const SnapScreen &screen : all) {
        if (pointerIn(m_origin, SnapScreens::flipped(screen.frame, m_primaryBottom))) {
            m_screen = screen;
            break;
        }
    }
    if (!m_screen && !all.isEmpty())
        m_screen = all.first();
    m_selection.reset();
    emit activeChanged();
    emit selectionChanged();
    m_timer.start();
}

void WindowSnap::track()
{
    if (!m_active)
        return;
    const qint64 now = Clock::shared().monotonicMs();
    // Nothing can be selected before the wheel exists, so a tap shorter than the delay moves no
    // window.
    if (!m_panels->hasWheel() && now - m_startedMs > kWheelDelayMs)
        m_panels->showWheel(SnapScreens::flipped(m_origin, m_primaryBottom));
    if (!m_panels->hasWheel())
        return;
    const QPointF pointer = SnapScreens::flipped(m_input.pointer(), m_primaryBottom);
    std::optional<SnapAction> candidate =
        SnapAction::fromOffset(pointer.x() - m_origin.x(), pointer.y() - m_origin.y(), kCentreRadius);
    // No direction means the pointer is in the centre. m_selection still holds the last tick's
    // choice, so the clock restarts only on the tick that returns: back at 1000 ms, maximize
    // follows after 1500 ms. Once maximize is selected the clock is left alone, and it stays
    // selected.
    if (!candidate) {
        // Coming back from a direction starts the rest again.
        if (m_selection && *m_selection != SnapAction::maximize)
            m_centreSinceMs = now;
        if (now - m_centreSinceMs > kMaximizeRestMs)
            candidate = SnapAction::maximize;
    }
    // Two empty values compare equal too, so signal, haptic tap and preview happen only on a
    // change.
    if (candidate == m_selection)
        return;
    m_selection = candidate;
    emit selectionChanged();
    Haptics::shared()->tap();
    if (candidate && m_screen) {
        m_panels->showPreview(targetFrame(*candidate, m_screen->visible, m_primaryBottom, kPreviewInset));
    } else {
        m_panels->hidePreview();
    }
}

void WindowSnap::finish(bool apply)
{
    m_timer.stop();
    // The state is moved into locals and cleared before any signal goes out, so a slot sees the
    // gesture as over and a nested finish() finds no window to place.
    const std::optional<SnapAction> selection = std::exchange(m_selection, std::nullopt);
    const std::optional<platform::WindowPlacement::Window> window = std::exchange(m_window, std::nullopt);
    const std::optional<SnapScreen> screen = std::exchange(m_screen, std::nullopt);
    const bool wasActive = std::exchange(m_active, false);
    m_panels->hideAll();
    if (wasActive) {
        emit activeChanged();
        if (selection)
            emit selectionChanged();
    }
    // Without a running gesture the window is empty, so finish(true) then places nothing.
    if (!apply || !selection || !window || !screen)
        return;
    // Uses the selection of the last tick without reading the pointer again, and no inset, so the
    // window fills the whole target.
    const QRect frame = targetFrame(*selection, screen->visible, m_primaryBottom).toRect();
    m_windows.place(*window, frame);
    emit placed(frame);
    Haptics::shared()->levelChange();
}

#include "moc_WindowSnap.cpp"
