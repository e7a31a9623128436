/*
 * Runs the mascot's hero view in a host window, with made-up disk and memory figures, a temporary
 * thermal folder and the fixture's clock, and checks what the user would see and click. Two kinds
 * of time run side by side: the brain's moves only through run(), while fades, menus and
 * measurements take real time and are polled. A test sets its figures and settings, calls open(),
 * which fills window, view and state for the other helpers, and then drives the hero through its
 * brain, its properties or mouse clicks. The last test saves a picture of each situation in both
 * languages.
 */
#include "MascotFixture.h"
#include "design/DesignSettings.h"
#include "foundation/Defaults.h"
#include "mascot/PemmoBrain.h"
#include "mascot/PemmoFeeder.h"
#include "mascot/PemmoHeroState.h"
#include "mascot/PemmoMachine.h"
#include "mascot/PemmoMemory.h"
#include "mascot/PemmoVitals.h"
#include "support/FakeSystemStatus.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kViews = QStringLiteral(VESK_MASCOT_TEST_VIEWS);
// A decimal gigabyte, 10^9 bytes, not 2^30.
constexpr qint64 GB = 1'000'000'000;

// Only the free space varies between tests, out of a fixed 500 GB. In the tests below 100 GB is
// roomy, 10 GB makes the hero feel cramped and 3 GB brings the crowd at level 2.
platform::VolumeCapacity volumeWith(qint64 free)
{
    platform::VolumeCapacity capacity;
    capacity.ok = true;
    capacity.total = 500 * GB;
    capacity.available = free;
    return capacity;
}

void hotZone(const QString &root)
{
    // The folder copies the layout of Linux's thermal zones in sysfs.
    const QString base = root + QStringLiteral("/thermal_zone0/");
    QDir().mkpath(base);
    // The kernel gives these temperatures in thousandths of a degree: 95000 is 95 °C, ten degrees
    // past the passive trip point at 85 °C.
    for (const auto &[name, text] :
         {std::pair{"temp", "95000"}, {"trip_point_0_type", "passive"}, {"trip_point_0_temp", "85000"}}) {
        QFile file(base + QString::fromLatin1(name));
        // A failed assertion leaves only this helper; the test is marked as failed but goes on in
        // its caller.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(text) + '\n');
    }
}

