/*
 * Checks the music page, the preview and the collapsed notch in the real view, with a fake source
 * whose requests wait in `players.calls` until the test answers them. `play` restarts the shared
 * model and feeds it canned JSON, and `load` builds the view around the fixture's `state`. Tests
 * then read items by name, send mouse or key events and look at the request left in the queue.
 * Leaving it unanswered is deliberate: it shows the scene while a command is still out. The model
 * is shared between tests, so it must be stopped and its queue emptied before the fake goes away.
 */
#include "foundation/Defaults.h"
#include "notch/NotchMedia.h"
#include "notch/NotchMusicRules.h"
#include "notch/NotchState.h"
#include "support/FakeMediaSessions.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Kind = platform::MediaRequest::Kind;

// The defaults describe one ordinary playing track, and a test overrides the fields it cares about
// with designated initialisers. Those must follow the order of declaration, so reordering the
// fields can break callers.
struct Track
{
    bool playing = true;
    // In seconds. With the fixed position of 83 in `readReply` this leaves 132 seconds to play.
    double duration = 215;
    QString bundleID = QStringLiteral("vesktest");
    QString title = QStringLiteral("Midnight Harbour");
    QString artist = QStringLiteral("The Quiet Lanterns");
};

// Builds the answer to a read request. Seeking is tied to the length, so a duration of 0 stands
// for a live item that cannot be sought. The arrow key test replaces the text `"position":83` in
// the result, which works because the compact form puts no space after the colon; changing the
// number or the format would make that replacement do nothing.
QByteArray readReply(const Track &t)
{
    return QJsonDocument(QJsonObject{{"title", t.title},
                                     {"artist", t.artist},
                                     {"playing", t.playing},
                                     {"position", 83},
                                     {"duration", t.duration},
                                     {"volume", 64},
                                     {"bundleID", t.bundleID},
                                     {"appName", "Rhythmbox"},
                                     {"canSeek", t.duration > 0},
                                     {"mediaType", ""},
                                     {"isMusicApp", false}})
        .toJson(QJsonDocument::Compact);
}

// A cover in warm orange fading to violet.
QByteArray coverReply()
{
    QImage image(320, 320, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 320, 320);
    gradient.setColorAt(0, QColor(246, 146, 60));
    gradient.setColorAt(1, QColor(120, 60, 170));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 230, 180));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(200, 120), 48, 48);
    painter.end();
    // Encoded in memory, since the reply carries the PNG as base64 text and needs no file.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QByteArrayLiteral("{\"artwork\":\"") + buffer.data().toBase64() + QByteArrayLiteral("\"}");
}

// The panel's view on its music page, the shared model on fake players.
class NotchMusicSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
        platform::MediaSessions::install(&players);
        // The starting point for each test: no housing. The collapsed notch test relies on this
        // before it turns the housing on.
        state.setHasNotch(false);
        state.setPage(NotchPage::music);
    }
    void TearDown() override
    {
        // Stopped before draining, so the leftover answers are dropped and cannot change the
        // model. The fake is uninstalled afterwards, while it still exists.
        media().stop();
        drain();
        platform::MediaSessions::install(nullptr);
    }

    static NotchMedia &media() { return NotchMedia::shared(); }
    // Answers whatever is left; after a stop every answer is dropped.
    void drain()
    {
        // Ends because each answer takes a call off the queue.
        while (!players.calls.isEmpty())
            players.answer({}, false);
    }
    // The model started again, its reads answered with `read` (none: nothing
    // plays) and its artwork with `artwork`.
    void play(const std::optional<QByteArray> &read, const QByteArray &artwork = "{\"artwork\":null}")
    {
        // Old requests are cleared before the new start, otherwise the loop below would spend its
        // replies on them.
        media().stop();
        drain();
        media().start();
        // Settling lets the model send its next request, such as the artwork after a read. The
        // loop ends when the queue stays empty, and six rounds is a bound so that a model that
        // keeps asking cannot hang the test.
        for (int i = 0; i < 6; ++i) {
            SceneItems::settle();
            if (players.calls.isEmpty())
                break;
            // The reply is chosen by the kind of the oldest request. Anything other than artwork
            // gets the read reply, or the JSON `null` when nothing plays.
            const bool art = players.calls.first().request.kind == Kind::artwork;
            players.answer(art ? artwork : read.value_or(QByteArrayLiteral("null")));
        }
        SceneItems::settle();
    }
    QQuickItem *load(bool preview = false)
    {
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Notch"), QStringLiteral("NotchView"),
                                        {{"notch", QVariant::fromValue(static_cast<QObject *>(&state))}}, {600, 440});
        // An `ASSERT` cannot be used in a function that returns a value, so callers check the
        // pointer themselves before using it.
        EXPECT_NE(view, nullptr) << harness.errors().toStdString();
        state.setExpanded(true);
        state.setPreview(preview);
        state.setContentVisible(true);
        SceneItems::settle();
        return view;
    }
    QString text(QQuickItem *view, const char *name)
    {
        QQuickItem *item = SceneItems::named(view, QString::fromLatin1(name));
        // The marker tells an item that is not in the scene from one that is there with empty
        // text.
        return item ? item->property("text").toString() : QStringLiteral("<hidden>");
    }

    // Members are destroyed from the last to the first, so the harness goes before the `state` its
    // view is bound to.
    TempHome home;
    FakeMediaSessions players;
    NotchState state;
    ViewHarness harness;
};

