// Feeding the mascot: tastes, lines and titles, and asking a running
// application to quit, with real processes: a small program copied into
// Foo.app/Contents/MacOS/ is found through /proc, sent a polite terminate
// request and watched until it ends, or until the checks run out.
#include "mascot/PemmoFeast.h"
#include "foundation/Defaults.h"
#include "support/Await.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Copies `program` into a bundle under the fixture's /Applications and
// starts it there with `arguments`.
class BundledProgram
{
public:
    BundledProgram(const TempHome &home, const QString &program, const QStringList &arguments)
        : logical(QStringLiteral("/Applications/Foo.app"))
    {
        // The logical path is what the feast is asked about; systemPath gives the place inside the
        // generated home where the bundle is really written.
        const QString bundle = home.systemPath(logical);
        QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
        QFile plist(bundle + QStringLiteral("/Contents/Info.plist"));
        EXPECT_TRUE(plist.open(QIODevice::WriteOnly));
        plist.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                    "<key>CFBundleIdentifier</key><string>com.vendor.foo</string>"
                    "</dict></plist>\n");
        plist.close();
        const QString copy = bundle + QStringLiteral("/Contents/MacOS/") + QFileInfo(program).fileName();
        EXPECT_TRUE(QFile::copy(program, copy));
        // The copy is started, not the original program, so that the process's executable path
        // lies inside the bundle.
        process.start(copy, arguments);
        EXPECT_TRUE(process.waitForStarted());
    }
    ~BundledProgram()
    {
        // The shell that ignores the terminate request would run on for ever; kill() cannot be
        // trapped, and waiting for the end keeps the QProcess from being destroyed while its child
        // still runs.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    QString logical;
    QProcess process;
};

} // namespace

TEST(PemmoFeastTest, RunningCheckAndPoliteQuit)
{
    struct Case
    {
        const char *name;
        const char *program;
        QStringList arguments;
        bool quits;
    } cases[] = {
        {"exits on the request", "/bin/sleep", {QStringLiteral("60")}, true},
        // The shell ignores the request and keeps waiting.
        {"ignores the request",
         "/bin/bash",
         {QStringLiteral("-c"), QStringLiteral("trap '' TERM; echo ready; while :; do sleep 0.05; done")},
         false},
    };
    for (const Case &c : cases) {
        // Each case gets its own home, which makes the first check start from an empty
        // /Applications. The program is declared after the home and so is destroyed, and its
        // process ended, before the home is.
        TempHome home;
        EXPECT_FALSE(PemmoFeast::isAppRunning(QStringLiteral("/Applications/Foo.app"))) << c.name;
        BundledProgram running(home, QString::fromUtf8(c.program), c.arguments);
        // Starting is asynchronous to the lookup, so the check is polled for up to 30 s instead of
        // being made once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return PemmoFeast::isAppRunning(running.logical); }, 30000)) << c.name;
        // The shell has set its trap once it says so.
        if (!c.quits) {
            // A terminate request that arrived before the trap was set would end the shell and
            // turn this case into the other one.
            ASSERT_TRUE(running.process.waitForReadyRead(5000)) << c.name;
        }
        // A running Foo must not make another bundle count as running.
        EXPECT_FALSE(PemmoFeast::isAppRunning(QStringLiteral("/Applications/Other.app"))) << c.name;

        QObject context;
        const bool quit = awaitResult(PemmoFeast::quitRunningApps(running.logical, &context));
        EXPECT_EQ(quit, c.quits) << c.name;
        if (c.quits) {
            // The feast and this QProcess learn of the end separately; exitStatus() means
            // something only after the QProcess has noticed it too. Qt reports a process ended by
            // a signal as CrashExit.
            running.process.waitForFinished(5000);
            EXPECT_EQ(running.process.exitStatus(), QProcess::CrashExit) << c.name; // ended by the signal
        } else {
            EXPECT_EQ(running.process.state(), QProcess::Running) << c.name; // never forced
        }
    }
}

TEST(PemmoFeastTest, NothingRunningQuitsAtOnce)
{
    TempHome home;
    QObject context;
    // With no process to ask, the result is true: a caller may go on exactly as after a successful
    // quit.
    EXPECT_TRUE(awaitResult(PemmoFeast::quitRunningApps(QStringLiteral("/Applications/Foo.app"), &context)));
}

