/*
 * Plays a small MPRIS player on a private D-Bus session bus and drives the real notch view against
 * it. A click goes from the scene through the shared `NotchMedia` model and the bus to the player,
 * which writes a log file that the test reads back. The fixture brings up the bus, then the
 * player, then the `MprisMediaSessions` object, and takes them down in the opposite order. Waiting
 * has to pump the event loop, because the answers arrive through it on this thread. The artwork
 * tests need no bus and call `artwork` directly with a limit of ten bytes.
 */
#include "foundation/Defaults.h"
#include "notch/NotchMedia.h"
#include "notch/NotchState.h"
#include "platform/media/MprisMediaSessions.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Runs the event loop until `done` holds; false when it still does not
// after a generous bound (a stuck bus, not a slow machine).
bool waitFor(const std::function<bool()> &done)
{
    // In milliseconds. The condition is tested before the deadline, so one that already holds
    // returns true without any event being processed.
    const QDeadlineTimer deadline(30000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // `processEvents` returns early when nothing is pending, so the short sleep after it keeps
        // this loop from spinning at full load.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Asks politely first and kills after five seconds. A process that has already ended, or was never
// started, returns at once, which lets `TearDown` call this again for a player the test has
// stopped itself.
void stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(5000);
}

// A session bus of its own with the small test player on it.
class NotchMusicBusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The panel opens without its spring, so the page is in place at once.
        Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
        // `--nofork` keeps the daemon as a direct child that `stopProcess` can end, and
        // `--print-address=1` writes its address to standard output, where the next lines pick it
        // up.
        bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        // A failed assertion here skips the test body, but googletest still runs `TearDown`, so
        // that must cope with a player never started and `sessions` still null.
        ASSERT_TRUE(bus.waitForStarted(10000) && bus.waitForReadyRead(10000)) << "dbus-daemon did not start";
        // `readLine` keeps the line break, which must not become part of the address.
        address = QString::fromUtf8(bus.readLine()).trimmed();
        QImage cover(64, 64, QImage::Format_RGB32);
        cover.fill(QColor(220, 90, 40));
        coverPath = home.filePath(QStringLiteral("cover.png"));
        ASSERT_TRUE(cover.save(coverPath));
        logPath = home.filePath(QStringLiteral("player.log"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Set for the child process alone. The test process keeps its own environment and hands
        // the address to `MprisMediaSessions` directly.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        player.setProcessEnvironment(env);
        player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        player.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(VESK_TEST_FIXTURES "/mpris_test_player.py"), coverPath, logPath});
        ASSERT_TRUE(player.waitForStarted(10000));
        sessions = std::make_unique<platform::MprisMediaSessions>(address);
        // A started interpreter is not yet a player on the bus, so this waits until its name can
        // be seen there.
        ASSERT_TRUE(waitFor([this] { return sessions->isRunning(QStringLiteral("vesktest")); }))
            << "the test player did not appear on the bus";
        platform::MediaSessions::install(sessions.get());
    }
    void TearDown() override
    {
        NotchMedia::shared().stop();
        // Let the answers still on their way arrive and be dropped.
        waitFor([] { return !NotchMedia::shared().busy() && !NotchMedia::shared().sending(); });
        // Uninstalled before the object is destroyed, so no pointer to a dead source stays
        // installed.
        platform::MediaSessions::install(nullptr);
        sessions.reset();
        // The player goes before the bus, so it does not lose its connection while it is still
        // running.
        stopProcess(player);
        stopProcess(bus);
    }
    // Counts the log lines that begin with `prefix`, reading the file afresh on each call. A log
    // that cannot be opened yet counts as 0, so this can be polled from `waitFor`.
    int logged(const QString &prefix) const
    {
        QFile log(logPath);
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        int n = 0;
        for (const QByteArray &line : log.readAll().split('\n'))
            n += line.startsWith(prefix.toUtf8());
        return n;
    }
    // A missing item gives an empty string, which fails a comparison with the expected text
    // instead of crashing.
    QString text(QQuickItem *view, const char *name) const
    {
        QQuickItem *item = SceneItems::named(view, QString::fromLatin1(name));
        return item ? item->property("text").toString() : QString();
    }

    // Declared first and so destroyed last, after the processes that use the cover and the log.
    TempHome home;
    QProcess bus;
    QProcess player;
    QString address;
    QString coverPath;
    QString logPath;
    std::unique_ptr<platform::MprisMediaSessions> sessions;
};

