/*
 * Tests the path from a key press to an action: key codes and modifier masks become a KeyCombo,
 * Hotkeys stores bindings in Defaults and registers them with a desktop backend, and the backend
 * reports presses back by id. Most tests inject FakeGlobalHotkeys, which can refuse combinations
 * and simulate presses; the last one uses real X11 grabs on a private server. Expected results
 * lean on the built-in defaults, where ⌥⌘K belongs to palette.
 */
#include "foundation/Hotkeys.h"
#include "foundation/Defaults.h"
#include "platform/windows/KeyTables.h"
#include "platform/windows/X11GlobalHotkeys.h"
#include "support/FakeGlobalHotkeys.h"
#include "support/Printers.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The second value is a Carbon modifier mask: 0x100 is ⌘, 0x200 ⇧, 0x800 ⌥ and 0x1000 ⌃, so 0x900
// reads as ⌥⌘.
const KeyCombo kOptionCommandK{40, 0x900, "⌥⌘K"};
const KeyCombo kControlOptionC{8, 0x1800, "⌃⌥C"};

QStringList rawValues(const QList<HotkeyAction> &actions)
{
    QStringList list;
    for (const HotkeyAction action : actions)
        list << action.rawValue();
    return list;
}

// Names come out in the container's own iteration order, which the expected lists in the tests
// rely on.
QStringList boundActions(const Hotkeys::Bindings &bindings)
{
    QStringList list;
    for (auto it = bindings.cbegin(); it != bindings.cend(); ++it)
        list << HotkeyAction(it.key()).rawValue();
    return list;
}

// Bindings persist through the shared Defaults, so the store is reset on both sides of a test to
// keep one test's bindings out of the next. GoogleTest builds a new fixture per test, which gives
// each a fresh desktop.
class HotkeysTest : public ::testing::Test
{
protected:
    void SetUp() override { Defaults::useMemoryBackend(); }
    void TearDown() override { Defaults::useMemoryBackend(); }

    FakeGlobalHotkeys desktop;
};

TEST(KeyComboTest, KeyPressesBecomeCombinationsOnlyWithAModifierOrAFunctionKey)
{
    struct Case
    {
        quint32 keyCode;
        quint32 held;
        QString characters;
        std::optional<QString> display; // none: refused
        quint32 mask;
    };
    // F5 is accepted with no modifier, while "a" is refused both bare and with ⇧ alone (0x200).
    // The full mask 0x1B00 is 0x1000 + 0x800 + 0x200 + 0x100. Key 50 arrives without characters,
    // so its display falls back to "?".
    const Case cases[] = {
        {96, 0, "", "F5", 0},
        {0, 0, "a", std::nullopt, 0},
        {0, 0x200, "a", std::nullopt, 0},
        {49, 0x1B00, " ", "⌃⌥⇧⌘Space", 0x1B00},
        {40, 0x900, "k", "⌥⌘K", 0x900},
        {36, 0x100, "\r", "⌘↩", 0x100},
        {50, 0x1000, "", "⌃?", 0x1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keyCode);
        const std::optional<KeyCombo> combo = KeyCombo::fromKeyPress(c.keyCode, c.held, c.characters);
        // Stops here on a mismatch, so c.display is known to hold a value when it is dereferenced
        // below.
        ASSERT_EQ(combo.has_value(), c.display.has_value());
        if (combo) {
            EXPECT_EQ(combo->display, *c.display);
            EXPECT_EQ(combo->carbonMods, c.mask);
            EXPECT_EQ(KeyCombo::fromJson(combo->toJson()), combo);
        }
    }
}