// The hero in its host window on the fixture's clock: the brain's time moves
// only through its timeline; the machine is the test's.
class HeroViewTest : public MascotFixture
{
protected:
    void SetUp() override
    {
        MascotFixture::SetUp();
        // A roomy disk and a tenth of the memory in use: each test starts from a calm hero and
        // changes only what it is about.
        volumes.figures = volumeWith(100 * GB);
        memory.physical = 100;
        memory.used = 10;
        // Nothing listens at this bus address, so the state of the computer running the tests
        // cannot slip in through it.
        PemmoMachine::shared().setSources(thermal.path(), QStringLiteral("unix:path=/nonexistent/vesk-test-bus"));
    }
    void TearDown() override
    {
        // The views go first, while the fakes and the fixture they work with are still there.
        harness.reset();
        DesignSettings::reducedEffects.set(false);
        // The machine is shared and outlives the test; it would otherwise keep the path of a
        // thermal folder that is deleted with this object.
        PemmoMachine::shared().setSources({}, {});
        MascotFixture::TearDown();
    }
    // Returns false instead of asserting, because an assertion here would not stop the calling
    // test; callers wrap it in ASSERT_TRUE. It may be called again within a test: the new harness
    // replaces the old one, and pointers fetched from the earlier window must be looked up again.
    bool open()
    {
        harness = std::make_unique<ViewHarness>();
        window = harness->loadWindow(QUrl::fromLocalFile(kViews + QStringLiteral("/HeroHost.qml")));
        if (!window)
            return false;
        view = SceneItems::named(window->contentItem(), QStringLiteral("hero"));
        state = view ? view->property("state").value<PemmoHeroState *>() : nullptr;
        if (!state)
            return false;
        // A fixed seed makes the brain's random choices the same in every run.
        state->brain()->setRandomSeed(11);
        state->setSenses(&senses);
        // Returning only after a first measurement means that figures set before open() already
        // show in the hero.
        awaitMeasure();
        return true;
    }
    void awaitMeasure()
    {
        state->refreshVitals(true);
        // Both conditions are needed: the vitals stay ready from an earlier round, so readiness
        // alone would let a test go on with old figures while the new measurement is still
        // running.
        EXPECT_TRUE(QTest::qWaitFor([&] { return state->vitalsReady() && !state->measuring(); }, 30000));
        SceneItems::settle();
    }
    void run(double seconds)
    {
        // Moves the brain's timeline together with the fixture's clock, in whole milliseconds:
        // run(0.4) is 400. No real time passes, so run(90) does not wait a minute and a half.
        state->brain()->timeline().advance(clock, qint64(seconds * 1000));
        SceneItems::settle();
    }
    QQuickItem *item(const char *name) const
    {
        // Looked up afresh on each call, since some items exist only while they are shown. The
        // result can be null.
        return SceneItems::named(window->contentItem(), QString::fromLatin1(name));
    }
    // Waits for the effect's fade to end.
    bool fadedIn(const char *name)
    {
        // The item is fetched again in each round, so this also waits for one that is not there
        // yet.
        return QTest::qWaitFor([&] { return item(name) && item(name)->opacity() == 1.0; }, 10000);
    }
    // The effects that fade in and out have reached what they show.
    bool effectsSettled() const
    {
        const auto at = [&](const char *name, bool shown) {
            auto *effect = view->findChild<QQuickItem *>(QString::fromLatin1(name));
            return effect && effect->opacity() == (shown ? 1.0 : 0.0);
        };
        // Each effect is compared with the state that should show it, so both a fade still under
        // way and an effect wrongly left on screen count as unsettled.
        return at("heroBubble", !state->bubbleText().isEmpty()) && at("heroCrowd", state->crowdLevel() > 0)
               && at("heroHunger", state->brain()->hungry());
    }
    // Hands the paths to the hero as a drop would, and waits for its dialog.
    void feed(const QStringList &paths)
    {
        state->feeder()->feed(paths);
        // The plan comes some time after the paths are handed over, and the dialog opens only once
        // it is there, so the two waits have to be in this order.
        EXPECT_TRUE(QTest::qWaitFor([&] { return state->feeder()->hasPlan(); }, 30000));
        auto *dialog = view->findChild<QObject *>(QStringLiteral("feastDialog"));
        // Without a dialog the left side is false and the check fails without touching a null
        // pointer.
        EXPECT_TRUE(dialog && QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, 10000));
    }
    // The pointer moved over the window a moment ago: the mascot stays awake.
    void pointerNearby() { PemmoGaze::shared().update(QPointF(360, 60)); }
    void warningsFree() { EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warnings().join('\n').toStdString(); }

    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    QTemporaryDir thermal;
    // Declared after the fakes and the thermal folder: members are destroyed in reverse order, so
    // the views never outlast what they read from.
    std::unique_ptr<ViewHarness> harness;
    QQuickWindow *window = nullptr;
    QQuickItem *view = nullptr;
    PemmoHeroState *state = nullptr;
};

TEST_F(HeroViewTest, TheBusyLayerAnimatesOnlyWhileBusy)
{
    ASSERT_TRUE(open());
    QObject *timeline = view->findChild<QObject *>(QStringLiteral("heroTimeline"));
    ASSERT_NE(timeline, nullptr);
    EXPECT_FALSE(timeline->property("running").toBool()) << "idle: drawn once per change";
    // These are the properties a page sets on the hero; the broom is what turns the mode into
    // "sweep" below.
    view->setProperty("busy", true);
    view->setProperty("prop", QStringLiteral("broom"));
    view->setProperty("status", QStringLiteral("Sweeping caches…"));
    SceneItems::settle();
    EXPECT_TRUE(timeline->property("running").toBool());
    EXPECT_EQ(state->mode(), QStringLiteral("sweep"));
    ASSERT_TRUE(fadedIn("heroBubble"));
    EXPECT_EQ(item("heroBubble")->property("text").toString(), QStringLiteral("Sweeping caches…"));
    // Reduced effects: nothing moves, the eyes look ahead, no "z".
    DesignSettings::reducedEffects.set(true);
    // The view is still busy here, so the timeline stops because of the setting and not because
    // the work ended.
    SceneItems::settle();
    EXPECT_FALSE(timeline->property("running").toBool());
    EXPECT_EQ(state->mode(), QStringLiteral("off"));
    EXPECT_EQ(item("heroLayer")->property("gaze").toPointF(), QPointF(0, 0));
    EXPECT_EQ(item("heroZ"), nullptr);
    warningsFree();
}