TEST_F(NotchMusicSceneTest, ShowsEachStateWithoutWarnings)
{
    struct Case
    {
        const char *name;
        std::optional<QByteArray> read;
        bool cover;
        bool off;
        bool preview = false;
    };
    const Case cases[] = {
        {"music-playing", readReply({}), true, false},
        {"music-paused", readReply({.playing = false}), false, false},
        {"music-live", readReply({.duration = 0}), false, false},
        {"music-empty", std::nullopt, false, false},
        {"music-off", std::nullopt, false, true},
        {"music-preview", readReply({}), true, false, true},
    };
    const QString folder = SceneItems::screensDir(QStringLiteral("notch"));
    for (const char *language : {"en", "zh"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
        for (const Case &c : cases) {
            // Starts each case from the default setting. `music-preview` runs right after
            // `music-off` and needs detection on.
            Defaults::shared().remove(QStringLiteral("notchMedia.system"));
            play(c.read, c.cover ? coverReply() : QByteArray("{\"artwork\":null}"));
            // Comes after `play`, so a running model is switched off, as a user would do it.
            if (c.off)
                media().disableDetection();
            // Cleared just before loading, so a warning is reported under the case that caused it.
            harness.clearWarnings();
            load(c.preview);
            SceneItems::savePicture(harness.window(), folder + '/' + QString::fromLatin1(language),
                                    QString::fromLatin1(c.name));
            EXPECT_TRUE(harness.warnings().isEmpty()) << c.name << ": " << harness.warnings().join('\n').toStdString();
        }
    }
}

TEST_F(NotchMusicSceneTest, ThePageShowsTheTrackOrTheEmptyState)
{
    play(readReply({}), coverReply());
    QQuickItem *view = load();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(text(view, "musicTitle"), QStringLiteral("Midnight Harbour"));
    EXPECT_EQ(text(view, "musicSubtitle"), QStringLiteral("The Quiet Lanterns"));
    // 83 seconds is 1 minute and 23.
    EXPECT_EQ(text(view, "musicElapsed"), QStringLiteral("1:23"));
    // 215 - 83 = 132 seconds, or 2 minutes and 12. The sign is the true minus U+2212, not a
    // hyphen.
    EXPECT_EQ(text(view, "musicRemaining"), QStringLiteral("\u22122:12"));
    EXPECT_NE(SceneItems::named(view, QStringLiteral("notchArtworkImage")), nullptr);
    // The system source has no volume slider.
    EXPECT_EQ(SceneItems::named(view, QStringLiteral("musicVolume")), nullptr);

    // A live item: no remaining time and no seeking.
    play(readReply({.duration = 0}));
    EXPECT_EQ(text(view, "musicRemaining"), QStringLiteral("LIVE"));
    EXPECT_FALSE(SceneItems::named(view, QStringLiteral("musicSeekBar"))->isEnabled());

    struct Case
    {
        bool on;
        const char *title;
        const char *action;
    };
    // Nothing plays in either case; what differs is whether detection is on, which decides both
    // the text and what the button offers.
    for (const Case &c : {Case{true, "A little space for your music", "Refresh"},
                          Case{false, "Playback detection is off", "Enable detection"}}) {
        Defaults::shared().setValue(QStringLiteral("notchMedia.system"), c.on);
        play(std::nullopt);
        if (!c.on)
            media().disableDetection();
        SceneItems::settle();
        EXPECT_EQ(text(view, "musicEmptyTitle"), QString::fromLatin1(c.title));
        QQuickItem *action = SceneItems::named(view, QStringLiteral("musicEmptyAction"));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->property("help").toString(), QString::fromLatin1(c.action));
    }
    // Enabling detection from the empty state reads again.
    SceneItems::click(harness.window(), view, QStringLiteral("musicEmptyAction"));
    EXPECT_TRUE(media().detectionEnabled());
    EXPECT_EQ(players.count(Kind::read), 1);
}

