#include "product/Updater.h"

#include "foundation/Clock.h"
#include "foundation/ClockTimer.h"
#include "foundation/Defaults.h"
#include "product/UpdaterSettings.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempHome.h"
#include "support/TestCertificates.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QByteArray manifestBody =
    R"({"version":"2.4.1","build":"241","url":"/a.zip","sha256":")" + QByteArray(64, 'c') + R"(","size":1000})";

// The manifest request against loopback servers: one over HTTPS with a
// throwaway authority this program trusts, one over plain HTTP.
class UpdaterFetchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        // Only the check is looked at here, not a background download.
        UpdaterSettings::autoUpdateDownload.set(false);
        ASSERT_TRUE(certificates.isValid());
        certificates.trust();
        secure = std::make_unique<LoopbackHttpServer>(certificates.server());
    }

    // A user-initiated check of `address`, run until it has an outcome.
    std::unique_ptr<Updater> checkAt(const QString &address)
    {
        Updater::Options options;
        options.downloadRoot = home.filePath(QStringLiteral("Updates"));
        options.bundleInfo = {{QStringLiteral("CFBundleVersion"), QStringLiteral("240")},
                              {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.4.0")},
                              {QStringLiteral("VeskUpdateURL"), address}};
        auto updater = std::make_unique<Updater>(std::move(options));
        updater->check(true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return updater->phase() != Updater::Phase::checking; }, 120000));
        return updater;
    }

    TempHome home;
    TestCertificates certificates;
    std::unique_ptr<LoopbackHttpServer> secure;
    LoopbackHttpServer plain;
};

} // namespace

TEST_F(UpdaterFetchTest, SecureManifestIsFetchedWithOurUserAgent)
{
    secure->setBody("/latest.json", manifestBody);
    auto updater = checkAt(secure->address() + QStringLiteral("/latest.json"));
    EXPECT_EQ(updater->phase(), Updater::Phase::available);
    ASSERT_TRUE(updater->latest());
    EXPECT_EQ(updater->latest()->build, QStringLiteral("241"));
    EXPECT_EQ(updater->latest()->size, 1000);
    EXPECT_TRUE(updater->prompt());
    ASSERT_EQ(secure->requests().size(), 1);
    EXPECT_EQ(secure->requests()[0].headers.value("user-agent"), QByteArray("Pemmo/2.4.0"));
    EXPECT_EQ(secure->requests()[0].method, QByteArray("GET"));
}

TEST_F(UpdaterFetchTest, UnusableResponsesFailWithTheirTexts)
{
    plain.setBody("/latest.json", manifestBody);
    secure->setBody("/moved.json", manifestBody);
    secure->setResponse("/moved.json", 301, {"Location: " + plain.address().toUtf8() + "/latest.json"});
    secure->setBody("/cached.json", manifestBody);
    secure->setResponse("/cached.json", 304);
    secure->setBody("/missing.json", manifestBody);
    secure->setResponse("/missing.json", 404);
    secure->setBody("/string-size.json", QByteArray(manifestBody).replace("1000", "\"1000\""));
    // A well-formed manifest whose notes run past any real manifest: a server
    // streaming without end would otherwise fill the memory.
    secure->setBody("/huge.json",
                    QByteArray(manifestBody).replace("}", R"(,"notes":")" + QByteArray(2 << 20, 'n') + "\"}"));
    struct Case
    {
        QString address;
        const char *text;
    };
    const Case cases[] = {
        {secure->address() + QStringLiteral("/moved.json"), "Update server unavailable"},
        {secure->address() + QStringLiteral("/cached.json"), "Update server unavailable"},
        {secure->address() + QStringLiteral("/missing.json"), "Update server unavailable"},
        {plain.address() + QStringLiteral("/latest.json"), "Update server unavailable"},
        {secure->address() + QStringLiteral("/string-size.json"), "Invalid update info"},
        {secure->address() + QStringLiteral("/huge.json"), "Invalid update info"},
    };
    for (const Case &c : cases) {
        auto updater = checkAt(c.address);
        EXPECT_EQ(updater->phase(), Updater::Phase::failed) << c.address.toStdString();
        EXPECT_EQ(updater->failureText(), QString::fromUtf8(c.text)) << c.address.toStdString();
        EXPECT_FALSE(updater->latest());
    }
    // The plain server was asked only by the address that named it: the
    // redirect to it was refused, not followed.
    EXPECT_EQ(plain.requests().size(), 1);
}

TEST_F(UpdaterFetchTest, RefusedConnectionIsANetworkError)
{
    auto updater = checkAt(LoopbackHttpServer::refusingAddress() + QStringLiteral("/latest.json"));
    EXPECT_EQ(updater->phase(), Updater::Phase::failed);
    EXPECT_TRUE(updater->failureText().startsWith(QStringLiteral("Network error: ")))
        << updater->failureText().toStdString();
}

// A server that takes the request and never finishes its answer: the check
// ends within a minute with a time-out, not with a spinner that turns on and
// the button it disables.
TEST_F(UpdaterFetchTest, AServerThatNeverFinishesTimesOut)
{
    ManualClock clock;
    Clock::install(&clock);
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection()) {
            held << socket;
            // The status line and a little of the body, then silence.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n{");
        }
    });
    Updater::Options options;
    options.downloadRoot = home.filePath(QStringLiteral("Updates"));
    options.bundleInfo = {
        {QStringLiteral("CFBundleVersion"), QStringLiteral("240")},
        {QStringLiteral("VeskUpdateURL"), QStringLiteral("http://127.0.0.1:%1/latest.json").arg(silent.serverPort())}};
    Updater updater(std::move(options));
    updater.check(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !held.isEmpty(); }, 60000));
    auto *deadline = updater.findChild<ClockTimer *>(QStringLiteral("updaterManifestDeadline"));
    ASSERT_NE(deadline, nullptr);
    clock.advance(59999);
    deadline->check();
    QTest::qWait(50);
    EXPECT_EQ(updater.phase(), Updater::Phase::checking);
    clock.advance(1);
    deadline->check();
    EXPECT_TRUE(QTest::qWaitFor([&] { return updater.phase() != Updater::Phase::checking; }, 60000));
    EXPECT_EQ(updater.phase(), Updater::Phase::failed);
    EXPECT_EQ(updater.failureText(), QStringLiteral("Network error: The request timed out"));
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    EXPECT_EQ(UpdateError::timedOut().text, QStringLiteral("网络连接失败：请求超时"));
    Clock::install(nullptr);
}
