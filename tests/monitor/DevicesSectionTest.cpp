/*
 * Loads the card that shows the current sound output and the Bluetooth devices, and checks its
 * texts, symbols, colours and output menu. A DevicesModel reads from an audio source and a
 * Bluetooth source; the tests script these, load the view on the model and look up named items in
 * its window. Card bundles that set for four of the tests. The last test builds it by hand, so
 * that a BlueZ reader can talk to a mocked system bus. Language and theme are shared settings, so
 * a test that changes them must leave them usable for the next one.
 */
#include "monitor/DevicesModel.h"

#include "design/Colors.h"
#include "design/Palette.h"
#include "design/Theme.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/Lang.h"
#include "platform/devices/BluetoothDevices.h"
#include "support/PrivateMockBus.h"
#include "support/SceneItems.h"
#include "support/ScriptedAudioOutputs.h"
#include "support/ScriptedBluetooth.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QDBusVariant>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

using platform::BluetoothDevice;
using platform::SinkFacts;

namespace {

const QSize kCard(320, 170);

// The driver is the same for every sink made here, so the bus is the fact that tells them apart:
// the tests expect "laptopcomputer" for a "pci" sink and "cable.connector" for a "usb" one. The
// internal name follows the id, so id 2 gives "sink.2".
ScriptedAudioOutputs::Sink sink(quint32 id, const QString &name, const QString &bus)
{
    return {id, name, SinkFacts{.driver = "module-alsa-card.c", .name = "sink." + QString::number(id), .bus = bus}};
}

// A missing item reads as an empty string, so comparing it with a real text fails the expectation
// instead of crashing the test.
QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

// Every visible item under `root` named `name`.
void collect(QQuickItem *root, const QString &name, QList<QQuickItem *> &found)
{
    // isVisible() is also false when an ancestor is hidden, so stopping here loses no visible item
    // below. Hits are added depth first, a parent before its children and siblings in child order,
    // which the check of the sorted levels relies on.
    if (!root || !root->isVisible())
        return;
    if (root->objectName() == name)
        found.append(root);
    for (QQuickItem *child : root->childItems())
        collect(child, name, found);
}

QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    collect(root, name, found);
    return found;
}

// Searches from the window's content item and not from the card, because an open menu's entries
// are looked up across the whole window. The result is null until the entry exists, and the waits
// poll for exactly that.
QQuickItem *outputItem(QQuickWindow *window, const QString &name)
{
    return SceneItems::named(window->contentItem(), "output_" + name);
}

struct Card
{
    // The body runs after the members are built, so the model already exists when the clock is
    // installed; the view does not, as it comes with load(). The destructor's body runs before the
    // members go, so the clock is taken out while it still exists.
    Card() { Clock::install(&clock); }
    ~Card() { Clock::install(nullptr); }

    QQuickItem *load()
    {
        // The variant holds a plain QObject pointer, and the model stays owned by Card. A failed
        // load is reported with EXPECT, because ASSERT cannot be used in a function that returns a
        // value; callers must therefore check the result for null.
        QQuickItem *view = harness.load("Vesk.Monitor", "DevicesSection",
                                        {{"model", QVariant::fromValue(static_cast<QObject *>(&model))}}, kCard);
        EXPECT_NE(view, nullptr) << harness.errors().toStdString();
        return view;
    }
    // Opens the output menu and waits until `first` shows in it.
    void openMenu(QQuickItem *view, const QString &first = "Built-in Speakers")
    {
        SceneItems::click(harness.window(), *SceneItems::named(view, "outputMenuButton"));
        // QTRY_VERIFY runs the event loop between its tries, which the menu needs in order to open
        // at all. The name waited for has to be one of the sinks the test has set.
        QTRY_VERIFY(outputItem(harness.window(), first) != nullptr);
        SceneItems::settle();
    }

    // The order matters. The model takes pointers to audio and bluetooth, so both come before it.
    // The harness comes last and is therefore destroyed first, which takes the view away before
    // the model it is bound to.
    ManualClock clock;
    ScriptedAudioOutputs audio;
    ScriptedBluetooth bluetooth;
    DevicesModel model{&audio, &bluetooth};
    ViewHarness harness;
};

} // namespace