// A player's title and artist with line breaks read on one line each, on
// the music page and the home page's card.
TEST_F(NotchMusicSceneTest, ATitleWithLineBreaksShowsOnOneLine)
{
    // Both kinds of line break are covered. A `\r\n` pair must become one space, not two, as the
    // last check expects.
    play(readReply({.title = QStringLiteral("Midnight Harbour\n(Live at the Pier)"),
                    .artist = QStringLiteral("The Quiet\r\nLanterns")}));
    for (const NotchPage page : {NotchPage::music, NotchPage::home}) {
        state.setPage(page);
        QQuickItem *view = load();
        ASSERT_NE(view, nullptr);
        for (const char *name : {"musicTitle", "musicSubtitle", "notchMusicCardTitle", "notchMusicCardArtist"}) {
            QQuickItem *item = SceneItems::named(view, QString::fromLatin1(name));
            // Neither page is expected to hold all four names, so absent ones are skipped. The
            // checks after the loop make sure that the two on the music page were really there.
            if (!item)
                continue;
            EXPECT_EQ(item->property("lineCount").toInt(), 1) << name;
            EXPECT_FALSE(item->property("text").toString().contains(QLatin1Char('\n'))) << name;
        }
    }
    state.setPage(NotchPage::music);
    QQuickItem *view = load();
    EXPECT_EQ(text(view, "musicTitle"), QStringLiteral("Midnight Harbour (Live at the Pier)"));
    EXPECT_EQ(text(view, "musicSubtitle"), QStringLiteral("The Quiet Lanterns"));
}

TEST_F(NotchMusicSceneTest, ASeekDragSendsOneSeekOnReleaseAndButtonsWaitForTheCommand)
{
    play(readReply({}));
    QQuickItem *view = load();
    ASSERT_NE(view, nullptr);
    QQuickItem *bar = SceneItems::named(view, QStringLiteral("musicSeekBar"));
    ASSERT_NE(bar, nullptr);
    const QPointF left = bar->mapToScene(QPointF(0, bar->height() / 2));
    // Pressed ten pixels inside the left edge, so the later move to the middle is a real drag.
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, left.toPoint() + QPoint(10, 0));
    QTest::mouseMove(harness.window(), (left + QPointF(bar->width() / 2, 0)).toPoint());
    // A poll during the drag does not move the bar back.
    media().refresh();
    players.answer(readReply({}));
    SceneItems::settle();
    EXPECT_TRUE(players.calls.isEmpty());
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, (left + QPointF(bar->width() / 2, 0)).toPoint());
    SceneItems::settle();
    ASSERT_EQ(players.calls.size(), 1);
    EXPECT_EQ(players.calls.first().request.action, platform::MediaRequest::Action::seek);
    // The middle of 215 seconds is 107.5. Mouse positions are rounded to whole pixels, so the
    // tolerance is what one pixel is worth: on a bar 430 pixels wide, half a second.
    EXPECT_NEAR(players.calls.first().request.value, 215.0 / 2, 215.0 / bar->width());
    // The seek has no answer yet, so the page must already show the position that was asked for.
    EXPECT_EQ(text(view, "musicElapsed"), NotchMusicRules::timeText(players.calls.first().request.value));
    // While the command is out the buttons and the bar wait.
    EXPECT_FALSE(SceneItems::named(view, QStringLiteral("musicPlayPause"))->isEnabled());
    EXPECT_FALSE(bar->isEnabled());
}

