#pragma once

#include "foundation/ClockTimer.h"
#include "foundation/Toast.h"
#include "notch/FileShelf.h"
#include "notch/NotchGeometry.h"
#include "notch/NotchState.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <optional>

class NotchPanelScene;
class QQuickItem;
class NotchWindowLayer;
class PointerSource;

// Owns the panel that hangs from the top centre of the display: its two
// windows, and the rules that open it after a hover or on a click, keep it
// open under the pointer, close it after a grace period, pin it, close it on
// an outside click or Escape, and place it again after the system changed.
// Also the timed peeks other features push into it and the file shelf's
// intake. All waits run on the shared Clock. Main thread only.
class NotchController : public QObject
{
    Q_OBJECT
public:
    static NotchController &shared();

    // Takes ownership of the window layer and the pointer source.
    NotchController(NotchWindowLayer *windows, PointerSource *pointer, FileShelf &shelf, QObject *parent = nullptr);
    ~NotchController() override;

    NotchState *state() const { return m_state; }
    FileShelf &shelf() const { return m_shelf; }
    // Whether the notch's windows exist (the notch is on).
    bool hasPanel() const;
    // The panel's view while the notch is on and its window can show one.
    // It is made the first time the panel has something to show (a housing
    // to draw, a hover, an opening, a peek or a collapsed activity): until
    // then a display without a housing shows nothing of the notch, so
    // nothing is built for it.
    QQuickItem *panelView() const;
    // Makes the panel's view now if the notch is on and has none yet (the
    // focus timer, the agenda and the clean-up call it when they start
    // showing in the collapsed notch).
    void makeView();

    // Turns the notch on unless it is switched off ("notchEnabled"), already
    // on, or safe mode is on.
    void start();
    // Removes the notch and everything start and expand installed.
    void stop();
    // Opens the panel, compact or full; nothing while the notch is off.
    void expand(bool preview);
    void collapse();
    // Starts the notch if needed and opens its shelf page fully.
    void showShelf();
    // Shows `toast` in the notch for `seconds`; a newer peek outlives the
    // older peek's timer. Without a panel the toast is dropped.
    void peek(const Toast &toast, double seconds);
    void togglePin();
    // The pointer entered, moved in or left the hot zone.
    void beginHover();
    void hoverMoved();
    void endHover();

    std::optional<InteractionRects> interactionRects() const;
    // Applies the collapse rule again: pointer inside, peek, hold-open, grace period.
    void evaluateCollapse();
    // Places the windows again and closes an open panel the pointer left.
    void reactivate();

    // Puts files on the shelf, holds the panel open and shows the shelf page.
    void addToShelf(const QList<QUrl> &urls);
    // Opens the panel fully on the shelf page.
    void autoOpenShelf();
    // The shelf's intake: tests, counters, the 50-entry limit and the notice.
    static void acceptShelfDrop(const QList<QUrl> &urls, FileShelf &shelf);

    // The hover delay of "notchHoverDelay": 150, 300 or 500 ms, else 300.
    static int hoverDelayMs();

    // The waits, for tests that move a ManualClock.
    ClockTimer &hoverTask() { return m_hoverTask; }
    ClockTimer &collapseWork() { return m_collapseWork; }
    ClockTimer &peekTimer() { return m_peekTimer; }
    ClockTimer &reactivateTimer() { return m_reactivateTimer; }
    bool tickRunning() const { return m_tick.isActive(); }
    bool watching() const { return m_watching; }
    bool dragWakeRunning() const { return m_dragWake.isActive(); }
    QDateTime holdOpenUntil() const { return m_holdOpenUntil; }
    // One run of the 0.08 s check while a drag is held.
    void dragWakeTick();

signals:
    // The panel opened (the loaded local models are worth reading again).
    void opened();
    // The panel's view was made (the application hands it what it reads).
    void panelViewCreated();

private:
    void layoutPanels();
    void setWatching(bool on);
    void outsideClick();
    void escapePressed();
    void released();
    void leftDown();
    void leftDragged();
    void hoverWaitEnded();
    void showOnShelfPage();
    // Makes the view once the panel has something to show.
    void viewInputsChanged();

    NotchState *m_state;
    FileShelf &m_shelf;
    NotchWindowLayer *m_windows;
    PointerSource *m_pointer;
    QTimer m_tick;
    bool m_watching = false;
    ClockTimer m_collapseWork;
    QTimer m_dragWake;
    int m_dragPasteboardVersion = 0;
    QDateTime m_holdOpenUntil;
    ClockTimer m_hoverTask;
    ClockTimer m_peekTimer;
    QUuid m_peekId;
    ClockTimer m_reactivateTimer;
    std::unique_ptr<NotchPanelScene> m_scene;
};