TEST(KeyTablesTest, MacKeyCodesAndCarbonMasksMapToX11)
{
    EXPECT_EQ(platform::keysymForMacKeyCode(17), quint32('t'));
    EXPECT_EQ(platform::keysymForMacKeyCode(49), quint32(' '));
    EXPECT_EQ(platform::keysymForMacKeyCode(96), 0xffc2u);              // F5
    EXPECT_EQ(platform::keysymForMacKeyCode(126), 0xff52u);             // Up
    EXPECT_FALSE(platform::keysymForMacKeyCode(10).has_value());        // the ISO section key: no US keysym
    // 0x900 splits into 0x100, which becomes Super (64), and 0x800, which becomes Alt (8).
    EXPECT_EQ(platform::x11ModifiersForCarbon(0x900), 64 | 8);          // Super, Alt
    EXPECT_EQ(platform::x11ModifiersForCarbon(0x1B00), 64 | 8 | 4 | 1); // Super, Alt, Control, Shift
}

TEST_F(HotkeysTest, ACombinationBelongsToOneActionAndADefaultComesBackWhenFreed)
{
    Hotkeys hotkeys(desktop);
    // ⌥⌘K is palette's default, so giving it to clipboard leaves palette with no binding and out
    // of both lists.
    hotkeys.setBinding(kOptionCommandK, HotkeyAction::clipboard);
    EXPECT_EQ(boundActions(hotkeys.bindings()), QStringList({"openVesk", "clipboard"}));
    EXPECT_EQ(rawValues(hotkeys.registeredActions()), QStringList({"openVesk", "clipboard"}));
    EXPECT_EQ(desktop.registered.value(2), FakeGlobalHotkeys::Combo(40, 0x900));

    // Moving clipboard away frees ⌥⌘K, and palette takes its default back without being set. In
    // the desktop's table palette is id 1 and clipboard id 2.
    hotkeys.setBinding(kControlOptionC, HotkeyAction::clipboard);
    EXPECT_EQ(hotkeys.bindings().value(HotkeyAction::palette), kOptionCommandK);
    EXPECT_EQ(desktop.registered.value(1), FakeGlobalHotkeys::Combo(40, 0x900));
    EXPECT_EQ(desktop.registered.value(2), FakeGlobalHotkeys::Combo(8, 0x1800));
}

TEST_F(HotkeysTest, StoredBindingsAndTheClearedList)
{
    {
        // The inner scope destroys this instance, so the restarted one can learn of the cleared
        // binding only from Defaults.
        Hotkeys hotkeys(desktop);
        hotkeys.setBinding(std::nullopt, HotkeyAction::openVesk);
    }
    EXPECT_EQ(Defaults::shared().stringArray("hotkeysCleared"), QStringList({"openVesk"}));
    Hotkeys restarted(desktop);
    restarted.registerAll();
    EXPECT_EQ(rawValues(restarted.registeredActions()), QStringList({"palette", "clipboard"}));

    // Binding an action again takes it off the cleared list.
    restarted.setBinding(KeyCombo{17, 0x1100, "⌃⌘T"}, HotkeyAction::openVesk);
    EXPECT_EQ(Defaults::shared().stringArray("hotkeysCleared"), QStringList());

    // Without stored bindings the defaults apply, cleared or not.
    Defaults::shared().remove("hotkeys");
    Defaults::shared().setValue("hotkeysCleared", QStringList({"openVesk", "palette", "clipboard"}));
    EXPECT_EQ(restarted.bindings(), Hotkeys::defaults());

    // Unknown actions are dropped; one undecodable value gives the defaults.
    Defaults::shared().setValue("hotkeys", QByteArray(R"({"teleport":{"keyCode":1,"carbonMods":256,"display":"⌘S"}})"));
    // The stored value decodes but names no known action, so the result is empty rather than the
    // defaults.
    EXPECT_EQ(boundActions(restarted.bindings()), QStringList());
    Defaults::shared().setValue("hotkeys", QByteArray(R"({"palette":{"keyCode":"x"}})"));
    EXPECT_EQ(restarted.bindings(), Hotkeys::defaults());
}

