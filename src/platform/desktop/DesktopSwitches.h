#pragma once

#include <QString>
#include <optional>

namespace platform {

// The desktop's own appearance and input switches: the dark appearance, the
// display's warm night colours, its ambient-light colour adaptation and the
// natural scrolling direction. Reads and writes may wait on the desktop's
// settings service: call them off the GUI thread. An implementation is safe
// to call from several threads at once.
class DesktopSwitches
{
public:
    enum class Switch { darkMode, nightLight, ambientColor, naturalScroll };

    virtual ~DesktopSwitches() = default;

    // The switch's state; none when this desktop does not expose it.
    virtual std::optional<bool> read(Switch which) const = 0;
    // Sets the switch; false when the desktop refused or does not have it.
    virtual bool write(Switch which, bool on) = 0;

    // The host's switches; tests install their own (nullptr restores).
    static DesktopSwitches &shared();
    static void install(DesktopSwitches *switches);
};

// The freedesktop desktop: the dark appearance as the settings portal
// reports it (org.freedesktop.appearance color-scheme 1, "prefer dark"), or
// as GNOME's interface settings hold it when no portal answers; it is
// written through those GSettings ("color-scheme": "prefer-dark" or
// "default"). Night light and natural scrolling (touchpad and mouse) are
// GNOME's settings, there when their schemas are installed. No desktop here
// adapts colours to ambient light.
class LinuxDesktopSwitches final : public DesktopSwitches
{
public:
    struct Places
    {
        // The session bus's address; empty: the session bus.
        QString busAddress;
        // A folder of compiled schemas to use instead of the system's.
        QString schemaFolder;
        // Writes stay in this process instead of reaching the desktop's
        // settings store (tests).
        bool inMemory = false;
    };

    LinuxDesktopSwitches();
    explicit LinuxDesktopSwitches(const Places &places);
    ~LinuxDesktopSwitches() override;
    LinuxDesktopSwitches(const LinuxDesktopSwitches &) = delete;
    LinuxDesktopSwitches &operator=(const LinuxDesktopSwitches &) = delete;

    std::optional<bool> read(Switch which) const override;
    bool write(Switch which, bool on) override;

    // What the portal's colour scheme means: 1 prefers dark; 0 (no
    // preference) and 2 (prefers light) do not.
    static bool isDarkScheme(uint scheme);

private:
    std::optional<bool> portalDark() const;

    struct Store;
    Places m_places;
    QString m_connection;
    Store *m_store = nullptr;
};

} // namespace platform
