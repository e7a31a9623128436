#pragma once

#include "foundation/NotchAction.h"
#include "widgets/DesktopWidgetConfig.h"
#include "widgets/WidgetPlacement.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>
#include <memory>
#include <optional>

class ClockTimer;
class WidgetDesktop;

namespace platform {
class WindowList;
struct ListedWindow;
} // namespace platform

// The owner of the desktop widgets: the ordered list of their configurations
// (the only writer of "desktopWidgets"), one panel per widget, and whether
// they are drawn in full colour (only while the desktop itself is in front).
class DesktopWidgetController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY configsChanged)
    Q_PROPERTY(bool fullColor READ fullColor NOTIFY fullColorChanged)
    Q_PROPERTY(bool systemDark READ systemDark NOTIFY fullColorChanged)
public:
    static inline const QString key = QStringLiteral("desktopWidgets");
    // Where a stored list that could not be read is kept before the first
    // change replaces it.
    static inline const QString unreadableKey = QStringLiteral("desktopWidgets.unreadable");
    static constexpr int snapDelayMs = 350;
    static constexpr int watchIntervalMs = 3000;

    // The program's instance, on the real desktop and window list.
    static DesktopWidgetController &shared();
    // Tests build their own on fakes; takes no ownership.
    DesktopWidgetController(WidgetDesktop &desktop, const platform::WindowList &windows, QObject *parent = nullptr);
    ~DesktopWidgetController() override;

    const QList<DesktopWidgetConfig> &configs() const { return m_configs; }
    int count() const { return int(m_configs.size()); }
    bool fullColor() const { return m_fullColor; }
    bool systemDark() const { return m_systemDark; }
    std::optional<DesktopWidgetConfig> config(const QUuid &id) const;

    // Restores the stored widgets, moving those that overlap, and opens their panels.
    void start();
    void add(WidgetSize size, std::optional<WidgetKind> kind, WidgetStyle style);
    void remove(const QUuid &id);
    Q_INVOKABLE void removeAll();
    Q_INVOKABLE void arrange();
    // Absent values stay as they are; `slot` (0 or 1) with `action` sets one button.
    void update(const QUuid &id, std::optional<WidgetSize> size, std::optional<WidgetStyle> style,
                std::optional<WidgetKind> kind, std::optional<int> slot = std::nullopt,
                std::optional<NotchAction::Action> action = std::nullopt);
    void closeAll();

    // The panel's lower-left corner, (0, 0) without one; moving it leaves
    // the configuration as it is (the drag).
    QPointF frameOrigin(const QUuid &id) const;
    void setFrameOrigin(const QPointF &origin, const QUuid &id);

    // Every move of a panel: the snap to the nearest free slot follows once
    // it has rested 0.35 s with the button up.
    void panelMoved(const QUuid &id);

    // Full colour: the desktop or a file manager without an open window of
    // its own is in front. Reads the window list now.
    void updateFullColor();
    static bool fullColorFor(const std::optional<platform::ListedWindow> &active,
                             const std::optional<QList<platform::ListedWindow>> &windows);
    // The desktop or a file manager is the active window.
    static bool desktopInFront(const std::optional<platform::ListedWindow> &active);
    bool watching() const;
    // Runs the snaps and the watch tick whose time has come on the shared
    // clock (tests that move a ManualClock call it).
    void fireDueTimers();

signals:
    void configsChanged();
    void fullColorChanged();
    // A widget's menu asked for the gallery: editing `id`, or adding (null).
    void galleryRequested(const QUuid &id);

private:
    void observe();
    void startFinderWatch(bool desktopFront);
    void setConfigs(const QList<DesktopWidgetConfig> &configs);
    void saveConfigs();
    void makeWindow(const DesktopWidgetConfig &config);
    void snap(const QUuid &id);
    WidgetPlacement::Desk desk() const;
    qsizetype indexOf(const QUuid &id) const;
    QList<QRectF> framesExcept(const QUuid &id) const;

    WidgetDesktop &m_desktop;
    const platform::WindowList &m_windows;
    QList<DesktopWidgetConfig> m_configs;
    QHash<QUuid, std::shared_ptr<ClockTimer>> m_snapping;
    bool m_fullColor = false;
    bool m_systemDark = false;
    bool m_observing = false;
    // Ticks every 3 s while the desktop is in front.
    std::unique_ptr<ClockTimer> m_finderWatch;
    // The stored value that could not be read at start, until a change
    // replaces it (it is kept aside first).
    std::optional<QVariant> m_unreadable;
};
