/*
 * Keeps the list of desktop widgets, their stored form and their windows in step, and decides
 * whether widgets are drawn in full colour. A change follows one path: a new list is built from a
 * copy, setConfigs() publishes it, saveConfigs() stores it, and the desktop opens, moves or closes
 * the windows. Drags come back from the desktop as moves, which a timer for each widget turns into
 * a single snap to a free place. Colour is tracked separately: changes of the active window, and a
 * repeating watch while the desktop is in front, lead to updateFullColor(), which signals only
 * real changes. start() loads the stored list, and both it and add() begin the observation.
 */
#include "widgets/DesktopWidgetController.h"

#include "foundation/ClockTimer.h"
#include "foundation/CoreSettings.h"
#include "foundation/Defaults.h"
#include "platform/desktop/Appearance.h"
#include "platform/windows/FrontmostApplication.h"
#include "platform/windows/WindowList.h"
#include "widgets/QuickWidgetDesktop.h"

#include <QCoreApplication>
#include <QLineF>
#include <QSet>

namespace {

// The file managers whose windows count as the desktop's own, by the last
// part of their window class, lower-cased.
const QSet<QString> &fileManagers()
{
    static const QSet<QString> names{QStringLiteral("nautilus"), QStringLiteral("nemo"), QStringLiteral("dolphin"),
                                     QStringLiteral("thunar"), QStringLiteral("pcmanfm")};
    return names;
}

bool isFileManager(const QString &windowClass)
{
    // Reverse-domain classes are cut to their last part: "org.gnome.Nautilus" becomes "nautilus".
    // A class without a dot is compared whole.
    return fileManagers().contains(windowClass.section(QLatin1Char('.'), -1).toLower());
}

// A file manager window must be wider than this to count as open; one exactly 100 wide does not.
constexpr double openWindowWidth = 100;

} // namespace

DesktopWidgetController &DesktopWidgetController::shared()
{
    // Both objects live until the process ends and are never deleted. The desktop is made first
    // because the controller keeps a reference to it.
    static QuickWidgetDesktop *desktop = new QuickWidgetDesktop;
    static DesktopWidgetController *controller = [] {
        auto *made = new DesktopWidgetController(*desktop, platform::WindowList::shared());
        // Connected before the controller is handed out, so the first colour change already
        // reaches the desktop.
        QObject::connect(made, &DesktopWidgetController::fullColorChanged, desktop,
                         [made] { desktop->setLook(made->fullColor(), made->systemDark()); });
        return made;
    }();
    return *controller;
}

// The desktop and the window list are held by reference and must outlive the controller. Nothing
// is loaded or observed yet; that waits for start() or add().
DesktopWidgetController::DesktopWidgetController(WidgetDesktop &desktop, const platform::WindowList &windows,
                                                 QObject *parent)
    : QObject(parent)
    , m_desktop(desktop)
    , m_windows(windows)
    , m_systemDark(platform::prefersDarkAppearance())
    , m_finderWatch(std::make_unique<ClockTimer>())
{
    connect(m_finderWatch.get(), &ClockTimer::timeout, this, [this] {
        // Armed again before the check, so that updateFullColor() has the last word: it stops the
        // watch when the desktop is no longer in front. The other way round, the restart would
        // undo that stop.
        m_finderWatch->start(watchIntervalMs);
        updateFullColor();
    });
    connect(&m_desktop, &WidgetDesktop::moved, this, &DesktopWidgetController::panelMoved);
    // A panel's menu: the panel may close on the way, so after its click.
    connect(&m_desktop, &WidgetDesktop::galleryRequested, this, &DesktopWidgetController::galleryRequested,
            Qt::QueuedConnection);
    connect(
        &m_desktop, &WidgetDesktop::buttonChosen, this,
        [this](const QUuid &id, int slot, NotchAction::Action action) {
            update(id, std::nullopt, std::nullopt, std::nullopt, slot, action);
        },
        Qt::QueuedConnection);
    connect(&m_desktop, &WidgetDesktop::arrangeRequested, this, &DesktopWidgetController::arrange,
            Qt::QueuedConnection);
    connect(&m_desktop, &WidgetDesktop::removeRequested, this, &DesktopWidgetController::remove, Qt::QueuedConnection);
}

DesktopWidgetController::~DesktopWidgetController() = default;

std::optional<DesktopWidgetConfig> DesktopWidgetController::config(const QUuid &id) const
{
    const qsizetype index = indexOf(id);
    return index < 0 ? std::nullopt : std::optional(m_configs.at(index));
}

