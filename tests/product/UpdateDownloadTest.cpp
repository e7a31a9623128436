/*
 * Runs real downloads over HTTPS against a loopback server and checks what ends up on disk and
 * which error is reported. A second server speaks plain HTTP and exists to show that nothing is
 * fetched from it. Each download writes to a ".part" file beside the archive's final path, and the
 * tests require that file to be gone after success and failure alike. The progress and digest
 * helpers are tested on their own at the end, without a network.
 */
#include "product/UpdateDownload.h"

#include "foundation/Defaults.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempHome.h"
#include "support/TestCertificates.h"

#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTest>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// 3023 bytes: 23 of heading and 3000 of filling. The tests below rely on this being more than 1000
// and on index 10 lying within the heading.
const QByteArray archiveBytes = QByteArray("PK\x03\x04 an update archive ") + QByteArray(3000, 'z');

// Gives lower-case hex, 64 characters for SHA-256.
QString digestOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

class UpdateDownloadTest : public ::testing::Test
{
protected:
    // The secure server is made here rather than as a plain member, because it needs certificates
    // that have been found valid. A failed assertion in SetUp keeps the test body from running.
    void SetUp() override
    {
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        ASSERT_TRUE(certificates.isValid());
        certificates.trust();
        secure = std::make_unique<LoopbackHttpServer>(certificates.server());
    }

    // By default describes the served archive correctly, so a test overrides just the field it
    // wants to be wrong.
    UpdateManifest manifest(const QString &url, qint64 size = archiveBytes.size(),
                            const QString &sha = digestOf(archiveBytes))
    {
        return {QStringLiteral("2.4.1"), QStringLiteral("241"), url, sha, size, std::nullopt, std::nullopt};
    }

    // Runs one download to its end; the error it reports, if any.
    std::optional<UpdateError> run(const UpdateManifest &m)
    {
        // The manifest's own address is passed along as the base for relative archive URLs.
        UpdateDownload download(network, m, secure->address() + QStringLiteral("/downloads/latest.json"),
                                QStringLiteral("Pemmo/2.4.0"), archive());
        // Two levels: the outer one tells whether the download has finished, the inner one holds
        // its error. A finished download without an error is thus distinct from one still running.
        std::optional<std::optional<UpdateError>> outcome;
        QObject::connect(&download, &UpdateDownload::finished, [&](std::optional<UpdateError> e) { outcome = e; });
        // Started after connecting, so that even an immediate end is heard.
        download.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 120000));
        // After a timeout there is no outcome, and a cancellation is returned in its place, so a
        // hung download cannot pass for a success.
        return outcome.value_or(UpdateError::cancelled());
    }

    QString archive() const { return home.filePath(QStringLiteral("update.zip")); }

    TempHome home;
    TestCertificates certificates;
    std::unique_ptr<LoopbackHttpServer> secure;
    LoopbackHttpServer plain;
    QNetworkAccessManager network;
};

} // namespace

TEST_F(UpdateDownloadTest, VerifiedArchiveLandsInItsPlace)
{
    secure->setBody("/downloads/2.4.1.zip", archiveBytes);
    // Relative to the manifest's address, and an upper-case digest matches.
    EXPECT_EQ(run(manifest(QStringLiteral("2.4.1.zip"), archiveBytes.size(), digestOf(archiveBytes).toUpper())),
              std::nullopt);
    QFile file(archive());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), archiveBytes);
    // One request fetches the archive; there is no separate query for its size beforehand.
    ASSERT_EQ(secure->requests().size(), 1);
    EXPECT_EQ(secure->requests()[0].headers.value("user-agent"), QByteArray("Pemmo/2.4.0"));
    EXPECT_FALSE(QFile::exists(archive() + QStringLiteral(".part")));
}

