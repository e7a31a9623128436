/*
 * Checks the notch's media model, the watcher that tells it of changes and the rules for its texts
 * and positions. Requests of the model land in the fake players' list of calls, where a test
 * answers the first one with JSON or a failure and then reads the model. started() brings the
 * model to a state with a track and no open request, from which most tests begin. Queued work runs
 * in settle(), and time moves with the manual clock alone, so a timer has to be checked by hand.
 */
#include "notch/NotchMedia.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "notch/NotchMusicRules.h"
#include "notch/NowPlayingWatcher.h"
#include "support/FakeMediaSessions.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using Kind = platform::MediaRequest::Kind;
using Command = NotchMedia::Command;

void settle()
{
    // One event can post another, so a single pass might stop halfway through a chain.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// The defaults are also the values the tests expect back, such as the title "Song" and the seek
// limit of 215. A test names just the field it changes.
struct Track
{
    QString title = QStringLiteral("Song");
    bool playing = true;
    double position = 10;
    double duration = 215;
    bool canSeek = true;
    QString artist = QStringLiteral("Band");
};

// A system read's reply.
QByteArray systemReply(const Track &t = {})
{
    return QJsonDocument(QJsonObject{{"title", t.title},
                                     {"artist", t.artist},
                                     {"playing", t.playing},
                                     {"position", t.position},
                                     {"duration", t.duration},
                                     {"volume", 0},
                                     {"bundleID", "vesktest"},
                                     {"appName", "Test Player"},
                                     {"canSeek", t.canSeek},
                                     {"mediaType", ""},
                                     {"isMusicApp", false}})
        .toJson(QJsonDocument::Compact);
}

// A Spotify read's reply.
QByteArray playerReply(double volume = 40)
{
    // Has the six fields a snapshot needs. Optional ones such as canSeek are left out, and the
    // reply still decodes.
    return QJsonDocument(QJsonObject{{"title", "Song"},
                                     {"artist", "Band"},
                                     {"playing", true},
                                     {"position", 10},
                                     {"duration", 215},
                                     {"volume", volume}})
        .toJson(QJsonDocument::Compact);
}

// The model on fake players and a manual clock, started.
class NotchMediaTest : public ::testing::Test
{
protected:
    void SetUp() override { Clock::install(&clock); }
    void TearDown() override
    {
        // The model goes first, while the clock and the players it works with are still there.
        media.reset();
        Clock::install(nullptr);
    }

    NotchMedia &make()
    {
        // The new model is built before the old one is destroyed, and references returned by
        // earlier calls are then no longer valid.
        media = std::make_unique<NotchMedia>(&players);
        return *media;
    }
    // Started, with its reads answered by `reply` (the first, and the one
    // the watcher's first notice asks for) and no artwork found.
    NotchMedia &started(const QByteArray &reply = systemReply())
    {
        make().start();
        settle();
        // The start and the watcher's first notice both want a read, but just one may be under
        // way.
        EXPECT_EQ(players.count(Kind::read), 1);
        // The type of the first open request decides the answer. The limit ends the loop if the
        // model keeps asking, and the check after it then fails.
        for (int i = 0; i < 4 && !players.calls.isEmpty(); ++i) {
            players.answer(players.calls.first().request.kind == Kind::artwork ? QByteArrayLiteral("{\"artwork\":null}")
                                                                               : reply);
            settle();
        }
        EXPECT_TRUE(players.calls.isEmpty());
        return *media;
    }
    void useSpotify()
    {
        // A player is read when it is the chosen source, its switch is on and it is running, so
        // the three are set together. To be called before started(), which expects a read.
        Defaults::shared().setValue(QStringLiteral("notchMusicSourceV2"), QStringLiteral("spotify"));
        Defaults::shared().setValue(QStringLiteral("notchMedia.spotify"), true);
        players.running.insert(QStringLiteral("spotify"));
    }

    ManualClock clock;
    FakeMediaSessions players;
    std::unique_ptr<NotchMedia> media;
};

TEST_F(NotchMediaTest, SourceAndDetectionSwitchesFollowTheDefaults)
{
    struct Case
    {
        QVariant stored;
        NotchMedia::Source source;
    };
    // The stored text has to match exactly: a capital letter, a number or no value at all gives
    // the system source.
    const Case cases[] = {{QStringLiteral("Spotify"), NotchMedia::Source::system},
                          {QVariant(), NotchMedia::Source::system},
                          {QStringLiteral("spotify"), NotchMedia::Source::spotify},
                          {7, NotchMedia::Source::system}};
    for (const Case &c : cases) {
        // An invalid variant stands for a missing key, which is not the same as an empty value.
        if (c.stored.isValid())
            Defaults::shared().setValue(QStringLiteral("notchMusicSourceV2"), c.stored);
        else
            Defaults::shared().remove(QStringLiteral("notchMusicSourceV2"));
        EXPECT_EQ(make().source(), c.source) << c.stored.toString().toStdString();
    }
    // The system switch is on unless it holds false; the players' are off unless true.
    Defaults::shared().remove(QStringLiteral("notchMusicSourceV2"));
    EXPECT_TRUE(make().detectionEnabled());
    // Text is not a stored false, so the switch stays on. The same model is asked again after each
    // change, so the value cannot be kept from its construction.
    Defaults::shared().setValue(QStringLiteral("notchMedia.system"), QStringLiteral("no"));
    EXPECT_TRUE(media->detectionEnabled());
    Defaults::shared().setValue(QStringLiteral("notchMedia.system"), false);
    EXPECT_FALSE(media->detectionEnabled());
    // Apple Music with its switch absent: off, and a start reads nothing.
    Defaults::shared().setValue(QStringLiteral("notchMusicSourceV2"), QStringLiteral("music"));
    // The start is accepted but leads to no request and no polling.
    make().start();
    settle();
    EXPECT_FALSE(media->detectionEnabled());
    EXPECT_TRUE(players.calls.isEmpty());
    EXPECT_FALSE(media->polling());
}

TEST_F(NotchMediaTest, SnapshotsAreClampedOrDropped)
{
    struct Case
    {
        const char *json;
        bool decodes;
        double position, duration, volume;
    };
    // Finite numbers out of range are clamped: position 120 of 90 becomes 90, and with duration 0
    // the position is 0 too. Volume is kept within 0 to 100. A number that is not finite, a
    // missing volume or an optional field of the wrong type rejects the whole reply.
    const Case cases[] = {
        {R"({"title":"a","artist":"b","playing":true,"position":120,"duration":90,"volume":10})", true, 90, 90, 10},
        {R"({"title":"a","artist":"b","playing":true,"position":30,"duration":0,"volume":10})", true, 0, 0, 10},
        {R"({"title":"a","artist":"b","playing":true,"position":1,"duration":9,"volume":150})", true, 1, 9, 100},
        {R"({"title":"a","artist":"b","playing":true,"position":-5,"duration":9,"volume":-3})", true, 0, 9, 0},
        {R"({"title":"a","artist":"b","playing":true,"position":NaN,"duration":9,"volume":1})", false, 0, 0, 0},
        {R"({"title":"a","artist":"b","playing":true,"position":1e999,"duration":9,"volume":1})", false, 0, 0, 0},
        {R"({"title":"a","artist":"b","playing":true,"position":1,"duration":9})", false, 0, 0, 0},
        {R"({"title":"a","artist":"b","playing":true,"position":1,"duration":9,"volume":1,"canSeek":"yes"})", false, 0,
         0, 0},
        {"null", false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const std::optional<NotchMedia::Snapshot> s = NotchMedia::decodeSnapshot(c.json);
        // Has to be an ASSERT, as the value is read below when one is expected.
        ASSERT_EQ(s.has_value(), c.decodes) << c.json;
        if (!s)
            continue;
        EXPECT_EQ(s->position, c.position) << c.json;
        EXPECT_EQ(s->duration, c.duration) << c.json;
        EXPECT_EQ(s->volume, c.volume) << c.json;
    }
    const QString longTitle(600, QLatin1Char('x'));
    const auto cut = NotchMedia::decodeSnapshot(systemReply({.title = longTitle}));
    ASSERT_TRUE(cut);
    // A longer title is cut to 500 characters and does not reject the snapshot.
    EXPECT_EQ(cut->title.size(), 500);
}

TEST_F(NotchMediaTest, ATrackIsMusicByPlayerOrMediaType)
{
    NotchMedia::Snapshot s;
    // A track from a dedicated player counts as music even with empty fields; from the system
    // source it needs evidence.
    EXPECT_TRUE(s.isMusic(NotchMedia::Source::spotify));
    EXPECT_FALSE(s.isMusic(NotchMedia::Source::system));
    s.bundleID = QStringLiteral("com.spotify.client");
    EXPECT_TRUE(s.isMusic(NotchMedia::Source::system));
    // A media type that is given outweighs the player: a video in a music player is not music, and
    // music in an unknown player is.
    s.mediaType = QStringLiteral("Video");
    EXPECT_FALSE(s.isMusic(NotchMedia::Source::system));
    s.bundleID.reset();
    s.mediaType = QStringLiteral("music");
    EXPECT_TRUE(s.isMusic(NotchMedia::Source::system));
}

TEST_F(NotchMediaTest, ReadsShowTheTrackAndFailuresTheSourcesMessage)
{
    NotchMedia &m = started();
    EXPECT_TRUE(m.connected());
    EXPECT_EQ(m.title(), QStringLiteral("Song"));
    EXPECT_EQ(m.playerLabel(), QStringLiteral("Test Player"));
    EXPECT_TRUE(m.isPlayingMusic() == false); // an unknown player without a music type
    m.refresh();
    // For the system source a failure does not block further reads, as the refresh below is
    // carried out again.
    players.answer({}, false, QStringLiteral("no player"));
    EXPECT_FALSE(m.hasTrack());
    EXPECT_TRUE(m.error().startsWith(QStringLiteral("System playback information is unavailable.")));
    // A read that prints null clears the track and the error.
    m.refresh();
    // "null" is a successful answer that says nothing is playing, so no message remains.
    players.answer(QByteArrayLiteral("null"));
    EXPECT_FALSE(m.hasTrack());
    EXPECT_FALSE(m.connected());
    EXPECT_TRUE(m.error().isEmpty());
}

TEST_F(NotchMediaTest, AFailedPlayerIsNotReadAgainUntilTheUserRetries)
{
    useSpotify();
    NotchMedia &m = started(playerReply());
    m.refresh();
    players.answer({}, false);
    EXPECT_EQ(m.error(), QStringLiteral("Select a track in the player, then retry."));
    // After a failure of a dedicated player an ordinary refresh sends nothing; redetect() lifts
    // that block.
    m.refresh();
    EXPECT_TRUE(players.calls.isEmpty());
    m.redetect();
    settle();
    EXPECT_EQ(players.count(Kind::read), 1);
}

TEST_F(NotchMediaTest, RefreshesAskedDuringAReadBecomeOneMoreRead)
{
    NotchMedia &m = started();
    m.refresh();
    // The requests made during the read are merged: nothing is sent while it runs, one more read
    // follows its answer, and none follows that.
    for (int i = 0; i < 5; ++i)
        m.requestRefresh();
    settle();
    EXPECT_EQ(players.calls.size(), 1);
    players.answer(systemReply());
    settle();
    EXPECT_EQ(players.count(Kind::read), 1);
    players.answer(systemReply());
    settle();
    EXPECT_EQ(players.count(Kind::read), 0);
}

TEST_F(NotchMediaTest, AStopDropsTheReadInFlightAndSchedulesNone)
{
    make().start();
    settle();
    ASSERT_EQ(players.count(Kind::read), 1);
    media->stop();
    // The answer arrives after the stop. It must neither show a track nor set off another read.
    players.answer(systemReply());
    settle();
    EXPECT_FALSE(media->hasTrack());
    EXPECT_TRUE(players.calls.isEmpty());
    EXPECT_FALSE(media->polling());
    EXPECT_FALSE(media->watcherRunning());
}

TEST_F(NotchMediaTest, ACommandDuringAReadDropsTheReadAndKeepsItsChange)
{
    NotchMedia &m = started();
    m.refresh();
    m.perform(Command{Command::Kind::playPause});
    // The change is shown at once, before the player has confirmed it.
    EXPECT_FALSE(m.playing());
    ASSERT_EQ(players.calls.size(), 2);
    // The first open request is the read from before the command. Its "playing" is out of date and
    // would undo the change if it were used.
    players.answer(systemReply({.playing = true}));
    EXPECT_FALSE(m.playing());
    EXPECT_TRUE(m.sending());
    EXPECT_EQ(players.calls.first().request.kind, Kind::command);
}

TEST_F(NotchMediaTest, SeeksAndVolumesAreClampedOrRefused)
{
    struct Case
    {
        const char *name;
        bool spotify;
        Track track;
        Command command;
        std::optional<double> sent; // none: nothing is sent
    };
    // A seek is clamped to the track, so 500 becomes 215 and -4 becomes 0, and the volume 250
    // becomes 100. Without a duration or the ability to seek nothing is sent, and the system
    // player takes no volume.
    const Case cases[] = {
        {"seek past the end", false, {}, {Command::Kind::seek, 500}, 215},
        {"seek before the start", false, {}, {Command::Kind::seek, -4}, 0},
        {"seek on an item that cannot seek", false, {.canSeek = false}, {Command::Kind::seek, 100}, std::nullopt},
        {"seek on a live item", false, {.duration = 0}, {Command::Kind::seek, 100}, std::nullopt},
        {"volume of Spotify", true, {}, {Command::Kind::volume, 250}, 100},
        {"volume of the system player", false, {}, {Command::Kind::volume, 50}, std::nullopt},
    };
    for (const Case &c : cases) {
        // The cases share one set of players, so open requests and the running player of the case
        // before are cleared.
        players.calls.clear();
        players.running.clear();
        // Starts from empty defaults, or the Spotify choice of an earlier case would carry over;
        // it has to come before useSpotify().
        Defaults::useMemoryBackend();
        if (c.spotify)
            useSpotify();
        NotchMedia &m = started(c.spotify ? playerReply() : systemReply(c.track));
        m.perform(c.command);
        ASSERT_EQ(players.calls.size(), c.sent ? 1 : 0) << c.name;
        if (!c.sent)
            continue;
        const platform::MediaRequest &request = players.calls.first().request;
        EXPECT_EQ(request.value, *c.sent) << c.name;
        // The model shows the clamped value while the command is still unanswered.
        EXPECT_EQ(c.command.kind == Command::Kind::seek ? m.position() : m.volume(), *c.sent) << c.name;
        if (!c.spotify) {
            // The command names the player and title it was meant for, so that it can fail when
            // another item has taken their place.
            EXPECT_EQ(request.expectedPlayer, QStringLiteral("vesktest")) << c.name;
            EXPECT_EQ(request.expectedTitle, QStringLiteral("Song")) << c.name;
        }
    }
}

TEST_F(NotchMediaTest, ASecondPlayPauseInFlightIsIgnoredAndAFailureSaysSo)
{
    NotchMedia &m = started();
    m.perform(Command{Command::Kind::playPause});
    m.perform(Command{Command::Kind::playPause});
    EXPECT_EQ(players.calls.size(), 1);
    // Had the second command been taken as well, the state would have flipped back to playing.
    EXPECT_FALSE(m.playing());
    // The player changed meanwhile: a read, then the message.
    players.answer({}, false, platform::MediaSessions::sourceChangedError());
    EXPECT_FALSE(m.sending());
    // The failure leads to a fresh read first, and the message has to survive that read's success.
    ASSERT_EQ(players.count(Kind::read), 1);
    players.answer(systemReply({.title = QStringLiteral("Other")}));
    EXPECT_EQ(m.error(), QStringLiteral("The player changed or did not respond. Try again."));
}

// A PNG of `side` × `side` in `colour`, padded with zeros to `bytes` when given.
QByteArray png(QColor colour, int side = 300, qint64 bytes = 0)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QByteArray data = buffer.data();
    // Zeros after the end of a PNG do not alter the picture, so the size can be set exactly. A
    // wanted size not above the real one leaves the data as it is.
    if (bytes > data.size())
        data.append(QByteArray(bytes - data.size(), '\0'));
    return data;
}

QByteArray artworkReply(const QByteArray &bytes)
{
    return QByteArrayLiteral("{\"artwork\":\"") + bytes.toBase64() + QByteArrayLiteral("\"}");
}

TEST_F(NotchMediaTest, ArtworkIsLimitedThumbnailedAndTinted)
{
    // The limit is 1048576 bytes inclusive; one byte more is refused although the picture is the
    // same. The side of 300 is reduced to 256.
    const auto exact = NotchMedia::loadArtwork(artworkReply(png(Qt::red, 300, 1048576)));
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->image.size(), QSize(256, 256));
    EXPECT_FALSE(NotchMedia::loadArtwork(artworkReply(png(Qt::red, 300, 1048577))));
    EXPECT_FALSE(NotchMedia::loadArtwork(QByteArrayLiteral("{\"artwork\":null}")));
    EXPECT_FALSE(NotchMedia::loadArtwork(QByteArrayLiteral("{\"artwork\":\"not base64!\"}")));
    // Grey gives the light neutral tint; a red picture a red one.
    EXPECT_EQ(NotchMedia::loadArtwork(artworkReply(png(Qt::gray)))->tint, QColor::fromRgbF(0.83f, 0.83f, 0.83f));
    // Each channel becomes 0.23 plus 0.7 times its share of the strongest one: red 200 / 200 gives
    // 0.93, green 40 / 200 gives 0.37.
    const QColor red = NotchMedia::loadArtwork(artworkReply(png(QColor(200, 40, 40))))->tint;
    EXPECT_NEAR(red.redF(), 0.93, 0.01);
    EXPECT_NEAR(red.greenF(), 0.23 + 0.7 * 40 / 200, 0.01);
}

