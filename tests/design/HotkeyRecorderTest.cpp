/*
 * Checks how shortcuts are recorded, first on HotkeyRecording with direct key calls, then through
 * the QML view with key events sent to a window. The first two tests give Hotkeys a fake desktop
 * whose registered shortcuts can be read back, so they see both the stored binding and what the
 * desktop holds. A recorder is given its action, toggled into recording and then fed keys; it
 * either keeps waiting with a hint or stops. Settings stay in memory, and time moves only when a
 * test advances the manual clock.
 */
#include "app/AppEngine.h"
#include "design/HotkeyRecording.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/Hotkeys.h"
#include "support/FakeGlobalHotkeys.h"
#include "support/Printers.h"
#include "support/QmlWarnings.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class HotkeyRecorderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Defaults::shared().setValue("language", QStringLiteral("en"));
        Clock::install(&clock);
    }
    void TearDown() override
    {
        // The installed clock is a member of this fixture, so it is uninstalled before the fixture
        // is destroyed and the pointer would dangle.
        Clock::install(nullptr);
        Defaults::useMemoryBackend();
    }

    ManualClock clock;
    FakeGlobalHotkeys desktop;
};

TEST_F(HotkeyRecorderTest, KeysWhileRecordingRecordClearOrLeaveTheShortcut)
{
    Hotkeys hotkeys(desktop);
    HotkeyRecording recorder(hotkeys);
    recorder.setAction("openVesk");
    EXPECT_EQ(recorder.display(), "⌥⌘T");
    EXPECT_FALSE(recorder.keyPressed(Qt::Key_K, Qt::MetaModifier)); // not recording: not taken

    struct Case
    {
        const char *name;
        int key;
        int modifiers;
        QString display; // shown afterwards
        bool stillRecording;
        QString hint;
    };
    // The rows run in order on one recorder and build on each other: ⌥⌘T stays until F5 replaces
    // it, and "shift and letter" goes on in the recording that "letter alone" left open. Meta
    // shows as ⌘, Alt as ⌥, Control as ⌃ and Shift as ⇧.
    const Case cases[] = {
        {"escape", Qt::Key_Escape, 0, "⌥⌘T", false, ""},
        {"letter alone", Qt::Key_A, 0, "⌥⌘T", true, "Include ⌘, ⌥ or ⌃"},
        {"shift and letter", Qt::Key_A, Qt::ShiftModifier, "⌥⌘T", true, "Include ⌘, ⌥ or ⌃"},
        {"function key alone", Qt::Key_F5, 0, "F5", false, ""},
        {"all four with space", Qt::Key_Space,
         Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier, "⌃⌥⇧⌘Space", false, ""},
        {"delete", Qt::Key_Backspace, 0, "", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Toggling a recorder that is still recording would stop it, so only a stopped one is
        // toggled.
        if (!recorder.recording())
            recorder.toggle();
        EXPECT_TRUE(recorder.keyPressed(c.key, c.modifiers));
        EXPECT_EQ(recorder.display(), c.display);
        EXPECT_EQ(recorder.recording(), c.stillRecording);
        EXPECT_EQ(recorder.hint(), c.hint);
        EXPECT_EQ(hotkeys.bindings().value(HotkeyAction::openVesk).display, c.display); // stored as shown
    }
    // The last row cleared the shortcut, and the settings remember that by the action's name.
    EXPECT_EQ(Defaults::shared().stringArray("hotkeysCleared"), QStringList({"openVesk"}));
    EXPECT_FALSE(desktop.registered.contains(0));

    // The hint goes 2.5 s after a refused key.
    recorder.toggle();
    recorder.keyPressed(Qt::Key_B, 0);
    clock.advance(2500);
    // The timer is checked by hand, since advancing the manual clock is what makes the 2.5 s pass.
    // Only the hint goes; recording continues.
    recorder.hintTimer().check();
    EXPECT_EQ(recorder.hint(), "");
    EXPECT_TRUE(recorder.recording());
}

// While a recorder records, the desktop holds none of the shortcuts, so a
// combination already in use (⌥⌘K, the quick search's) reaches the recorder
// instead of running its action; every way out of recording gives them back.
TEST_F(HotkeyRecorderTest, RecordingPausesTheSystemWideShortcuts)
{
    Hotkeys hotkeys(desktop);
    hotkeys.registerAll();
    // Reads the ids afresh at each call, so the lists before and after a recording can be compared
    // whole.
    const auto held = [this] { return QList<quint32>(desktop.registered.keyBegin(), desktop.registered.keyEnd()); };
    const QList<quint32> atStart = held();
    ASSERT_EQ(atStart.size(), 3);

    struct Case
    {
        const char *name;
        int key; // 0: the recorder goes while recording
        int modifiers;
    };
    const Case cases[] = {
        {"escape", Qt::Key_Escape, 0},
        {"toggled off", -1, 0},
        {"recorder gone", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Held by pointer so that the last case can destroy the recorder in the middle of a
        // recording; each case starts with a new one.
        auto recorder = std::make_unique<HotkeyRecording>(hotkeys);
        recorder->setAction("quickClean");
        recorder->toggle();
        EXPECT_TRUE(desktop.registered.isEmpty());
        // A positive key is pressed, -1 toggles recording off, and 0 destroys the recorder.
        if (c.key > 0)
            recorder->keyPressed(c.key, c.modifiers);
        else if (c.key < 0)
            recorder->toggle();
        else
            recorder.reset();
        EXPECT_EQ(held(), atStart);
    }

    // The quick search's combination, recorded for another action, moves
    // there, and the quick search's recorder shows it gone.
    HotkeyRecording searchRecorder(hotkeys);
    searchRecorder.setAction("palette");
    EXPECT_EQ(searchRecorder.display(), "⌥⌘K");
    HotkeyRecording recorder(hotkeys);
    recorder.setAction("quickClean");
    recorder.toggle();
    EXPECT_TRUE(desktop.registered.isEmpty());
    EXPECT_TRUE(recorder.keyPressed(Qt::Key_K, Qt::AltModifier | Qt::MetaModifier));
    EXPECT_FALSE(recorder.recording());
    EXPECT_EQ(recorder.display(), "⌥⌘K");
    EXPECT_FALSE(hotkeys.bindings().contains(HotkeyAction::palette));
    EXPECT_EQ(searchRecorder.display(), "");
    // The count is three as before, because the quick search's shortcut leaves as quickClean's
    // arrives; the id on the next line tells the two apart.
    EXPECT_EQ(desktop.registered.size(), 3);
    EXPECT_TRUE(desktop.registered.contains(quint32(HotkeyAction(HotkeyAction::quickClean).position())));
}

TEST_F(HotkeyRecorderTest, TheViewRecordsRealKeyPressesAndKeepsThemFromTheWindow)
{
    // Created before the engine, so that warnings from loading the view are caught as well.
    QmlWarnings warnings;
    QQmlEngine engine;
    AppEngine::configure(engine);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Vesk/Design/qml/HotkeyRecorder.qml")));
    std::unique_ptr<QObject> view(component.createWithInitialProperties({{"action", "palette"}}));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    auto *item = qobject_cast<QQuickItem *>(view.get());
    auto *recording = view->findChild<HotkeyRecording *>();
    ASSERT_NE(recording, nullptr);

    QQuickWindow window;
    // This sets the visual parent only; the unique_ptr above still owns the item.
    item->setParentItem(window.contentItem());
    window.resize(360, 60);
    window.show();
    const QString dir = QStringLiteral(VESK_SCREENS_DIR "/hotkeys");
    QDir().mkpath(dir);
    // Waits about 100 ms, five times 20, so that the view can repaint before the picture is taken.
    const auto shoot = [&](const QString &name) {
        for (int i = 0; i < 5; ++i)
            QTest::qWait(20);
        EXPECT_TRUE(window.grabWindow().save(dir + QLatin1Char('/') + name));
    };
    shoot("bound.png");

    // The click uses window coordinates and relies on the item lying at the window's top left
    // corner.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(40, int(item->height() / 2)));
    ASSERT_TRUE(recording->recording());
    // A letter alone is refused and leaves the recording open, so the picture shows the hint and
    // the next combination still lands in the same recording.
    QTest::keyClick(&window, Qt::Key_A);
    shoot("hint.png");
    QTest::keyClick(&window, Qt::Key_J, Qt::MetaModifier | Qt::AltModifier);
    EXPECT_FALSE(recording->recording());
    // The view is given no Hotkeys object here, so the result is read from the shared one: Alt,
    // Meta and J are stored as ⌥⌘J.
    EXPECT_EQ(Hotkeys::shared().bindings().value(HotkeyAction::palette).display, "⌥⌘J");
    shoot("recorded.png");
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

} // namespace
