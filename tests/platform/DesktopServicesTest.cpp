/*
 * Runs the desktop switches, the screen saver and the session lock against private D-Bus buses
 * with mocked services. Each test starts its own bus and gives its address to the object under
 * test; the switches also get a folder of settings schemas compiled for the test. Mocked methods
 * are added before the call that needs them. Answers that come by callback are awaited for up to
 * ten seconds, and the bus's call log then shows what was sent. A bus without the wanted name
 * plays a desktop that lacks the service.
 */
#include "platform/desktop/DesktopSwitches.h"
#include "platform/desktop/ScreenSaver.h"
#include "platform/session/SessionLock.h"
#include "support/PrivateMockBus.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

using Switch = platform::DesktopSwitches::Switch;

namespace {

PrivateMockBus::Service portal()
{
    return {QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings")};
}

// GNOME's interface and touchpad settings as their schemas have them, and no
// night light: compiled into a folder of their own.
class Schemas
{
public:
    // A failure only leaves m_compiled false, since a constructor has no result to return; the
    // tests assert compiled() before they go on.
    Schemas()
    {
        QFile xml(m_dir.filePath(QStringLiteral("test.gschema.xml")));
        if (!xml.open(QIODevice::WriteOnly))
            return;
        xml.write(R"(<schemalist>
  <enum id="org.gnome.desktop.interface.ColorScheme">
    <value nick="default" value="0"/>
    <value nick="prefer-dark" value="1"/>
    <value nick="prefer-light" value="2"/>
  </enum>
  <schema id="org.gnome.desktop.interface" path="/org/gnome/desktop/interface/">
    <key name="color-scheme" enum="org.gnome.desktop.interface.ColorScheme"><default>'default'</default></key>
  </schema>
  <schema id="org.gnome.desktop.peripherals.touchpad" path="/org/gnome/desktop/peripherals/touchpad/">
    <key name="natural-scroll" type="b"><default>true</default></key>
  </schema>
</schemalist>
)");
        // Closed before the compiler starts, because writes are buffered and another process has
        // to find the whole text on disk.
        xml.close();
        // execute() waits for the tool and returns its exit code, or a negative number if it could
        // not run, so a missing tool also counts as not compiled.
        m_compiled = QProcess::execute(QStringLiteral("glib-compile-schemas"), {m_dir.path()}) == 0;
    }
    bool compiled() const { return m_compiled; }
    QString folder() const { return m_dir.path(); }

private:
    // Deletes the folder along with this object. The tests declare their Schemas before the
    // switches that read it, so it goes after them.
    QTemporaryDir m_dir;
    bool m_compiled = false;
};

} // namespace

TEST(DesktopSwitchesTest, DarkModeIsThePortalsColourScheme)
{
    PrivateMockBus bus(portal());
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    Schemas schemas;
    ASSERT_TRUE(schemas.compiled());
    platform::LinuxDesktopSwitches switches({bus.address(), schemas.folder(), true});
    // The settings say light: whatever the portal answers decides.
    struct Case
    {
        // Only 1 means dark. Both 0, no preference, and 2, light, have to read as false.
        int scheme;
        int wrapping; // Read wraps the value twice, its newer forms once
        bool dark;
    };
    // The last row repeats scheme 1 with a single wrapping: the value must be found at either
    // depth.
    const Case cases[] = {{1, 2, true}, {0, 2, false}, {2, 2, false}, {1, 1, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scheme);
        // Adding Read again replaces its body, so each row has its own answer on the one bus. For
        // the first row the mock runs "ret = dbus.UInt32(1, variant_level=2)".
        ASSERT_TRUE(
            bus.addMethod(QStringLiteral("Read"), QStringLiteral("ss"), QStringLiteral("v"),
                          QStringLiteral("ret = dbus.UInt32(%1, variant_level=%2)").arg(c.scheme).arg(c.wrapping)));
        EXPECT_EQ(switches.read(Switch::darkMode), std::optional<bool>(c.dark));
    }
    // Shows that the answers came from the portal, asked with this namespace and key, and not from
    // the settings.
    EXPECT_TRUE(bus.callLog().contains(QStringLiteral("Read \"org.freedesktop.appearance\" \"color-scheme\"")))
        << bus.callLog().toStdString();
}

TEST(DesktopSwitchesTest, WithoutAPortalTheSettingsAreReadAndWrittenThroughTheirSchemas)
{
    // A bus with nobody on it.
    PrivateMockBus bus({QStringLiteral("org.example.Nobody"), QStringLiteral("/"), QStringLiteral("org.example")});
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    Schemas schemas;
    ASSERT_TRUE(schemas.compiled());
    platform::LinuxDesktopSwitches switches({bus.address(), schemas.folder(), true});

    // Nothing has been written yet, so this reads the schema's own 'default', which counts as not
    // dark.
    EXPECT_EQ(switches.read(Switch::darkMode), std::optional<bool>(false));
    EXPECT_TRUE(switches.write(Switch::darkMode, true));
    EXPECT_EQ(switches.read(Switch::darkMode), std::optional<bool>(true));
    EXPECT_TRUE(switches.write(Switch::darkMode, false));
    EXPECT_EQ(switches.read(Switch::darkMode), std::optional<bool>(false));

    // The schema starts this one at true, so the write below has to be false for a change to show.
    EXPECT_EQ(switches.read(Switch::naturalScroll), std::optional<bool>(true));
    EXPECT_TRUE(switches.write(Switch::naturalScroll, false));
    EXPECT_EQ(switches.read(Switch::naturalScroll), std::optional<bool>(false));

    // No schema, no switch; nothing here adapts to ambient light.
    for (Switch which : {Switch::nightLight, Switch::ambientColor}) {
        // An empty result says that there is no such switch, as distinct from one that is off, and
        // a write to it reports failure.
        EXPECT_EQ(switches.read(which), std::nullopt);
        EXPECT_FALSE(switches.write(which, true));
    }

    // Without any schemas at all, the appearance cannot be read either.
    QTemporaryDir empty;
    // The same bus without a portal, and now no schemas either: both sources of the appearance are
    // gone.
    platform::LinuxDesktopSwitches bare({bus.address(), empty.path(), true});
    EXPECT_EQ(bare.read(Switch::darkMode), std::nullopt);
    EXPECT_FALSE(bare.write(Switch::darkMode, true));
}

TEST(ScreenSaverTest, InhibitsAndGivesBackOnTheSessionBus)
{
    PrivateMockBus bus({QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                        QStringLiteral("org.freedesktop.ScreenSaver")});
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    // The cookie is a fixed 42, which can be followed from this reply through the callback to the
    // UnInhibit call in the log.
    ASSERT_TRUE(bus.addMethod(QStringLiteral("Inhibit"), QStringLiteral("ss"), QStringLiteral("u"),
                              QStringLiteral("ret = dbus.UInt32(42)")));
    ASSERT_TRUE(bus.addMethod(QStringLiteral("UnInhibit"), QStringLiteral("u"), QString(), QString()));
    ASSERT_TRUE(bus.addMethod(QStringLiteral("SetActive"), QStringLiteral("b"), QStringLiteral("b"),
                              QStringLiteral("ret = True")));
    platform::DBusScreenSaver screenSaver(bus.address());
    // Empty means not answered yet. A plain number would not do, because 0 is itself an answer:
    // the refusal at the end of this test.
    std::optional<quint32> cookie;
    screenSaver.inhibit(QStringLiteral("why"), [&cookie](quint32 c) { cookie = c; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return cookie.has_value(); }, 10000));
    EXPECT_EQ(*cookie, 42u);
    screenSaver.uninhibit(*cookie);
    screenSaver.activate();
    // Neither uninhibit() nor activate() is given a callback here, so the test waits for
    // SetActive, the last call made, to show in the log before it reads the rest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.callLog().contains(QStringLiteral("SetActive")); }, 10000));
    const QString log = bus.callLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Inhibit \"VeskTests\" \"why\""))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("UnInhibit 42"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("SetActive True"))) << log.toStdString();

    // Nobody there: refused at once.
    PrivateMockBus empty({QStringLiteral("org.example.Nobody"), QStringLiteral("/"), QStringLiteral("org.example")});
    ASSERT_TRUE(empty.isUp());
    platform::DBusScreenSaver absent(empty.address());
    // Without the reset the old 42 would end the wait below before any answer came.
    cookie.reset();
    absent.inhibit(QStringLiteral("why"), [&cookie](quint32 c) { cookie = c; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return cookie.has_value(); }, 10000));
    EXPECT_EQ(*cookie, 0u);
}

