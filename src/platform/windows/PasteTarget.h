#pragma once

#include <QString>
#include <cstdint>

struct xcb_connection_t;

namespace platform {

// The window a paste goes back to: which one is active, bringing it back to
// the front and typing the paste keys (Ctrl+V) into it. Main thread.
class PasteTarget
{
public:
    virtual ~PasteTarget() = default;

    // Whether keys can be typed into other programs here.
    virtual bool canType() const = 0;
    // The active window; 0 when none is known.
    virtual std::uint32_t activeWindow() = 0;
    virtual void activate(std::uint32_t window) = 0;
    virtual void typePaste() = 0;
    // The program of the active window: its desktop-file id, else the
    // identifier its window class is known by; empty when none is known.
    virtual QString activeApplication() = 0;

    // The desktop-file id a process was started as, from its environment
    // (GIO_LAUNCHED_DESKTOP_FILE) or its systemd unit ("app-…-<id>-….scope"),
    // read under `procRoot` (/proc); empty when neither tells.
    static QString desktopIdOfProcess(const QString &procRoot, std::uint32_t pid);

    // The host's; tests put a fake in its place (null restores).
    static PasteTarget &shared();
    static void setForTesting(PasteTarget *target);
};

// On X11: the window manager's _NET_ACTIVE_WINDOW (the input focus where no
// window manager keeps it), activation through the same property's request
// and the focus, and the keys through the XTest extension. Without an X
// display or the extension nothing can be typed.
class X11PasteTarget final : public PasteTarget
{
public:
    explicit X11PasteTarget(const QString &display = {});
    ~X11PasteTarget() override;

    bool canType() const override { return m_hasTest; }
    std::uint32_t activeWindow() override;
    void activate(std::uint32_t window) override;
    void typePaste() override;
    QString activeApplication() override;

private:
    std::uint32_t atom(const char *name) const;
    void drain();

    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
    bool m_hasTest = false;
};

} // namespace platform