// Five states in two languages make ten runs, and each run has a Card of its own, so no state sees
// what an earlier one left in the model.
TEST(DevicesSection, ShowsTheOutputAndEachStateOfTheBluetoothList)
{
    TempHome home;
    const QString folder = SceneItems::screensDir("devices");
    // Each state the card is seen in, and what it then reads.
    const struct
    {
        // The picture name also labels the failure trace. The reach step runs on a card that is
        // already loaded, so the view has to follow the change; the check step compares English
        // texts.
        const char *picture;
        std::function<void(Card &)> reach;
        std::function<void(QQuickItem *)> check;
    } states[] = {
        {"reading", [](Card &) {},
         [](QQuickItem *view) {
             EXPECT_EQ(textOf(SceneItems::named(view, "outputName")), "Built-in Speakers");
             EXPECT_EQ(SceneItems::named(view, "outputSymbol")->property("name").toString(), "laptopcomputer");
             EXPECT_EQ(textOf(SceneItems::named(view, "bluetoothState")), "Reading Bluetooth devices…");
         }},
        {"no-devices", [](Card &card) { card.bluetooth.fail(); },
         [](QQuickItem *view) {
             // A read that failed ends in the same words as a list without devices, so the card
             // does not stay at "Reading".
             EXPECT_EQ(textOf(SceneItems::named(view, "bluetoothState")), "No Bluetooth devices connected");
         }},
        {"earbuds-low",
         [](Card &card) {
             // The levels sit around the point where the colour turns: 15 and 20 are drawn in red,
             // 21 in the primary colour. They are given out of name order, so the check also
             // proves the sorting: Magic Trackpad, Mouse M650, Studio Buds.
             card.bluetooth.answer({{"Studio Buds", "audio-headphones", 15},
                                    {"Magic Trackpad", "", 20},
                                    {"Mouse M650", "input-mouse", 21}});
         },
         [](QQuickItem *view) {
             EXPECT_EQ(SceneItems::named(view, "bluetoothState"), nullptr);
             const QList<QQuickItem *> percents = itemsNamed(view, "levelPercent");
             // ASSERT leaves only this lambda, which is enough to keep the loop below from
             // indexing a shorter list. The picture is still saved afterwards.
             ASSERT_EQ(percents.size(), 3);
             // Sorted by name; one number each, without a label.
             const struct
             {
                 const char *text;
                 QColor color;
             } expected[] = {{"20%", Colors::shared()->red()},
                             {"21%", Colors::shared()->primary()},
                             {"15%", Colors::shared()->red()}};
             for (int i = 0; i < 3; ++i) {
                 EXPECT_EQ(textOf(percents[i]), expected[i].text);
                 // Compared as 8-bit rgba values, since QColor's own equality also looks at the
                 // colour spec and the finer channel values.
                 EXPECT_EQ(percents[i]->property("color").value<QColor>().rgba(), expected[i].color.rgba());
             }
             EXPECT_TRUE(itemsNamed(view, "levelLabel").isEmpty());
         }},
        {"keyboard-no-level",
         [](Card &card) {
             // The empty braces mean that the device reports no level, which is not the same as a
             // level of 0. The row then says "Connected" and has no percentage.
             card.bluetooth.answer({{"Keyboard K380", "input-keyboard", {}}});
         },
         [](QQuickItem *view) {
             QQuickItem *keyboard = SceneItems::named(view, "device_Keyboard K380");
             ASSERT_NE(keyboard, nullptr);
             EXPECT_NE(SceneItems::findItem(keyboard, "Connected"), nullptr);
             EXPECT_TRUE(itemsNamed(view, "levelPercent").isEmpty());
         }},
        // The default is not among the outputs: "Unknown" and the plain speaker.
        {"unknown-output",
         [](Card &card) {
             card.bluetooth.answer({{"AirPods Pro", "audio-headset", 64}, {"Xbox Wireless", "gamepad", 88}});
             card.audio.setSinks({}, false);
             card.audio.setDefault(9);
         },
         [](QQuickItem *view) {
             EXPECT_EQ(textOf(SceneItems::named(view, "outputName")), "Unknown");
             EXPECT_EQ(SceneItems::named(view, "outputSymbol")->property("name").toString(), "speaker.wave.2");
         }},
    };
    for (const auto &state : states) {
        for (const char *lang : {"en", "zh"}) {
            SCOPED_TRACE(std::string(state.picture) + " " + lang);
            // Set before the Card is made, so that the view is created in this language.
            Defaults::shared().setValue("language", QString::fromLatin1(lang));
            Card card;
            card.audio.setSinks({sink(1, "Built-in Speakers", "pci"), sink(2, "USB Audio", "usb")}, false);
            card.audio.setDefault(1, false);
            QQuickItem *view = card.load();
            ASSERT_NE(view, nullptr);
            // Appearing read the outputs and asked for Bluetooth.
            EXPECT_EQ(card.bluetooth.reads, 1);
            // Comes after the count of reads, so that the count covers nothing but what loading
            // the view caused.
            state.reach(card);
            SceneItems::settle();
            if (QLatin1String(lang) == QLatin1String("en"))
                state.check(view);
            SceneItems::savePicture(card.harness.window(), folder, QString::fromLatin1(state.picture) + '_' + lang);
            EXPECT_TRUE(card.harness.warnings().isEmpty()) << card.harness.warnings().join('\n').toStdString();
        }
    }
    // The settings are shared between tests, and others here compare English texts.
    Defaults::shared().setValue("language", QStringLiteral("en"));
}