TEST_F(UpdateDownloadTest, WrongArchivesAndAddressesFailWithTheirTexts)
{
    // Changes one byte and keeps the length, so the digest alone can expose it.
    QByteArray altered = archiveBytes;
    altered[10] = '!';
    secure->setBody("/exact.zip", archiveBytes);
    secure->setBody("/altered.zip", altered);
    secure->setBody("/moved.zip", archiveBytes);
    // The plain server holds the correct archive, so following the redirect would bring in
    // matching bytes. The failure therefore comes from refusing the step down to HTTP.
    secure->setResponse("/moved.zip", 302, {"Location: " + plain.address().toUtf8() + "/exact.zip"});
    plain.setBody("/exact.zip", archiveBytes);
    struct Case
    {
        const char *name;
        UpdateManifest manifest;
        const char *text;
    };
    const qint64 size = archiveBytes.size();
    const Case cases[] = {
        {"one byte over", manifest(QStringLiteral("/exact.zip"), size - 1), "Downloaded size mismatch"},
        {"short", manifest(QStringLiteral("/exact.zip"), size + 1), "Update failed verification and was not installed"},
        {"altered", manifest(QStringLiteral("/altered.zip")), "Update failed verification and was not installed"},
        {"redirect to http", manifest(QStringLiteral("/moved.zip")), "Download failed, try again later"},
        {"http url", manifest(plain.address() + QStringLiteral("/exact.zip")), "Invalid update URL"},
        {"upper-case scheme", manifest(QStringLiteral("HTTPS://localhost/exact.zip")), "Invalid update URL"},
        {"no url", manifest(QStringLiteral("https://")), "Invalid update URL"},
    };
    // The cases share one archive path, so each must clean up its partial file and leave nothing
    // for the next.
    for (const Case &c : cases) {
        const std::optional<UpdateError> error = run(c.manifest);
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_EQ(error->text, QString::fromUtf8(c.text)) << c.name;
        EXPECT_FALSE(QFile::exists(archive() + QStringLiteral(".part"))) << c.name;
    }
    // Neither the address nor the redirect with "http" reached the plain server.
    EXPECT_TRUE(plain.requests().isEmpty());
}

// The disk fills up part-way through the archive (here: the largest file
// this process may write is cut short): the download fails with the
// system's reason, not as an archive that failed its check.
TEST_F(UpdateDownloadTest, FullDiskFailsWithTheSystemsReason)
{
    secure->setBody("/exact.zip", archiveBytes);
    struct rlimit before
    {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with EFBIG, which the download can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // Less than the archive's 3023 bytes, so writing must fail part-way. Only the soft limit is
    // lowered, which an ordinary process may raise again.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, so it covers just this call. It and the signal
    // handler are restored before the assertions, since a failed one would return and leave them
    // in force for later tests.
    const std::optional<UpdateError> error = run(manifest(QStringLiteral("/exact.zip")));
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, UpdateError::Kind::file) << error->text.toStdString();
    // The expected reason is asked of the system too, so the comparison does not depend on its
    // wording.
    EXPECT_EQ(error->text, QStringLiteral("Update failed: ") + QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_FALSE(QFile::exists(archive() + QStringLiteral(".part")));
}

TEST_F(UpdateDownloadTest, CancelledDownloadReportsACancellation)
{
    secure->setBody("/exact.zip", archiveBytes);
    UpdateDownload download(network, manifest(QStringLiteral("/exact.zip")),
                            secure->address() + QStringLiteral("/m.json"), QStringLiteral("Pemmo/dev"), archive());
    std::optional<std::optional<UpdateError>> outcome;
    QObject::connect(&download, &UpdateDownload::finished, [&](std::optional<UpdateError> e) { outcome = e; });
    download.start();
    // Cancelled before control returns to the event loop. The end must still be announced through
    // `finished`, with an error, so a caller waiting for it is not left hanging.
    download.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 120000));
    ASSERT_TRUE(outcome->has_value());
    EXPECT_EQ((*outcome)->kind, UpdateError::Kind::cancelled);
}

TEST(UpdateArchive, ProgressMovesInStepsOfMoreThanOnePercent)
{
    struct Case
    {
        double shown;
        qint64 written;
        std::optional<double> next;
    };
    // Out of 1000 bytes: 5 is 0.5% and too small a step, 12 is 1.2% and is shown, and 19 is only
    // 0.7% beyond that. A full 1000 is held at 0.99, and from there no further step follows.
    const Case cases[] = {
        {0.0, 5, std::nullopt}, {0.0, 12, 0.012},           {0.012, 19, std::nullopt},
        {0.5, 1000, 0.99},      {0.99, 1000, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UpdateArchive::nextFraction(c.shown, c.written, 1000), c.next) << c.shown << " " << c.written;
}

TEST(UpdateArchive, DigestReadsTheWholeFileInChunks)
{
    TempHome home;
    // Over two chunks of 1 MiB, so the digest carries across reads.
    QByteArray bytes(2 * 1024 * 1024 + 17, 'q');
    // The first byte of the second chunk differs from the filling, so reading the first chunk
    // twice would give another digest.
    bytes[1024 * 1024] = 'x';
    const QString path = home.filePath(QStringLiteral("a.zip"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out what is still buffered; the digest opens the file again by its path.
    file.close();
    const std::optional<UpdateArchive::Digest> digest = UpdateArchive::digestFile(path);
    ASSERT_TRUE(digest);
    EXPECT_EQ(digest->size, bytes.size());
    EXPECT_EQ(digest->sha256, digestOf(bytes));
    // A file that cannot be opened gives no digest, rather than the digest of no bytes.
    EXPECT_FALSE(UpdateArchive::digestFile(home.filePath(QStringLiteral("missing.zip"))));
}