// Gives -1 for an unknown id, which callers must test before indexing.
qsizetype DesktopWidgetController::indexOf(const QUuid &id) const
{
    for (qsizetype i = 0; i < m_configs.size(); ++i) {
        if (m_configs.at(i).id == id)
            return i;
    }
    return -1;
}

// The widget being placed is left out, or its own current frame would count as an obstacle.
QList<QRectF> DesktopWidgetController::framesExcept(const QUuid &id) const
{
    QList<QRectF> frames;
    for (const DesktopWidgetConfig &config : m_configs) {
        if (config.id != id)
            frames.append(config.frame());
    }
    return frames;
}

WidgetPlacement::Desk DesktopWidgetController::desk() const
{
    WidgetPlacement::Desk desk;
    desk.visibleFrame = m_desktop.visibleFrame();
    // Without a visible frame the window list is not read and no foreign windows are reported.
    if (!desk.visibleFrame)
        return desk;
    // An unreadable window list leaves the foreign rectangles empty, so only the other widgets are
    // avoided.
    if (const std::optional<QList<platform::ListedWindow>> windows = m_windows.windows())
        desk.foreign =
            WidgetPlacement::occupiedRects(*windows, QCoreApplication::applicationPid(), m_desktop.primaryHeight());
    return desk;
}

// Changes to the list go through here, so the signal fires once per real change and after the new
// list is in place. Saving and moving windows are left to the caller.
void DesktopWidgetController::setConfigs(const QList<DesktopWidgetConfig> &configs)
{
    if (configs == m_configs)
        return;
    m_configs = configs;
    emit configsChanged();
}

void DesktopWidgetController::start()
{
    // Closes the windows of the list held so far, before loading replaces it and their ids are
    // lost.
    closeAll();
    observe();
    const QVariant stored = Defaults::shared().value(key);
    // Nothing stored counts as readable, so a first start saves the list. A stored value that is
    // not bytes, or does not decode, stays unreadable.
    bool readable = !stored.isValid();
    if (const std::optional<QByteArray> bytes = Defaults::shared().dataValue(key)) {
        if (const std::optional<QList<DesktopWidgetConfig>> decoded = DesktopWidgetConfig::decodeList(*bytes)) {
            setConfigs(*decoded);
            readable = true;
        }
    }
    // A list that could not be read (a newer kind after going back to an
    // older version, a damaged file) is not written over with the empty one;
    // it waits for the first change, which keeps it aside.
    m_unreadable = readable ? std::nullopt : std::optional(stored);

    const WidgetPlacement::Desk here = desk();
    QList<DesktopWidgetConfig> configs = m_configs;
    QList<QRectF> placed;
    for (DesktopWidgetConfig &config : configs) {
        const QRectF inner = WidgetPlacement::shrunk(config.frame());
        bool overlaps = false;
        // Tested against the widgets already placed and the foreign windows, so of two overlapping
        // widgets the earlier one stays and the later one moves. A widget that overlaps nothing
        // keeps its stored origin.
        for (const QRectF &rect : placed + here.foreign)
            overlaps = overlaps || inner.intersects(rect);
        if (overlaps)
            config.origin = WidgetPlacement::freeOrigin(here, config.size, placed, config.origin);
        // Added after the possible move, so later widgets avoid the final place.
        placed.append(config.frame());
    }
    setConfigs(configs);
    if (readable)
        saveConfigs();
    // Windows open only once the origins are settled, so none appears at a place it must leave at
    // once.
    for (const DesktopWidgetConfig &config : std::as_const(m_configs))
        makeWindow(config);
}

void DesktopWidgetController::add(WidgetSize size, std::optional<WidgetKind> kind, WidgetStyle style)
{
    observe();
    QList<QRectF> frames;
    for (const DesktopWidgetConfig &config : std::as_const(m_configs))
        frames.append(config.frame());
    DesktopWidgetConfig config;
    config.id = QUuid::createUuid();
    config.size = size;
    config.style = style;
    // No preferred origin is passed, unlike for a resize or a snap, where the search is given the
    // current one.
    config.origin = WidgetPlacement::freeOrigin(desk(), size, frames);
    // A given kind is taken as it is, without a check against the size; effectiveKind() falls back
    // if it does not fit. Without one, the first kind offered in the current mode is used.
    config.kind = kind ? *kind : WidgetKinds::available(size, CoreSettings::simpleMode.get()).first();
    setConfigs(m_configs + QList{config});
    saveConfigs();
    makeWindow(config);
}