// A device's name is its owner's (a Bluetooth device names itself over the
// air): one written as markup is shown as written, neither drawn nor made
// to load the picture it names.
TEST(DevicesSection, NamesWrittenAsMarkupAreShownAsWritten)
{
    TempHome home;
    const QString picture = QDir(home.path()).filePath(QStringLiteral("wide.png"));
    // The picture has to be a real file. If the markup were drawn, its 300 pixels would push the
    // heights past the limits below; a picture that could not be loaded might leave them small and
    // prove nothing.
    QImage wide(600, 300, QImage::Format_ARGB32);
    wide.fill(Qt::black);
    ASSERT_TRUE(wide.save(picture));
    const QString name = QStringLiteral("<b>Buds</b> <img src=\"file://%1\">").arg(picture);
    Card card;
    card.audio.setSinks({sink(1, name, "usb")}, false);
    card.audio.setDefault(1, false);
    // The model is filled before the view is loaded, so the names are there from the first layout.
    // One name serves as sink and as Bluetooth device, which covers the output line, the device
    // row and the menu entry.
    card.model.refreshOutputs();
    card.model.refreshBluetooth(true);
    card.bluetooth.answer({{name, "audio-headphones", 50}});
    QQuickItem *view = card.load();
    ASSERT_NE(view, nullptr);
    SceneItems::settle();
    const QQuickItem *output = SceneItems::named(view, "outputName");
    ASSERT_NE(output, nullptr);
    // This alone is not proof, as a text item returns its source string even when it draws it as
    // rich text. The heights below show how it was drawn.
    EXPECT_EQ(textOf(const_cast<QQuickItem *>(output)), name);
    const QQuickItem *device = SceneItems::named(view, "device_" + name);
    ASSERT_NE(device, nullptr);
    // One line each, not the 300-pixel picture.
    EXPECT_LT(output->property("contentHeight").toReal(), 40);
    EXPECT_LT(device->height(), 40);
    // The name has to be passed, because the default entry, "Built-in Speakers", is not among the
    // sinks here.
    card.openMenu(view, name);
    const QQuickItem *item = outputItem(card.harness.window(), name);
    ASSERT_NE(item, nullptr);
    EXPECT_LT(item->height(), 60);
}