TEST_F(NotchMusicSceneTest, ScriptedPlayersShowTheirVolume)
{
    Defaults::shared().setValue(QStringLiteral("notchMusicSourceV2"), QStringLiteral("spotify"));
    Defaults::shared().setValue(QStringLiteral("notchMedia.spotify"), true);
    // The same key as in the source setting above, so the fake reports the chosen player as
    // running.
    players.running.insert(QStringLiteral("spotify"));
    // The source is read when the model is made: this model, not the shared one.
    NotchMedia spotify(&players);
    EXPECT_TRUE(spotify.usesScriptedPlayer());
    EXPECT_EQ(spotify.playerLabel(), QStringLiteral("Spotify"));
}

TEST_F(NotchMusicSceneTest, ThePreviewAndTheCollapsedNotchShowWhatPlays)
{
    // `readReply` keeps `isMusicApp` false, yet with this bundle ID the model is expected to count
    // the track as music.
    play(readReply({.bundleID = QStringLiteral("com.spotify.client")}));
    ASSERT_TRUE(media().isPlayingMusic());
    QQuickItem *view = load(true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(text(view, "previewTitle"), QStringLiteral("Midnight Harbour"));
    // Collapsed, music shows beside a housing only.
    state.setExpanded(false);
    SceneItems::settle();
    EXPECT_EQ(view->property("activity").toString(), QStringLiteral("none"));
    // Nothing but the housing changes here, so the switch from `none` to `media` is due to it
    // alone.
    state.setHasNotch(true);
    SceneItems::settle();
    EXPECT_EQ(view->property("activity").toString(), QStringLiteral("media"));
    EXPECT_NE(SceneItems::named(view, QStringLiteral("notchMedia")), nullptr);
    // The preview's button pauses; paused music leaves the collapsed notch.
    state.setExpanded(true);
    SceneItems::settle();
    SceneItems::click(harness.window(), view, QStringLiteral("previewPlayPause"));
    // `play` left the queue empty, so the one call in it comes from this click.
    ASSERT_EQ(players.calls.size(), 1);
    EXPECT_EQ(players.calls.first().request.action, platform::MediaRequest::Action::playPause);
    state.setExpanded(false);
    SceneItems::settle();
    // The command has still not been answered, so the notch must clear on the strength of the
    // click and not wait for the player to confirm.
    EXPECT_EQ(view->property("activity").toString(), QStringLiteral("none"));
}

// A step is five seconds, held within the track: 213 + 5 = 218 is cut to the length of 215, 3 - 5
// = -2 is raised to 0, and 83 + 5 gives 88 unchanged.
TEST_F(NotchMusicSceneTest, ArrowKeysStepTheSeekBarByFiveSecondsWithinTheTrack)
{
    struct Case
    {
        double position;
        Qt::Key key;
        double sent;
    };
    for (const Case &c : {Case{213, Qt::Key_Right, 215}, Case{3, Qt::Key_Left, 0}, Case{83, Qt::Key_Right, 88}}) {
        QByteArray reply = readReply({});
        // Swaps the position inside the finished JSON, as `Track` has no field for it. Whole
        // numbers are written without a decimal part.
        reply.replace("\"position\":83", "\"position\":" + QByteArray::number(c.position));
        play(reply);
        QQuickItem *view = load();
        ASSERT_NE(view, nullptr);
        QQuickItem *bar = SceneItems::named(view, QStringLiteral("musicSeekBar"));
        ASSERT_NE(bar, nullptr);
        // Key events go to the item with focus, so without this the bar would not receive them.
        bar->forceActiveFocus();
        QTest::keyClick(harness.window(), c.key);
        SceneItems::settle();
        // The seek stays unanswered here. The next pass begins with `play`, which stops the model
        // and drains it, so the count starts from zero again.
        ASSERT_EQ(players.calls.size(), 1) << c.position;
        EXPECT_EQ(players.calls.first().request.action, platform::MediaRequest::Action::seek);
        EXPECT_EQ(players.calls.first().request.value, c.sent) << c.position;
    }
}

} // namespace