TEST_F(HeroViewTest, TheBubbleSwitchesSideAndCrowdAndSweatShow)
{
    ASSERT_TRUE(open());
    // Lets the greeting pass, so its bubble is not taken for the one under test.
    run(30);
    state->brain()->say(QStringLiteral("Hi"), 5);
    ASSERT_TRUE(fadedIn("heroBubble"));
    QQuickItem *bubble = item("heroBubble");
    QQuickItem *block = item("heroBlock");
    ASSERT_TRUE(bubble && block);
    // The bubble's left edge, in the block's coordinates, lies past the block's middle.
    EXPECT_GT(bubble->mapToItem(block, QPointF(0, 0)).x(), block->width() / 2) << "on the right in the middle";
    // Walks toward the right side, where a bubble on the right would lack room.
    state->brain()->spawn(state->brain()->walk(0.8));
    run(4);
    state->brain()->say(QStringLiteral("Hi"), 5);
    SceneItems::settle();
    EXPECT_TRUE(state->bubbleLeft());
    // Now the bubble's right edge has to lie before the middle, so it stands entirely on the left
    // half.
    EXPECT_LT(bubble->mapToItem(block, QPointF(bubble->width(), 0)).x(), block->width() / 2);

    volumes.figures = volumeWith(3 * GB);
    // New figures take effect only with a measurement, so changing them alone would leave the
    // crowd away.
    awaitMeasure();
    ASSERT_TRUE(fadedIn("heroCrowd"));
    EXPECT_EQ(item("heroCrowd")->property("level").toInt(), 2);
    EXPECT_TRUE(item("heroSweat")->isVisible());
    EXPECT_EQ(state->shownMood(), QStringLiteral("worried"));
    warningsFree();
}

// At every text size the first greeting reads whole in its two lines, and the
// bubble keeps below the hero's top, where the page's text above it lies.
TEST_F(HeroViewTest, TheBubbleReadsWholeAndKeepsBelowTheTextAboveAtEveryTextSize)
{
    // The line below is made in the language set at that moment, so this has to come first.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    const QString greeting = PemmoBrain::greetingLine({PemmoMemory::Greeting::Kind::firstMeet});
    for (const double scale : {1.0, 1.15, 1.3}) {
        SCOPED_TRACE(scale);
        DesignSettings::textScale.set(scale);
        // The hero is opened anew for each size, after the size is set, as it would be at the
        // start of the application.
        ASSERT_TRUE(open());
        run(30);
        state->brain()->say(greeting, 5);
        ASSERT_TRUE(fadedIn("heroBubble"));
        // While the bubble still grows in, its mapped position is not its final one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return item("heroBubble")->scale() == 1.0; }, 10000));
        QQuickItem *text = item("bubbleText");
        ASSERT_NE(text, nullptr);
        // The label adds word joiners to keep phrases together; they are taken out before
        // comparing with the plain greeting.
        EXPECT_EQ(text->property("text").toString().remove(QChar(0x2060)), greeting);
        EXPECT_FALSE(text->property("truncated").toBool());
        EXPECT_GE(item("heroBubble")->mapToItem(view, QPointF(0, 0)).y(), 0.0);
        warningsFree();
    }
    // The text size is a shared setting, so it goes back to standard for the tests that follow.
    DesignSettings::textScale.set(1.0);
}