TEST_F(NotchMediaTest, ArtworkIsAskedOncePerItemAndAgainTwelveSecondsAfterAFailure)
{
    make().start();
    settle();
    players.answer(systemReply());
    ASSERT_EQ(players.count(Kind::artwork), 1);
    EXPECT_EQ(players.calls.first().request.expectedTitle, QStringLiteral("Song"));
    // The wait until the next attempt counts from this failure: 5 seconds later nothing is asked,
    // and after 7 more the 12 are complete.
    players.answer({}, false);
    EXPECT_FALSE(media->hasArtwork());
    const auto readAgain = [this] {
        media->refresh();
        players.answer(systemReply());
    };
    clock.advance(5000);
    readAgain();
    EXPECT_EQ(players.count(Kind::artwork), 0);
    clock.advance(7000);
    readAgain();
    ASSERT_EQ(players.count(Kind::artwork), 1);
    players.answer(artworkReply(png(Qt::blue, 40)));
    EXPECT_TRUE(media->hasArtwork());
    // Shown: the same item asks no more; a new title clears it at once.
    clock.advance(20000);
    readAgain();
    EXPECT_EQ(players.count(Kind::artwork), 0);
    media->refresh();
    // The old picture and its tint go as soon as the title differs, before any artwork for the new
    // item has arrived.
    players.answer(systemReply({.title = QStringLiteral("Next song")}));
    EXPECT_FALSE(media->hasArtwork());
    EXPECT_EQ(media->artworkTint(), NotchMedia::defaultTint());
    EXPECT_EQ(players.count(Kind::artwork), 1);
}

