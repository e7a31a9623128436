// End to end: a bundle laid out and signed by the packaging script checks a
// loopback HTTPS update server, downloads the signed archive of a newer
// build, installs it over itself and restarts into it. The running
// application is a child process of this program (its relaunch waits for
// its own end); the new build's program writes a marker file when it starts.
#include "product/Updater.h"

#include "foundation/FS.h"
#include "foundation/PropertyList.h"
#include "product/UpdateDownload.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempHome.h"
#include "support/TestCertificates.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSslConfiguration>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const char *childBundle = "VESK_UPDATE_CHILD_BUNDLE";
const char *childAuthority = "VESK_UPDATE_CHILD_AUTHORITY";

QString sourceDir()
{
    return QDir(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../..")).absolutePath();
}

QString buildDir()
{
    return QDir(QStringLiteral(QT_TESTCASE_BUILDDIR "/../..")).absolutePath();
}

// Runs `program` with `arguments` and `environment` added; its output on failure.
QString run(const QString &program, const QStringList &arguments, const QStringList &environment = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &pair : environment)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAll()));
    return {};
}

// The running application, in the child: checks, prepares the offered build
// in the background, installs it and relaunches, as the update sheet's two
// presses would. The relaunch ends the process.
class RelaunchChild : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const QString bundle = qEnvironmentVariable(childBundle);
        if (bundle.isEmpty())
            return;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(qEnvironmentVariable(childAuthority));
        QSslConfiguration::setDefaultConfiguration(tls);
        Updater::Options options;
        options.runningBundle = bundle;
        // The parent's temporary home (VESK_TEST_HOME), never the real one.
        options.downloadRoot = FS::home() + QStringLiteral("/Updates");
        Updater updater(std::move(options));
        updater.check(true);
        QTest::qWaitFor(
            [&] { return updater.phase() == Updater::Phase::ready || updater.phase() == Updater::Phase::failed; },
            120000);
        updater.installOrPrepare();
        QTest::qWaitFor([&] { return updater.phase() == Updater::Phase::failed; }, 120000);
        std::fprintf(stderr, "no relaunch: %s\n", qPrintable(updater.failureText()));
        std::fflush(stderr);
        std::_Exit(3);
    }
};

const auto *registered = ::testing::AddGlobalTestEnvironment(new RelaunchChild);

} // namespace

TEST(UpdateRelaunch, PackagedBundleRestartsIntoTheNewBuild)
{
    TempHome home;
    TestCertificates certificates;
    ASSERT_TRUE(certificates.isValid());
    certificates.trust();
    LoopbackHttpServer server(certificates.server());
    const QString key = home.filePath(QStringLiteral("release.pem"));
    ASSERT_EQ(run(QStringLiteral("openssl"), {"genpkey", "-algorithm", "ED25519", "-out", key}), QString());

    // The running build: the real program, packaged and signed.
    const QString package = sourceDir() + QStringLiteral("/scripts/package.sh");
    const QString applications = home.makeDir(QStringLiteral("Applications"));
    const QStringList common{QStringLiteral("BUILD_DIR=") + buildDir(), QStringLiteral("SIGNING_KEY=") + key,
                             QStringLiteral("SHORT_VERSION=2.4.0")};
    ASSERT_EQ(run(QStringLiteral("bash"), {package, applications},
                  common
                      + QStringList{QStringLiteral("PROGRAM=") + buildDir() + QStringLiteral("/vesk"),
                                    QStringLiteral("BUILD_NUMBER=240"),
                                    QStringLiteral("UPDATE_URL=") + server.address() + QStringLiteral("/latest.json")}),
              QString());
    const QString running = applications + QStringLiteral("/Vesk.app");

    // The new build: its program only leaves the marker, whole or not at all
    // (the shell makes the file before it writes the line into it).
    const QString marker = home.filePath(QStringLiteral("started-241"));
    const QString program = home.filePath(QStringLiteral("new-vesk"));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    const QByteArray markerPath = QFile::encodeName(marker);
    script.write("#!/bin/sh\necho \"$0\" > '" + markerPath + ".part' && mv '" + markerPath + ".part' '" + markerPath
                 + "'\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    const QString next = home.makeDir(QStringLiteral("next"));
    ASSERT_EQ(run(QStringLiteral("bash"), {package, next},
                  common + QStringList{QStringLiteral("PROGRAM=") + program, QStringLiteral("BUILD_NUMBER=241")}),
              QString());
    const QString archive = home.filePath(QStringLiteral("Vesk-2.4.1.zip"));
    ASSERT_EQ(run(QStringLiteral("bsdtar"), {"-a", "-cf", archive, "-C", next, "Vesk.app"}), QString());
    const std::optional<UpdateArchive::Digest> digest = UpdateArchive::digestFile(archive);
    ASSERT_TRUE(digest);
    QFile zip(archive);
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    server.setBody("/Vesk-2.4.1.zip", zip.readAll());
    server.setBody("/latest.json", QStringLiteral(R"({"version":"2.4.1","build":"241","url":"/Vesk-2.4.1.zip",)"
                                                  R"("sha256":"%1","size":%2})")
                                       .arg(digest->sha256)
                                       .arg(digest->size)
                                       .toUtf8());

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(childBundle), running);
    env.insert(QString::fromLatin1(childAuthority), certificates.authorityFile());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The environment takes over before any test; one must be selected for it to run.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=UpdateRelaunch.PackagedBundleRestartsIntoTheNewBuild")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 180000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 60000));

    QFile started(marker);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(started.readAll().trimmed(), QFile::encodeName(running + QStringLiteral("/Contents/MacOS/vesk")));
    EXPECT_EQ(PropertyList::readFile(running + QStringLiteral("/Contents/Info.plist")).toMap().value("CFBundleVersion"),
              QStringLiteral("241"));
    QStringList paths;
    for (const LoopbackHttpServer::Request &request : server.requests())
        paths << QString::fromLatin1(request.path);
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/latest.json"), QStringLiteral("/Vesk-2.4.1.zip")}));
    // The child kept its downloads in this test's home.
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("Updates"))));
}