TEST_F(HotkeysTest, RefusedCombinationsLeaveOnlyTheirActionUnbound)
{
    // Refuses palette's default combination; the other two actions must still be registered.
    desktop.refused.insert({40, 0x900});
    Hotkeys hotkeys(desktop);
    hotkeys.registerAll();
    EXPECT_EQ(rawValues(hotkeys.registeredActions()), QStringList({"openVesk", "clipboard"}));
    EXPECT_TRUE(hotkeys.bindings().contains(HotkeyAction::palette)); // the settings still show it

    // This backend turns down each request, so a temporary key yields no id either.
    Hotkeys nowhere(platform::GlobalHotkeys::refusing());
    nowhere.registerAll();
    EXPECT_TRUE(nowhere.registeredActions().isEmpty());
    EXPECT_EQ(nowhere.registerTemporary(17, 0x900, [] {}), std::nullopt);
}

TEST_F(HotkeysTest, PressesRunTheirActionOrTheTemporaryClosure)
{
    Hotkeys hotkeys(desktop);
    hotkeys.installHandler();
    hotkeys.registerAll();
    int temporaryRuns = 0;
    // Temporary ids count up from 1000, apart from the small ids of the actions, so a press can be
    // routed by its id alone.
    EXPECT_EQ(hotkeys.registerTemporary(3, 0x100, [&] { ++temporaryRuns; }), 1000u);
    EXPECT_EQ(hotkeys.registerTemporary(4, 0x100, [] {}), 1001u);
    hotkeys.unregisterTemporary(1001u);
    EXPECT_FALSE(desktop.registered.contains(1001));

    QSignalSpy actions(&hotkeys, &Hotkeys::actionPressed);
    desktop.press(1000);
    desktop.press(1);
    desktop.press(1001); // gone: nothing
    // Gives queued deliveries a chance to run before the counts are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(temporaryRuns, 1);
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.first().first().value<HotkeyAction>(), HotkeyAction::palette);
}

// A private X server (Xvfb) for the real key grabs.
class PrivateXServer
{
public:
    PrivateXServer()
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty())
            return;
        // With -displayfd 1 the server picks a free display number and writes it to its standard
        // output once ready. An output line of "99" becomes ":99"; with no output within ten
        // seconds the display stays empty, which the test takes as a reason to skip.
        m_server.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
        if (m_server.waitForReadyRead(10000))
            m_display = ":" + QString::fromLatin1(m_server.readLine()).trimmed();
    }
    ~PrivateXServer()
    {
        // Waits for the exit so that QProcess is not destroyed while its child is still running.
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

TEST_F(HotkeysTest, X11GrabsOnAPrivateServerReportPressesAndRespectOtherClients)
{
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    PrivateXServer server;
    if (server.display().isEmpty())
        GTEST_SKIP() << "Xvfb is not installed or did not start";

    // X lets one client at a time grab a given key combination, so this separate connection must
    // take ⌥⌘K before Hotkeys registers. Palette is then the action missing from the list.
    platform::X11GlobalHotkeys otherClient(server.display());
    ASSERT_TRUE(otherClient.isConnected());
    ASSERT_TRUE(otherClient.registerKey(99, 40, 0x900)); // ⌥⌘K held elsewhere

    platform::X11GlobalHotkeys x11(server.display());
    Hotkeys hotkeys(x11);
    hotkeys.installHandler();
    hotkeys.registerAll();
    EXPECT_EQ(rawValues(hotkeys.registeredActions()), QStringList({"openVesk", "clipboard"}));

    QSignalSpy actions(&hotkeys, &Hotkeys::actionPressed);
    QProcess xdotool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Sends the simulated key to the private server instead of the session's own display.
    env.insert("DISPLAY", server.display());
    xdotool.setProcessEnvironment(env);
    xdotool.start("xdotool", {"key", "super+alt+t"});
    ASSERT_TRUE(xdotool.waitForFinished(10000));
    // Keeps the event loop turning, since the press arrives asynchronously over the X connection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !actions.isEmpty(); }, 30000));
    EXPECT_EQ(actions.first().first().value<HotkeyAction>(), HotkeyAction::openVesk);
}

} // namespace