TEST(DevicesSection, MenuListsTheOutputsWithACheckmarkOnTheCurrentOne)
{
    TempHome home;
    const QString folder = SceneItems::screensDir("devices");
    const auto symbolOf = [](QQuickItem *item) {
        return SceneItems::named(item, "outputItemSymbol")->property("name").toString();
    };
    for (const char *lang : {"zh", "en"}) {
        SCOPED_TRACE(lang);
        Defaults::shared().setValue("language", QString::fromLatin1(lang));
        Card card;
        card.audio.setSinks({sink(1, "Built-in Speakers", "pci"), sink(2, "USB Audio", "usb")}, false);
        card.audio.setDefault(1, false);
        QQuickItem *view = card.load();
        ASSERT_NE(view, nullptr);
        card.bluetooth.answer({{"Keyboard K380", "input-keyboard", {}}});
        card.openMenu(view);
        QQuickWindow *window = card.harness.window();
        QQuickItem *builtIn = outputItem(window, "Built-in Speakers");
        QQuickItem *usb = outputItem(window, "USB Audio");
        ASSERT_NE(builtIn, nullptr);
        ASSERT_NE(usb, nullptr);
        // The checkmark takes the place of the output's own symbol: sink 1 would otherwise show
        // "laptopcomputer". The other entry keeps the symbol of its kind.
        EXPECT_EQ(symbolOf(builtIn), "checkmark");
        EXPECT_EQ(symbolOf(usb), "cable.connector");
        SceneItems::savePicture(window, folder, QStringLiteral("menu-open_") + lang);
        if (QLatin1String(lang) == QLatin1String("zh"))
            continue;

        // Choosing the current one asks again and keeps the checkmark.
        SceneItems::click(window, *builtIn);
        // The request goes out although sink 1 is already the current one, so the list holds its
        // id once. The wait allows for a click that takes effect later.
        QTRY_COMPARE(card.audio.requests, QList<quint32>{1});
        card.openMenu(view);
        EXPECT_EQ(symbolOf(outputItem(window, "Built-in Speakers")), "checkmark");
        EXPECT_EQ(card.model.current(), 1u);
        EXPECT_TRUE(card.harness.warnings().isEmpty()) << card.harness.warnings().join('\n').toStdString();
    }
}

// The output menu wears the theme it opens in, also after a change of theme
// while the panel stays: a menu in a window of its own keeps the colours it
// first took from the window, so the menu carries them itself.
TEST(DevicesSection, TheOutputMenuWearsTheThemeItOpensIn)
{
    TempHome home;
    Card card;
    card.audio.setSinks({sink(1, "Built-in Speakers", "pci")}, false);
    card.audio.setDefault(1, false);
    QQuickItem *view = card.load();
    ASSERT_NE(view, nullptr);
    // A Qt Quick popup is a QObject and not an item, so it is found through the object tree. The
    // same menu object serves all three rounds.
    auto *menu = view->findChild<QObject *>(QStringLiteral("outputMenu"));
    ASSERT_NE(menu, nullptr);
    // The first round opens the menu before any change, the second after one, and the third shows
    // that the colours also find their way back.
    for (const char *theme : {"cocoa", "night", "cocoa"}) {
        SCOPED_TRACE(theme);
        Defaults::shared().setValue(QStringLiteral("theme"), QString::fromLatin1(theme));
        SceneItems::settle();
        card.openMenu(view);
        const auto *plate = menu->property("background").value<QQuickItem *>();
        QQuickItem *label = SceneItems::find(outputItem(card.harness.window(), "Built-in Speakers"),
                                             [](const QQuickItem &item) { return item.inherits("QQuickText"); });
        ASSERT_TRUE(plate && label);
        const QColor ground = plate->property("color").value<QColor>();
        EXPECT_EQ(ground, Theme::palette(Theme::current()).surface) << ground.name().toStdString();
        // The text colour may be translucent, so it is first laid over the plate; the contrast is
        // then measured between the colour really seen and the plate.
        EXPECT_GE(Palette::contrastRatio(Palette::over(label->property("color").value<QColor>(), ground), ground),
                  Palette::kTextContrast);
        QMetaObject::invokeMethod(menu, "close");
        // Waits until the menu is gone, so that the next round opens it anew instead of clicking
        // while the old one still shows.
        QTRY_VERIFY(!menu->property("visible").toBool());
    }
    Defaults::shared().remove(QStringLiteral("theme"));
}