TEST_F(NotchMediaTest, TheWatcherTellsOnceAtStartAndOncePerBurstUntilStopped)
{
    int changes = 0;
    // The players are handed over as a function to ask for them, and the watcher reports to a
    // plain callback that is counted here.
    NowPlayingWatcher watcher([this]() -> platform::MediaSessions & { return players; }, [&changes] { ++changes; });
    watcher.start();
    settle();
    EXPECT_EQ(changes, 1);
    // Three notices before the event loop runs count as one change, whichever way they came.
    players.notice(QStringLiteral("vlc"));
    players.notice(QStringLiteral("vlc"));
    players.playersCameOrWent();
    settle();
    EXPECT_EQ(changes, 2);
    players.notice(QStringLiteral("vlc"));
    // The notice just given is still waiting when the watcher stops, so it must be dropped along
    // with the later one.
    watcher.stop();
    players.notice(QStringLiteral("vlc"));
    settle();
    EXPECT_EQ(changes, 2);
}

TEST_F(NotchMediaTest, PollingFollowsThePanelTheTrackAndThePowerLevel)
{
    struct Case
    {
        bool visible;
        std::optional<bool> playing;
        PowerLevel level;
        double pause;
    };
    // An open panel is read every 2 seconds even at the lowest power level. With the panel closed
    // the pause depends on the track and the level: 45 with no track at the normal level, 90 for a
    // paused one at the lowest.
    const Case cases[] = {{true, true, PowerLevel::minimal, 2},
                          {false, std::nullopt, PowerLevel::normal, 45},
                          {false, true, PowerLevel::economical, 15},
                          {false, false, PowerLevel::minimal, 90}};
    for (const Case &c : cases) {
        std::optional<NotchMedia::Snapshot> track;
        if (c.playing)
            track = NotchMedia::Snapshot{.playing = *c.playing};
        EXPECT_EQ(NotchMedia::pauseSeconds(c.visible, track, c.level), c.pause);
    }
    // Spotify is polled only while the panel is open; the system source always.
    useSpotify();
    NotchMedia &m = started(playerReply());
    EXPECT_FALSE(m.polling());
    m.setVisible(true);
    m.updatePolling();
    EXPECT_TRUE(m.polling());
}

