#pragma once

namespace platform {

// Takes the whole keyboard for this program: while held, every key press
// and release, modifiers and media keys included, reaches no application and
// no desktop shortcut, ours included. The pointer is left alone. Main thread.
class KeyboardGrab
{
public:
    virtual ~KeyboardGrab() = default;

    // Takes the keyboard; false when the desktop refuses (another program
    // holds it, or this desktop lets no program take it). Holding it
    // already counts as taken.
    virtual bool grab() = 0;
    // Gives it back at once; harmless when not held.
    virtual void release() = 0;
    virtual bool isHeld() const = 0;

    // The host's grab: X11's active keyboard grab on an X11 desktop, a
    // refusal elsewhere (a Wayland session, where no program may take the
    // keyboard of the others). Tests install their own (nullptr restores).
    static KeyboardGrab &shared();
    static void install(KeyboardGrab *grab);
};

} // namespace platform
