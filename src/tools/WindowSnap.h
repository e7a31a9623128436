#pragma once

#include "platform/windows/GlobalInput.h"
#include "platform/windows/WindowPlacement.h"
#include "tools/SnapAction.h"
#include "tools/SnapScreens.h"
#include "tools/SnapTrigger.h"

#include <QObject>
#include <QQmlEngine>
#include <QTimer>
#include <memory>
#include <optional>

class SnapPanels;

// Window snapping: while the trigger key is held, a wheel under the pointer
// shows the direction the pointer was flicked in (or maximize after a rest in
// the centre) with a preview of the target, and releasing the key puts the
// active window there. Any other key, Esc included, cancels. Works in the
// gesture's coordinates (origin at the primary screen's bottom left, y up)
// and hands Qt's coordinates to the windows. Main thread only.
class WindowSnap : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the program's one window snapping")
    Q_PROPERTY(QString trigger READ triggerName WRITE setTriggerName NOTIFY triggerChanged)
    Q_PROPERTY(bool trusted READ trusted NOTIFY trustedChanged)
    // The raw value of the action the wheel points at; -1 for none.
    Q_PROPERTY(int selection READ selectionValue NOTIFY selectionChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
public:
    static constexpr qint64 kWheelDelayMs = 150;
    static constexpr qint64 kMaximizeRestMs = 500;
    static constexpr double kCentreRadius = 18;
    static constexpr double kPreviewInset = 6;
    static constexpr int kTickMs = 16;

    // Watches `input` and places windows through `windows`; takes no
    // ownership.
    WindowSnap(platform::GlobalInput &input, platform::WindowPlacement &windows, QObject *parent = nullptr);
    ~WindowSnap() override;

    // Over the desktop's keys and windows; made on first use.
    static WindowSnap &shared();
    // "windowSnapEnabled"; absent or not a truth value: off.
    static bool isEnabled();

    // From "windowSnapTrigger"; `fn` when unset or unknown.
    SnapTrigger trigger() const;
    // Stores the trigger's raw value under "windowSnapTrigger"; the next key
    // event uses it.
    void setTrigger(SnapTrigger trigger);
    QString triggerName() const { return trigger().rawValue(); }
    void setTriggerName(const QString &raw);

    bool trusted() const { return m_trusted; }
    std::optional<SnapAction> selection() const { return m_selection; }
    int selectionValue() const { return m_selection ? m_selection->rawValue() : -1; }
    bool active() const { return m_active; }
    // Whether the key watch is installed (between start and stop).
    bool isStarted() const { return m_started; }

    // Installs the key watch unless the feature is off, safe mode is on, or
    // it is installed already.
    Q_INVOKABLE void start();
    // Cancels a running gesture and removes the key watch.
    Q_INVOKABLE void stop();
    // Reads the trust again; when it was just granted the watch is
    // reinstalled.
    Q_INVOKABLE void refreshTrust();
    // Opens the system's settings where trust is granted; this desktop has
    // none to open.
    Q_INVOKABLE void requestAccess();

    // Where `action` puts a window on the screen whose visible frame is
    // `visible`, less `inset` on every side; both in Qt's coordinates, with
    // the primary screen's bottom edge at `primaryBottom`. The preview shows
    // it 6 points inside the target.
    static QRectF targetFrame(SnapAction action, const QRectF &visible, double primaryBottom, double inset = 0);

    // One key change of the desktop.
    void handle(const platform::GlobalKeyEvent &event);
    // One tick of a running gesture: the wheel after its delay, the
    // direction, the preview.
    void track();
    // Ends the gesture; with `apply` the window goes to the selection.
    void finish(bool apply);

    // The wheel and preview windows of the running gesture.
    SnapPanels &panels() const { return *m_panels; }
    // Screens to use instead of the desktop's (empty: the desktop's again).
    void setScreensForTesting(const QList<SnapScreen> &screens) { m_testScreens = screens; }

signals:
    void triggerChanged();
    void trustedChanged();
    void selectionChanged();
    void activeChanged();
    // A window was sent to `frame` (Qt's coordinates).
    void placed(const QRect &frame);

private:
    void begin();
    QList<SnapScreen> screens() const;
    void setTrusted(bool trusted);

    platform::GlobalInput &m_input;
    platform::WindowPlacement &m_windows;
    std::unique_ptr<SnapPanels> m_panels;
    QTimer m_timer;
    bool m_trusted = false;
    bool m_started = false;
    bool m_active = false;
    std::optional<SnapAction> m_selection;
    QPointF m_origin; // gesture coordinates
    qint64 m_startedMs = 0;
    qint64 m_centreSinceMs = 0;
    std::optional<SnapScreen> m_screen; // Qt's coordinates
    double m_primaryBottom = 0;         // of the gesture's screens, in Qt's coordinates
    std::optional<platform::WindowPlacement::Window> m_window;
    QList<SnapScreen> m_testScreens;
};
