#pragma once

#include <QObject>
#include <QPointF>

namespace platform {

// A key change anywhere on the desktop, told as a Mac key event: a modifier
// key that went down or up (flags-changed, with the key's code and the
// modifier flags held after it), or any other key that went down.
struct GlobalKeyEvent
{
    enum class Kind { flagsChanged, keyDown };
    Kind kind = Kind::keyDown;
    quint32 keyCode = 0; // Mac key code of a modifier key; 0 for other keys
    quint32 flags = 0;   // ModifierFlag bits held after the event
};

// Watches the keys of every application without taking any from them (the
// focused application still gets each key), and reads the pointer. Main
// thread.
class GlobalInput : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether this desktop lets a program watch the others' keys and move
    // their windows: an X11 server with XInput2. Read again on each call.
    virtual bool available() = 0;
    // Begins watching; false where the desktop does not allow it. Harmless
    // when already watching.
    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual bool isWatching() const = 0;
    // The pointer on the desktop, in the coordinates of Qt's screens (origin
    // top-left).
    virtual QPointF pointer() = 0;

    // X11 where the session is one, else a desktop that allows nothing
    // (Wayland, offscreen). Tests install their own (nullptr restores).
    static GlobalInput &shared();
    static void install(GlobalInput *input);

signals:
    void keyEvent(const platform::GlobalKeyEvent &event);
};

} // namespace platform