void DesktopWidgetController::remove(const QUuid &id)
{
    m_desktop.close(id);
    // Drops the pending snap along with its timer, so it cannot fire for a widget that is gone.
    m_snapping.remove(id);
    QList<DesktopWidgetConfig> configs = m_configs;
    configs.removeIf([&id](const DesktopWidgetConfig &config) { return config.id == id; });
    setConfigs(configs);
    saveConfigs();
}

void DesktopWidgetController::removeAll()
{
    // The ids are collected first because remove() replaces the list this loop walks over.
    QList<QUuid> ids;
    for (const DesktopWidgetConfig &config : std::as_const(m_configs))
        ids.append(config.id);
    for (const QUuid &id : ids)
        remove(id);
}

void DesktopWidgetController::arrange()
{
    const WidgetPlacement::Desk here = desk();
    QList<DesktopWidgetConfig> configs = m_configs;
    QList<QRectF> placed;
    // Widgets are placed from scratch in list order, each avoiding those before it; their present
    // origins play no part.
    for (DesktopWidgetConfig &config : configs) {
        config.origin = WidgetPlacement::freeOrigin(here, config.size, placed);
        placed.append(config.frame());
    }
    setConfigs(configs);
    for (const DesktopWidgetConfig &config : std::as_const(m_configs)) {
        // A widget the desktop reports no origin for gets its new place in the list only.
        if (m_desktop.origin(config.id))
            m_desktop.moveTo(config.id, config.origin, true);
    }
    saveConfigs();
}

// Values left out stay as they are, and an unknown id does nothing. The window is closed and
// opened again in every other case, even when the list did not change.
void DesktopWidgetController::update(const QUuid &id, std::optional<WidgetSize> size, std::optional<WidgetStyle> style,
                                     std::optional<WidgetKind> kind, std::optional<int> slot,
                                     std::optional<NotchAction::Action> action)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return;
    DesktopWidgetConfig config = m_configs.at(index);
    if (style)
        config.style = *style;
    if (kind)
        config.kind = *kind;
    if (action && slot && (*slot == 0 || *slot == 1)) {
        // Starting from the effective pair guarantees two entries, so both slots can be indexed.
        // With no actions chosen, setting slot 1 stores clean followed by the new action.
        QList<NotchAction::Action> actions = config.effectiveActions();
        actions[*slot] = *action;
        config.actions = actions;
    }
    // Comes after the kind, so a kind passed in the same call is judged against the new size.
    if (size && *size != config.size) {
        config.size = *size;
        // An absent kind is judged by the new size's default, which that size offers, so it stays
        // absent. A small cleanable widget made medium becomes advice, the first kind offered
        // there.
        const WidgetKind current = config.kind.value_or(WidgetKinds::defaultFor(*size));
        if (!WidgetKinds::available(*size, false).contains(current))
            config.kind = WidgetKinds::available(*size, CoreSettings::simpleMode.get()).first();
        config.origin = WidgetPlacement::freeOrigin(desk(), *size, framesExcept(id), config.origin);
    }
    QList<DesktopWidgetConfig> configs = m_configs;
    configs[index] = config;
    setConfigs(configs);
    saveConfigs();
    m_desktop.close(id);
    makeWindow(config);
}

void DesktopWidgetController::closeAll()
{
    for (const DesktopWidgetConfig &config : std::as_const(m_configs))
        m_desktop.close(config.id);
}

// Writes the list as it stands, so it must follow setConfigs().
void DesktopWidgetController::saveConfigs()
{
    Defaults &defaults = Defaults::shared();
    if (m_unreadable) {
        // The first list written over a stored one that could not be read:
        // that one is kept aside first.
        defaults.setValue(unreadableKey, *m_unreadable);
        m_unreadable.reset();
    }
    defaults.setValue(key, DesktopWidgetConfig::encodeList(m_configs));
}

void DesktopWidgetController::makeWindow(const DesktopWidgetConfig &config)
{
    m_desktop.open(config);
}

// An id without a window gives (0, 0), which cannot be told apart from a window really standing
// there.
QPointF DesktopWidgetController::frameOrigin(const QUuid &id) const
{
    return m_desktop.origin(id).value_or(QPointF(0, 0));
}

// Moves the window only; the list and the stored form are left alone.
void DesktopWidgetController::setFrameOrigin(const QPointF &origin, const QUuid &id)
{
    m_desktop.moveTo(id, origin, false);
}