TEST_F(NotchMusicBusTest, ATestPlayerShowsOnTheMusicPageTakesCommandsAndLeaves)
{
    NotchMedia &media = NotchMedia::shared();
    media.start();
    ASSERT_TRUE(waitFor([&media] { return media.hasTrack() && media.hasArtwork(); }));

    NotchState state;
    state.setPage(NotchPage::music);
    ViewHarness harness;
    QQuickItem *view = harness.load(QStringLiteral("Vesk.Notch"), QStringLiteral("NotchView"),
                                    {{"notch", QVariant::fromValue(static_cast<QObject *>(&state))}}, {600, 440});
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    state.setExpanded(true);
    state.setContentVisible(true);
    SceneItems::settle();
    EXPECT_EQ(text(view, "musicTitle"), QStringLiteral("Test Tune"));
    EXPECT_EQ(text(view, "musicSubtitle"), QStringLiteral("The Fixtures"));
    EXPECT_EQ(text(view, "musicElapsed"), QStringLiteral("0:42"));
    EXPECT_NE(SceneItems::named(view, QStringLiteral("notchArtworkImage")), nullptr);

    // Play/pause reaches the player once; the page follows its new state.
    SceneItems::click(harness.window(), view, QStringLiteral("musicPlayPause"));
    // The log line shows that the call arrived, `sending` that its answer came back, and `playing`
    // that the model took over the new state. Any one alone could hold too early.
    ASSERT_TRUE(waitFor([&] { return logged("PlayPause") == 1 && !media.sending() && !media.playing(); }))
        << media.error().toStdString();

    // A drag to the middle of the seek bar sends one position, on release.
    QQuickItem *bar = SceneItems::named(view, QStringLiteral("musicSeekBar"));
    ASSERT_NE(bar, nullptr);
    // The bar is disabled while a command is out, and a press on a disabled item would be lost.
    ASSERT_TRUE(waitFor([bar] { return bar->isEnabled(); }));
    const QPoint from = bar->mapToScene(QPointF(4, bar->height() / 2)).toPoint();
    const QPoint to = bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)).toPoint();
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, from);
    QTest::mouseMove(harness.window(), to);
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, to);
    // The space after the track path ends the name, so a path such as `/org/vesk/track/10` would
    // not match. The shorter prefix below also catches a position sent for another track.
    ASSERT_TRUE(waitFor([&] { return logged("SetPosition /org/vesk/track/1 ") == 1 && !media.sending(); }));
    EXPECT_EQ(logged("PlayPause"), 1);
    EXPECT_EQ(logged("SetPosition"), 1);

    // Open Player brings it forward.
    SceneItems::click(harness.window(), view, QStringLiteral("musicOpenPlayer"));
    ASSERT_TRUE(waitFor([&] { return logged("Raise") == 1; }));

    // The player quits: the page shows its empty state.
    stopProcess(player);
    ASSERT_TRUE(waitFor([&media] { return !media.hasTrack(); }));
    SceneItems::settle();
    EXPECT_NE(SceneItems::named(view, QStringLiteral("musicEmpty")), nullptr);
    EXPECT_EQ(SceneItems::named(view, QStringLiteral("musicPlayer")), nullptr);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The limit of 10 is inclusive: the file of ten bytes comes back as base64, the one of eleven
// gives null. A data address has its three bytes returned the same way, while a web address, an
// empty one and a folder give null. Replies are compared byte for byte, so spacing in the JSON
// counts too.
TEST(MprisArtworkTest, LocalFilesAndDataAddressesWithinTheLimitOnly)
{
    TempHome home;
    const QString small = home.makeFile(QStringLiteral("small.png"), 10);
    const QString large = home.makeFile(QStringLiteral("large.png"), 11);
    const QByteArray none = "{\"artwork\":null}";
    struct Case
    {
        QString url;
        QByteArray reply;
    };
    const Case cases[] = {
        {QUrl::fromLocalFile(small).toString(), "{\"artwork\":\"" + QByteArray(10, 'x').toBase64() + "\"}"},
        {QUrl::fromLocalFile(large).toString(), none},
        {QStringLiteral("data:image/png;base64,") + QString::fromLatin1(QByteArray("abc").toBase64()),
         "{\"artwork\":\"" + QByteArray("abc").toBase64() + "\"}"},
        {QStringLiteral("https://example.invalid/cover.png"), none},
        {QString(), none},
        {QUrl::fromLocalFile(home.makeDir(QStringLiteral("Pictures"))).toString(), none},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::MprisMediaSessions::artwork(c.url, 10), c.reply) << c.url.toStdString();
}

// A pipe named as the artwork is not read: opening one waits for a writer,
// and reading it for the writer to finish, on the main thread. Here a writer
// of ten bytes would come, so a reader that did open it would return them.
TEST(MprisArtworkTest, APipeIsNotReadAsArtwork)
{
    TempHome home;
    const QString fifo = home.path() + QStringLiteral("/cover.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess writer;
    writer.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf 0123456789 > \"$0\""), fifo});
    // Confirms just that the shell runs. Its redirection then blocks, since opening a pipe for
    // writing waits for a reader.
    ASSERT_TRUE(writer.waitForStarted());
    // The limit equals the ten bytes on offer, so a null reply cannot be put down to size.
    EXPECT_EQ(platform::MprisMediaSessions::artwork(QUrl::fromLocalFile(fifo).toString(), 10),
              QByteArray("{\"artwork\":null}"));
    // With no reader the shell would wait forever in its redirection, so it has to be killed.
    writer.kill();
    writer.waitForFinished();
}

} // namespace
