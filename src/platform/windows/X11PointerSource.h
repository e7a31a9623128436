#pragma once

#include "platform/windows/NotchSurface.h"
#include "platform/windows/X11Connection.h"

#include <QSocketNotifier>
#include <memory>

// The pointer through a connection of our own to the X server: its position
// and buttons read when asked; presses, releases, motion and Escape from
// XInput2 raw events on the root window (nothing is grabbed); each new owner
// of the drag-and-drop selection, seen through XFixes, counts as a new drag.
class X11PointerSource : public PointerSource
{
    Q_OBJECT
public:
    // Null where there is no X server or it lacks XInput2 or XFixes.
    static X11PointerSource *connectToServer();
    ~X11PointerSource() override;

    QPointF position() const override;
    bool leftButtonDown() const override;
    void setWatching(bool on) override;
    void setDragWatching(bool on) override;
    int dragChangeCount() const override { return m_changeCount; }
    bool dragCarriesFiles() const override;

private:
    explicit X11PointerSource(platform::X11Connection x11);
    void selectRawEvents();
    void readEvents();
    // Reads, on the next turn of the event loop, the events a reply's wait
    // may have left queued.
    void readQueuedSoon() const;

    platform::X11Connection m_x11;
    std::unique_ptr<QSocketNotifier> m_notifier;
    uint8_t m_xinputOpcode = 0;
    uint8_t m_xfixesEventBase = 0;
    uint32_t m_dndSelection = 0;
    uint32_t m_typeList = 0;
    uint32_t m_uriList = 0;
    uint8_t m_escape = 0;
    bool m_watching = false;
    bool m_dragWatching = false;
    bool m_leftHeld = false;
    int m_changeCount = 0;
    mutable bool m_readPosted = false;
};
