// The capture without X11: the screenshot portal's answers on a private bus.
#include "FakeScreenshotPortal.h"
#include "platform/capture/X11RegionCapture.h"
#include "support/PrivateBusDaemon.h"
#include "support/TempHome.h"

#include <QDBusConnection>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

// Runs PortalRegionCapture once per table row against a scripted portal on a private D-Bus daemon,
// and checks the outcome it reports and whether the target file appears. A row opens its own
// server connection, puts a fake portal on it if the row asks for one, starts a capture and waits
// for the callback. Portal and connection are let go before the next row, so the row without a
// portal finds its name unowned.
TEST(PortalCapture, AnswersOfThePortal)
{
    QProcess daemon;
    const std::optional<QString> printed = startPrivateBusDaemon(daemon);
    if (!printed)
        GTEST_SKIP() << "no dbus-daemon";
    const QString address = *printed;
    TempHome home;
    const QString shot = home.filePath(QStringLiteral("portal-shot.png"));
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    ASSERT_TRUE(image.save(shot));

    using platform::RegionCaptureOutcome;
    // Code 0 without a uri expects refused, as do code 2 and a bus with no portal; only code 1
    // expects none.
    const struct
    {
        bool portal;
        uint code;
        bool uri;
        RegionCaptureOutcome outcome;
        bool ownPath = false;
    } rows[] = {
        {true, 0, true, RegionCaptureOutcome::file},
        {true, 1, false, RegionCaptureOutcome::none},
        {true, 2, false, RegionCaptureOutcome::refused},
        {true, 0, false, RegionCaptureOutcome::refused},
        {false, 0, false, RegionCaptureOutcome::refused},
        // An older portal answers on a request path of its own.
        {true, 0, true, RegionCaptureOutcome::file, true},
    };
    int row = 0;
    for (const auto &r : rows) {
        SCOPED_TRACE(row);
        // QDBusConnection keeps connections by name, so the row number gives each row a new one.
        QDBusConnection server = QDBusConnection::connectToBus(address, QStringLiteral("portal-%1").arg(row));
        ASSERT_TRUE(server.isConnected());
        std::unique_ptr<FakeScreenshotPortal> portal;
        if (r.portal) {
            portal = std::make_unique<FakeScreenshotPortal>(server);
            portal->code = r.code;
            portal->ownPath = r.ownPath;
            portal->uri = r.uri ? QUrl::fromLocalFile(shot).toString() : QString();
        }
        const QString target = home.filePath(QStringLiteral("capture-%1.png").arg(row));
        platform::PortalRegionCapture capture(address);
        std::optional<RegionCaptureOutcome> outcome;
        capture.capture(target, [&](RegionCaptureOutcome o) { outcome = o; });
        // The wait also runs the event loop that the fake portal's timer and slots need, as they
        // live in this thread.
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 30'000));
        EXPECT_EQ(*outcome, r.outcome);
        EXPECT_EQ(QFile::exists(target), r.outcome == RegionCaptureOutcome::file);
        if (portal)
            EXPECT_TRUE(portal->lastOptions.value(QStringLiteral("interactive")).toBool());
        // The fake holds a copy of the connection, which closes only once the last copy is gone.
        portal.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("portal-%1").arg(row));
        ++row;
    }
    EXPECT_EQ(QImage(home.filePath(QStringLiteral("capture-0.png"))).size(), QSize(30, 20));
    daemon.terminate();
    daemon.waitForFinished(5000);
}