// The Home page draws the hero at 0.62 of its orb: 126.48 points, or 104.16
// in a window too low for the large orb. The bubble's room follows the text,
// not the figure: the longest lines read whole beside either figure, at the
// standard and the largest text size.
TEST_F(HeroViewTest, TheLongestLinesReadWholeBesideEitherFigureOfTheHomePage)
{
    struct Line
    {
        const char *language;
        QString text;
    };
    // The English lines below are built right here, in the language set now; switching it later
    // would not change their text.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    const Line lines[] = {
        {"en", PemmoBrain::mealLine(1, 4)},
        {"en", PemmoVitals::line(PemmoVitals::Kind::tight, 12'345'678'901)},
        {"en", PemmoBrain::greetingLine({PemmoMemory::Greeting::Kind::away, 12})},
        {"zh", QStringLiteral("今天吃得够饱啦，缓存还会再长，不用老清哦")},
        {"zh", QStringLiteral("已经连续用了 2 小时啦，喝口水、起来走走吧～")},
    };
    // These are 0.62 × 204 and 0.62 × 168. The size is set after opening, because the host window
    // brings its own.
    for (const double figure : {126.48, 104.16}) {
        for (const double scale : {1.0, 1.3}) {
            DesignSettings::textScale.set(scale);
            ASSERT_TRUE(open());
            view->setProperty("size", figure);
            run(30);
            for (const Line &line : lines) {
                SCOPED_TRACE(testing::Message() << figure << " at " << scale << ": " << line.text.toStdString());
                // The label breaks lines by the rules of the language in use, so the setting has
                // to match the line being shown.
                Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(line.language));
                state->brain()->say(line.text, 5);
                run(0.5);
                ASSERT_TRUE(fadedIn("heroBubble"));
                QQuickItem *text = item("bubbleText");
                ASSERT_NE(text, nullptr);
                EXPECT_EQ(text->property("text").toString().remove(QChar(0x2060)), line.text);
                EXPECT_FALSE(text->property("truncated").toBool());
            }
        }
    }
    DesignSettings::textScale.set(1.0);
    warningsFree();
}

// A secondary click opens the menu: its saying speaks, "Free Up Space"
// (only while the disk is short of room) asks for the junk page, the
// collection item opens the flavour collection, and Escape closes it.
TEST_F(HeroViewTest, TheMenuSpeaksOpensThePageAndTheCollection)
{
    volumes.figures = volumeWith(10 * GB);
    ASSERT_TRUE(open());
    window->resize(720, 640); // room for the whole menu
    run(12);
    // The view is known here only as a plain QQuickItem, so its QML signal has to be named by a
    // string. The spy must exist before the click that sends it.
    QSignalSpy pages(view, SIGNAL(openPage(QString)));
    // The menu is made at its first opening.
    EXPECT_EQ(view->findChild<QObject *>(QStringLiteral("heroMenu")), nullptr);
    // Both helpers below share this pointer: openMenu sets it, so choose may only be called after
    // it.
    QObject *menu = nullptr;
    QQuickItem *touch = item("heroTouch");
    ASSERT_NE(touch, nullptr);
    const auto openMenu = [&] {
        const QPointF at = touch->mapToScene(QPointF(touch->width() / 2, touch->height() / 2));
        QTest::mouseClick(window, Qt::RightButton, {}, at.toPoint());
        // Searched for after the click, because the first click is what creates the menu.
        menu = view->findChild<QObject *>(QStringLiteral("heroMenu"));
        // Open, its entrance done, so a click lands where the entry is drawn.
        return menu
               && QTest::qWaitFor(
                   [&] {
                       return menu->property("opened").toBool() && menu->property("opacity").toDouble() == 1.0
                              && menu->property("scale").toDouble() == 1.0;
                   },
                   10000);
    };
    // False when the entry is missing. Otherwise it waits until the menu has gone, so the next
    // openMenu does not find it still closing.
    const auto choose = [&](const char *name) {
        QQuickItem *entry = item(name);
        if (!entry)
            return false;
        SceneItems::click(window, *entry);
        return QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 10000);
    };

    ASSERT_TRUE(openMenu());
    // The first visit made the memory: affinity 0.
    EXPECT_EQ(item("menuGrowth")->property("text").toString(), QStringLiteral("30 more to become Cup Pemmo"));
    EXPECT_TRUE(item("menuFeel")->property("text").toString().startsWith(QStringLiteral("A bit cramped")));
    ASSERT_TRUE(choose("menuWisdom"));
    // The bubble is optional; an absent one counts as empty and fails here.
    EXPECT_FALSE(state->brain()->bubble().value_or(QString()).isEmpty()) << "a saying";

    ASSERT_TRUE(openMenu());
    ASSERT_TRUE(choose("menuFreeUp"));
    // Has to stop the test when it fails, since the next line reads the first element and an empty
    // list has none.
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages.first().first().toString(), QStringLiteral("junk"));

    ASSERT_TRUE(openMenu());
    EXPECT_EQ(item("menuFlavors")->property("text").toString(), QString::fromUtf8("Flavor Collection (0/19)…"));
    ASSERT_TRUE(choose("menuFlavors"));
    EXPECT_TRUE(view->property("showDex").toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return item("dexGrid") != nullptr; }, 10000));

    // The menu must not offer the entry once there is room, so the new figures are measured before
    // it is opened again.
    volumes.figures = volumeWith(100 * GB);
    view->setProperty("showDex", false);
    awaitMeasure();
    ASSERT_TRUE(openMenu());
    EXPECT_EQ(item("menuFreeUp"), nullptr) << "room enough";
    // Escape closes the menu, as a menu's cancel key does.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 10000));
    warningsFree();
}