// Follows a headset from the bus to the menu. D-Bus answers arrive in their own time and are
// waited for, while the model's reload delay runs on the manual clock.
TEST(DevicesSection, ConnectingHeadsetShowsUpAndCanBeChosen)
{
    PrivateMockBus bluez(
        {.name = "org.bluez", .path = "/", .interface = "org.bluez.Mock", .templateName = "bluez5", .system = true});
    ASSERT_TRUE(bluez.isUp()) << bluez.error().toStdString();
    // Has to be set before the BlueZ reader is made below, so that it finds the private bus and
    // not the machine's own.
    qputenv("VESK_TEST_SYSTEM_BUS", bluez.address().toUtf8());
    ASSERT_TRUE(bluez.call("org.bluez.Mock", "AddAdapter", {QString("hci0"), QString("vesk-test")}));

    ManualClock clock;
    Clock::install(&clock);
    ScriptedAudioOutputs audio;
    platform::BlueZDevices bluetooth;
    DevicesModel model(&audio, &bluetooth);
    audio.setSinks({sink(1, "Built-in Speakers", "pci")}, false);
    audio.setDefault(1, false);
    ViewHarness harness;
    QQuickItem *view = harness.load("Vesk.Monitor", "DevicesSection",
                                    {{"model", QVariant::fromValue(static_cast<QObject *>(&model))}}, kCard);
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    QTRY_VERIFY(model.loadedOnce());
    EXPECT_EQ(textOf(SceneItems::named(view, "bluetoothState")), "No Bluetooth devices connected");

    // The headset connects at 15 %, and the server adds its sink.
    const QString path = "/org/bluez/hci0/dev_11_22_33_44_55_66";
    const QString mock = "org.freedesktop.DBus.Mock";
    // The mock derives the object path from the address, 11:22:33:44:55:66 becoming
    // dev_11_22_33_44_55_66. It must match the path above, because the next two calls are sent to
    // that object.
    ASSERT_TRUE(bluez.call("org.bluez.Mock", "AddDevice",
                           {QString("hci0"), QString("11:22:33:44:55:66"), QString("WH-1000XM4")}));
    ASSERT_TRUE(bluez.call(mock, "UpdateProperties",
                           {QString("org.bluez.Device1"), QVariantMap{{"Icon", "audio-headset"}, {"Connected", true}}},
                           path));
    // BlueZ gives the percentage as a D-Bus byte, hence uchar; a plain 15 would travel as an int.
    // The QDBusVariant is there because AddProperty takes its value as a variant.
    ASSERT_TRUE(bluez.call(mock, "AddProperty",
                           {QString("org.bluez.Battery1"), QString("Percentage"),
                            QVariant::fromValue(QDBusVariant(QVariant::fromValue(uchar(15))))},
                           path));
    ScriptedAudioOutputs::Sink headset{
        2, "WH-1000XM4", SinkFacts{.driver = "module-bluez5-device.c", .name = "bluez_sink.11", .bus = "bluetooth"}};
    audio.addSink(headset);

    // The reload waits for 1500 on the clock. At 1400 the check finds it not yet due and nothing
    // is loading; the further 100 makes it due, and the next check starts the read.
    clock.advance(1400);
    model.pendingReload().check();
    EXPECT_FALSE(model.loading());
    clock.advance(100);
    model.pendingReload().check();
    QTRY_COMPARE(model.devices().size(), 1);
    SceneItems::settle();
    QQuickItem *row = SceneItems::named(view, "device_WH-1000XM4");
    ASSERT_NE(row, nullptr);
    QQuickItem *percent = SceneItems::named(row, "levelPercent");
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(textOf(percent), "15%");
    EXPECT_EQ(percent->property("color").value<QColor>().rgba(), Colors::shared()->red().rgba());

    SceneItems::click(harness.window(), *SceneItems::named(view, "outputMenuButton"));
    QQuickItem *item = nullptr;
    // The assignment inside the condition keeps the item that the successful try found. It is
    // looked up afresh after each opening, as an entry from an earlier one may no longer exist.
    QTRY_VERIFY((item = outputItem(harness.window(), "WH-1000XM4")) != nullptr);
    SceneItems::settle();
    SceneItems::click(harness.window(), *item);
    QTRY_COMPARE(model.current(), 2u);
    EXPECT_EQ(textOf(SceneItems::named(view, "outputName")), "WH-1000XM4");
    EXPECT_EQ(SceneItems::named(view, "outputSymbol")->property("name").toString(), "headphones");
    SceneItems::click(harness.window(), *SceneItems::named(view, "outputMenuButton"));
    QTRY_VERIFY((item = outputItem(harness.window(), "WH-1000XM4")) != nullptr);
    EXPECT_EQ(SceneItems::named(item, "outputItemSymbol")->property("name").toString(), "checkmark");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();

    // The clock is a local of this test, so it must be taken out before it goes. The variable is
    // cleared too, as the private bus ends with the test.
    Clock::install(nullptr);
    qunsetenv("VESK_TEST_SYSTEM_BUS");
}
