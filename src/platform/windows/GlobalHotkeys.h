#pragma once

#include <QObject>

namespace platform {

// The desktop's system-wide hot keys: a key combination, given as a macOS
// virtual key code and a Carbon modifier mask (command 0x100, shift 0x200,
// option 0x800, control 0x1000), registered under an identifier, reported
// with `pressed` whichever application is in front. Main thread.
class GlobalHotkeys : public QObject
{
    Q_OBJECT
public:
    // False when the desktop refuses the combination (another program holds
    // it, or this desktop has no global hot keys).
    virtual bool registerKey(quint32 id, quint32 keyCode, quint32 carbonMods) = 0;
    // Nothing when `id` is not registered.
    virtual void unregisterKey(quint32 id) = 0;

    // The hot keys of this desktop: X11 key grabs when the application runs
    // on X11, otherwise (Wayland, offscreen) a service that refuses them all.
    static GlobalHotkeys &system();
    // The service of a desktop without global hot keys.
    static GlobalHotkeys &refusing();

signals:
    void pressed(quint32 id);

protected:
    using QObject::QObject;
};

} // namespace platform