// At the Extra Large text size the outfit line of the menu wraps before its
// schedule, never inside it ("Now: Off the Clock (18–23 (Fridays from" over
// "17))"), in both languages.
TEST_F(HeroViewTest, TheMenusOutfitLineKeepsItsScheduleWhole)
{
    volumes.figures = volumeWith(100 * GB);
    // The clock is set before opening, so the outfit is chosen for this hour from the start.
    clock.setNow(localAt(17, QTime(19, 0))); // a Thursday evening: off the clock
    Defaults::shared().setValue(QStringLiteral("textScale"), 1.3);
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        ASSERT_TRUE(open());
        window->resize(720, 640);
        run(2);
        QQuickItem *touch = item("heroTouch");
        ASSERT_NE(touch, nullptr);
        QTest::mouseClick(window, Qt::RightButton, {}, touch->mapToScene(touch->boundingRect().center()).toPoint());
        QObject *menu = view->findChild<QObject *>(QStringLiteral("heroMenu"));
        ASSERT_TRUE(menu && QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 10000));
        QQuickItem *line = item("menuNow");
        // The text is laid out by the first child of the menu line, not by the line item itself,
        // so that child has to exist.
        ASSERT_TRUE(line && !line->childItems().isEmpty());
        const QQuickItem &label = *line->childItems().first();
        QString text = label.property("text").toString();
        // Comparing with a std::string compares the letters and not the pointers. Chinese uses the
        // full-width bracket U+FF08.
        ASSERT_TRUE(text.remove(QChar(0x2060)).contains(lang == std::string("en") ? u'(' : QChar(0xff08)))
            << text.toStdString();
        const QList<int> lengths = SceneItems::lineLengths(label);
        ASSERT_EQ(lengths.size(), 2) << "wraps once";
        // The line lengths count the word joiners, so the second line is cut from the label's full
        // text and cleaned only afterwards.
        const QString second = label.property("text").toString().mid(lengths[0]).remove(QChar(0x2060));
        EXPECT_TRUE(second.startsWith(u'(') || second.startsWith(QChar(0xff08))) << second.toStdString();
        QTest::keyClick(window, Qt::Key_Escape);
        // Closes this language's window before the next pass sets the other language and opens a
        // new one.
        harness.reset();
    }
    // Removed rather than set to a value, so later tests see settings that were never touched.
    Defaults::shared().remove(QStringLiteral("textScale"));
    Defaults::shared().remove(QStringLiteral("language"));
}