TEST(SessionLockTest, LocksTheCallersSessionAndReadsItsLockedHint)
{
    PrivateMockBus bus({QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"), QString(),
                        QStringLiteral("logind"), true});
    ASSERT_TRUE(bus.isUp()) << bus.error().toStdString();
    // Gives this process's user a session with the id "auto". Its object path ends in
    // session/auto, the path by which logind lets a caller reach its own session.
    ASSERT_TRUE(
        bus.call(QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddSession"),
                 {QStringLiteral("auto"), QStringLiteral("seat0"), uint(::getuid()), QStringLiteral("user"), true}));
    platform::LogindSessionLock lock(bus.address());
    // Turns the callback into a plain result. The value is read only if the wait succeeded, so no
    // answer within ten seconds counts as not locked.
    const auto locked = [&lock] {
        std::optional<bool> answer;
        lock.isLocked([&answer](bool value) { answer = value; });
        return QTest::qWaitFor([&] { return answer.has_value(); }, 10000) && *answer;
    };
    std::optional<bool> taken;
    // The callback tells whether the request was accepted, not whether the screen is locked: taken
    // is true here while isLocked() still answers false.
    lock.lock([&taken](bool value) { taken = value; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return taken.has_value(); }, 10000));
    EXPECT_TRUE(*taken);
    EXPECT_TRUE(bus.callLog().contains(QStringLiteral("Lock"))) << bus.callLog().toStdString();
    // The locker has not shown yet.
    EXPECT_FALSE(locked());
    // Does the screen locker's part. Only this hint, not the Lock call, turns isLocked() to true.
    ASSERT_TRUE(bus.call(QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetLockedHint"), {true},
                         QStringLiteral("/org/freedesktop/login1/session/auto")));
    EXPECT_TRUE(locked());

    // No logind: the request is not taken.
    PrivateMockBus empty({QStringLiteral("org.example.Nobody"), QStringLiteral("/"), QStringLiteral("org.example")});
    ASSERT_TRUE(empty.isUp());
    platform::LogindSessionLock absent(empty.address());
    // Cleared because the earlier true would satisfy the wait at once.
    taken.reset();
    absent.lock([&taken](bool value) { taken = value; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return taken.has_value(); }, 10000));
    EXPECT_FALSE(*taken);
}