TEST(PemmoFeastTest, TastesByNameAndFolder)
{
    using T = PemmoFeast::Taste;
    // Extensions match in either case. A plain folder tastes of folder, but one with a known
    // package extension tastes of its content, as Family.photoslibrary does of photo. A screenshot
    // needs both the name and a fitting extension: the same name with .heic is a photo, and a.png
    // without the name is one too. Unknown or absent extensions fall to other.
    const struct
    {
        const char *name;
        bool folder;
        T taste;
    } rows[] = {
        {"Setup.dmg", false, T::installer},
        {"tool.PKG", false, T::installer},
        {"Trip", true, T::folder},
        {"Family.photoslibrary", true, T::photo},
        {"Report.pages", true, T::document},
        {"Screenshot 2026-03-01.png", false, T::screenshot},
        {"截屏2026.jpg", false, T::screenshot},
        {"Screenshot 2026-03-01.heic", false, T::photo},
        {"a.png", false, T::photo},
        {"clip.MOV", false, T::video},
        {"backup.tar", false, T::archive},
        {"notes.md", false, T::document},
        {"data.bin", false, T::other},
        {"Makefile", false, T::other},
    };
    for (const auto &row : rows)
        EXPECT_EQ(PemmoFeast::taste(QString::fromUtf8(row.name), row.folder), row.taste) << row.name;
}

// A desktop entry is an application on a Linux home, for the uninstaller as
// a bundle is; on a Mac-layout home it is a file like any other.
TEST(PemmoFeastTest, ADesktopEntryIsAnApplicationOnALinuxHome)
{
    using K = PemmoFeast::Verdict::Kind;
    {
        TempHome linux{TempHome::LinuxLayout{}};
        const QString entry = linux.makeFile(QStringLiteral(".local/share/applications/tool.desktop"), 10);
        EXPECT_EQ(PemmoFeast::verdict(entry, false).kind, K::app);
        EXPECT_EQ(PemmoFeast::verdict(linux.makeFile(QStringLiteral("Downloads/notes.txt"), 10), false).kind, K::eat);
    }
    // The inner scope has ended the Linux home by now, so the two layouts are not in force
    // together.
    TempHome mac;
    EXPECT_EQ(PemmoFeast::verdict(mac.makeFile(QStringLiteral("Downloads/tool.desktop"), 10), false).kind, K::eat);
}

TEST(PemmoFeastTest, EatingLinesTitlesAndTheMainTaste)
{
    // The lines are localised, so the language is fixed before any text is compared; the Chinese
    // titles further down switch it.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    using T = PemmoFeast::Taste;
    // Two billion bytes bring the huge-bite line in place of the taste's own, while 999'999'999 do
    // not. Three items at once also replace the taste's line, and a count of zero still gives a
    // usable one.
    EXPECT_EQ(PemmoFeast::tasteLine(T::video, 2'000'000'000, 1), QString::fromUtf8("Huge bite… chew chew, so full"));
    EXPECT_EQ(PemmoFeast::tasteLine(T::video, 999'999'999, 1), QStringLiteral("Videos are chewy"));
    EXPECT_EQ(PemmoFeast::tasteLine(T::photo, 10, 3), QStringLiteral("3 at once, chew chew~"));
    EXPECT_EQ(PemmoFeast::tasteLine(T::other, 0, 0), QStringLiteral("Chew chew~"));

    const auto item = [](const char *path, qint64 size) {
        FileItem file;
        file.url = QString::fromLatin1(path);
        file.size = size;
        return file;
    };
    // The sizes are chosen for a tie: b.mov and c.txt share the largest size, 9, and the total is
    // 5 + 9 + 9 = 23.
    const QList<FileItem> three{item("/h/a.png", 5), item("/h/b.mov", 9), item("/h/c.txt", 9)};
    // The English title counts the items besides the first, 3 - 1 = 2; the Chinese one below
    // counts all 3.
    EXPECT_EQ(PemmoFeast::mealTitle(three), QStringLiteral("Fed Pemmo: a.png + 2 more"));
    EXPECT_EQ(PemmoFeast::mealTitle({three.first()}), QStringLiteral("Fed Pemmo: a.png"));
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    EXPECT_EQ(PemmoFeast::mealTitle(three), QString::fromUtf8("喂Pemmo：a.png 等 3 项"));
    EXPECT_EQ(PemmoFeast::mealTitle({three.first()}), QString::fromUtf8("喂Pemmo：a.png"));

    PemmoFeastPlan plan;
    EXPECT_EQ(plan.mainTaste(), T::other) << "empty";
    plan.items = three;
    // Tastes match items by position, so both lists need the same length and order. The video at
    // index 1 comes before the equally large document at index 2 and wins.
    plan.tastes = {T::photo, T::video, T::document};
    EXPECT_EQ(plan.mainTaste(), T::video) << "the first of the largest";
    EXPECT_EQ(plan.totalBytes(), 23);
    EXPECT_TRUE(plan.hasPersonalFiles());
    // None of these three tastes counts as personal; the photo, video and document before them
    // included at least one that does.
    plan.tastes = {T::installer, T::other, T::archive};
    EXPECT_FALSE(plan.hasPersonalFiles());
}