TEST_F(HeroViewTest, Pictures)
{
    struct Case
    {
        const char *name;
        // Decides the growth stage: in the last four cases 0 is liquid, 40 the cup, 120 the
        // unmolding and 300 done.
        qint64 affinity;
        // Runs after open() and after the greeting, and brings the hero into the state to be
        // pictured. The cases live only within this test, as they capture it by reference.
        std::function<void()> pose;
    };
    const Case cases[] = {
        {"idle", 120, [] {}},
        {"walking", 120,
         [&] {
             // Caught mid-walk, on its own (the life loop held).
             state->brain()->setMode(QStringLiteral("hold"));
             state->brain()->spawn(state->brain()->walk(-0.7));
             // Short enough to stop while the walk is still going on.
             run(1.2);
         }},
        {"patrol", 120,
         [&] {
             view->setProperty("busy", true);
             view->setProperty("prop", QStringLiteral("magnifier"));
             view->setProperty("patrolling", true);
             view->setProperty("status", QStringLiteral("Looking around… 40%"));
             run(2.5);
         }},
        {"sweep", 120,
         [&] {
             view->setProperty("busy", true);
             view->setProperty("prop", QStringLiteral("broom"));
             run(2.2);
         }},
        {"dozing", 120,
         [&] {
             // A minute and a half with no pointer nearby is enough for the hero to fall asleep.
             run(90);
             // The letter drifts on its own clock: caught on its way up.
             auto *letter = view->findChild<QQuickItem *>(QStringLiteral("heroZ"));
             ASSERT_NE(letter, nullptr);
             EXPECT_TRUE(state->dozeLetter());
             // The letter is first allowed to reach the end of its way and then placed by hand, so
             // that the picture shows it at the same height in every run.
             EXPECT_TRUE(QTest::qWaitFor([&] { return letter->property("p").toDouble() >= 1; }, 5000));
             letter->setProperty("p", 0.45);
         }},
        {"hungry", 120,
         [&] {
             state->brain()->feedHover(true, true);
             run(0.4);
         }},
        {"crowded", 120,
         [&] {
             volumes.figures = volumeWith(3 * GB);
             awaitMeasure();
         }},
        {"hot", 120,
         [&] {
             hotZone(thermal.path());
             // The thermal files appear only after the hero has opened, so a new measurement is
             // needed to notice them.
             awaitMeasure();
         }},
        {"menu", 120,
         [&] {
             window->resize(720, 640);
             SceneItems::settle();
             QQuickItem *touch = item("heroTouch");
             ASSERT_NE(touch, nullptr);
             const QPointF at = touch->mapToScene(QPointF(touch->width() / 2, touch->height() / 2));
             QTest::mouseClick(window, Qt::RightButton, {}, at.toPoint());
             QObject *menu = view->findChild<QObject *>(QStringLiteral("heroMenu"));
             ASSERT_NE(menu, nullptr);
             EXPECT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 10000));
         }},
        {"dialog-normal", 120,
         [&] {
             window->resize(720, 560);
             feed({home.makeFile(QStringLiteral("Downloads/Setup.dmg"), 40'000),
                   home.makeFile(QStringLiteral("Downloads/logs.zip"), 9'000)});
         }},
        {"dialog-caution", 120,
         [&] {
             window->resize(720, 600);
             feed({home.makeFile(QStringLiteral("Pictures/beach.jpg"), 30'000),
                   home.makeFile(QStringLiteral("Documents/draft.docx"), 12'000),
                   QFileInfo(home.makeDir(QStringLiteral("Applications/Foo.app/Contents"))).path()});
         }},
        {"stage-liquid", 0, [] {}},
        {"stage-cup", 40, [] {}},
        {"stage-unmolding", 120, [] {}},
        {"stage-done", 300, [] {}},
    };
    for (const char *lang : {"en", "zh"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        const QString folder = SceneItems::screensDir(QStringLiteral("mascot/hero/") + QString::fromLatin1(lang));
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            volumes.figures = volumeWith(100 * GB);
            // Clears what the hot case wrote, which would otherwise heat up every case after it,
            // the second language's included. The folder itself is made again because the machine
            // still reads from that path.
            QDir(thermal.path()).removeRecursively();
            QDir().mkpath(thermal.path());
            PemmoMemory stored = PemmoMemory::firstMeeting(clock.now().addDays(-3));
            stored.affinity = c.affinity;
            // Last seen just now, so the hero does not greet a user who was away for three days.
            stored.lastSeen = clock.now();
            // Saved before open(), so that the new hero starts out with this affinity.
            PemmoMemory::save(stored);
            ASSERT_TRUE(open());
            pointerNearby();
            run(12); // past the greeting
            // Only the dozing case is left without a pointer, since a second movement would keep
            // it awake. string_view compares the letters, not the pointers.
            if (std::string_view(c.name) != "dozing")
                pointerNearby();
            c.pose();
            SceneItems::settle();
            // A picture taken during a fade would differ from run to run.
            EXPECT_TRUE(QTest::qWaitFor([&] { return effectsSettled(); }, 10000));
            SceneItems::savePicture(window, folder, QString::fromLatin1(c.name));
            warningsFree();
        }
    }
}

} // namespace