TEST_F(NotchMediaTest, NothingIsReadWhileTheDisplaysSleep)
{
    NotchMedia &m = started();
    ASSERT_TRUE(m.watcherRunning());
    m.setScreensAsleep(true);
    EXPECT_FALSE(m.watcherRunning());
    // 100 seconds exceed the longest pause tested above, so a poll left running would be due by
    // now.
    clock.advance(100000);
    m.pollTimer().check();
    settle();
    EXPECT_TRUE(players.calls.isEmpty());
    m.setScreensAsleep(false);
    EXPECT_TRUE(m.watcherRunning());
    // Waking reads at once and does not wait for the next poll.
    EXPECT_EQ(players.count(Kind::read), 1);
}

TEST(NotchMusicRulesTest, TimesCornersSeekStepsAndBars)
{
    // Minutes are not turned into hours: 3725 is 62 × 60 + 5. Negative and undefined times read as
    // zero.
    EXPECT_EQ(NotchMusicRules::timeText(3725), QStringLiteral("62:05"));
    EXPECT_EQ(NotchMusicRules::timeText(-2), QStringLiteral("0:00"));
    EXPECT_EQ(NotchMusicRules::timeText(std::nan("")), QStringLiteral("0:00"));
    // A position past the end leaves zero, written with a true minus sign; a duration of 0 marks a
    // live item.
    EXPECT_EQ(NotchMusicRules::remainingText(217, 215), QStringLiteral("\u22120:00"));
    EXPECT_EQ(NotchMusicRules::remainingText(10, 0), QStringLiteral("LIVE"));
    // The radius is 0.22 of a side of 30 and 0.12 of a side of 118. At 200 the latter share would
    // give 24, but 15 is the limit.
    for (const auto &[size, radius] : {std::pair{30.0, 6.6}, {118.0, 14.16}, {200.0, 15.0}})
        EXPECT_NEAR(NotchMusicRules::artworkRadius(size), radius, 1e-9) << size;
    EXPECT_EQ(NotchMusicRules::noteSize(43), 10);
    // Steps stop at the ends: 213 + 5 gives 215 and 3 - 5 gives 0. Drags beyond the bar do the
    // same.
    EXPECT_EQ(NotchMusicRules::stepped(213, 215, 5), 215);
    EXPECT_EQ(NotchMusicRules::stepped(3, 215, -5), 0);
    EXPECT_EQ(NotchMusicRules::dragValue(500, 200, 215), 215);
    EXPECT_EQ(NotchMusicRules::dragValue(-20, 200, 215), 0);
    EXPECT_EQ(NotchMusicRules::handleX(0, 0, 200), 0);
    // The fraction is cut off, not rounded: 42.7 reads as 42.
    EXPECT_EQ(NotchMusicRules::positionText(42.7, 215), QStringLiteral("42 / 215 seconds"));
    const double still[] = {0.45, 0.8, 1.0, 0.6};
    // A time of -1 gives the bars' fixed heights at rest; a real time keeps them from 0.3 to below
    // 1.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(NotchMusicRules::barLevel(-1, i), still[i]);
        const double level = NotchMusicRules::barLevel(12345, i);
        EXPECT_GE(level, 0.3);
        EXPECT_LT(level, 1.0);
    }
    EXPECT_NE(NotchMusicRules::barLevel(12345, 0), NotchMusicRules::barLevel(12346, 0));
}

TEST_F(NotchMediaTest, OpenPlayerRaisesItOrSaysItIsNotThere)
{
    NotchMedia &m = started();
    m.openPlayer();
    ASSERT_EQ(players.calls.size(), 1);
    EXPECT_EQ(players.calls.first().request.kind, Kind::raise);
    players.answer({}, false, QStringLiteral("the player cannot be raised"));
    // The message shown is the model's own and not the reason the player gave.
    EXPECT_EQ(m.error(), QStringLiteral("This player is not installed"));
}

} // namespace