void DesktopWidgetController::panelMoved(const QUuid &id)
{
    // The lookup inserts an empty pointer for a widget that has not moved before, which the next
    // step fills. Later moves start that same timer again, so a drag ends in one snap and not in
    // one for each step.
    std::shared_ptr<ClockTimer> &timer = m_snapping[id];
    if (!timer) {
        timer = std::make_shared<ClockTimer>();
        connect(timer.get(), &ClockTimer::timeout, this, [this, id] { snap(id); });
    }
    timer->start(snapDelayMs);
}

void DesktopWidgetController::snap(const QUuid &id)
{
    // Still held: no snap now, but one once the button is up and the pointer
    // has rested, even when no move follows the release.
    if (m_desktop.buttonPressed()) {
        m_snapping.value(id)->start(snapDelayMs);
        return;
    }
    // Asks the desktop for the position, because the list still holds the one from before the
    // drag.
    const std::optional<QPointF> current = m_desktop.origin(id);
    const qsizetype index = indexOf(id);
    if (!current || index < 0)
        return;
    // The search is given the place where the widget was dropped, with its own frame left out of
    // the obstacles.
    const QPointF target = WidgetPlacement::freeOrigin(desk(), m_configs.at(index).size, framesExcept(id), *current);
    QList<DesktopWidgetConfig> configs = m_configs;
    configs[index].origin = target;
    setConfigs(configs);
    saveConfigs();
    // The target is stored in any case, but a window within one point of it is left alone, so a
    // snap in place causes no further move.
    if (QLineF(*current, target).length() > 1)
        m_desktop.moveTo(id, target, true);
}

void DesktopWidgetController::observe()
{
    // start() and add() both call this; connecting a second time would run each check twice.
    if (m_observing)
        return;
    m_observing = true;
    platform::FrontmostApplication &front = platform::FrontmostApplication::shared();
    connect(&front, &platform::FrontmostApplication::activated, this, &DesktopWidgetController::updateFullColor);
    connect(&front, &platform::FrontmostApplication::deactivated, this, &DesktopWidgetController::updateFullColor);
    updateFullColor();
}

bool DesktopWidgetController::watching() const
{
    return m_finderWatch->isActive();
}

void DesktopWidgetController::fireDueTimers()
{
    // A timer's handler may change m_snapping, for instance through remove(). The copied shared
    // pointers keep the loop valid and the timers alive until it ends.
    const auto timers = m_snapping.values();
    for (const std::shared_ptr<ClockTimer> &timer : timers) {
        if (timer->isActive())
            timer->check();
    }
    if (m_finderWatch->isActive())
        m_finderWatch->check();
}

void DesktopWidgetController::startFinderWatch(bool desktopFront)
{
    // A running watch is not started again, or frequent activations could keep pushing its next
    // check back.
    if (!desktopFront)
        m_finderWatch->stop();
    else if (!m_finderWatch->isActive())
        m_finderWatch->start(watchIntervalMs);
}

bool DesktopWidgetController::desktopInFront(const std::optional<platform::ListedWindow> &active)
{
    // No active window at all also counts as the desktop being in front.
    return !active || active->type == platform::ListedWindow::Type::desktop || isFileManager(active->windowClass);
}

bool DesktopWidgetController::fullColorFor(const std::optional<platform::ListedWindow> &active,
                                           const std::optional<QList<platform::ListedWindow>> &windows)
{
    if (!desktopInFront(active))
        return false;
    // When the windows cannot be listed, the desktop being in front is enough for full colour.
    if (!windows)
        return true;
    for (const platform::ListedWindow &window : *windows) {
        // Only file managers matter here: another program's window does not dim the widgets while
        // the desktop is in front. Hidden windows and types other than normal are passed over.
        if (window.type == platform::ListedWindow::Type::normal && !window.hidden && isFileManager(window.windowClass)
            && window.geometry.width() > openWindowWidth)
            return false;
    }
    return true;
}

void DesktopWidgetController::updateFullColor()
{
    const bool dark = platform::prefersDarkAppearance();
    const std::optional<platform::ListedWindow> active = m_windows.activeWindow();
    const bool front = desktopInFront(active);
    // The watch runs while the desktop is in front: opening a file manager's
    // window there activates nothing new.
    startFinderWatch(front);
    // The window list is read only when the desktop is in front, since the first operand decides
    // otherwise.
    const bool full = front && fullColorFor(active, m_windows.windows());
    if (dark == m_systemDark && full == m_fullColor)
        return;
    // Both values are stored before the signal, because receivers read them back from the
    // controller. A change of the dark setting alone signals too.
    m_systemDark = dark;
    m_fullColor = full;
    emit fullColorChanged();
}

#include "moc_DesktopWidgetController.cpp"
