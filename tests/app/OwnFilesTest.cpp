// The program's own files with a link or a non-plain file planted at their
// place: nothing is ever written through it. The entry is set aside, a new
// plain file takes the place, and the link's target keeps its content.
#include "app/CrashGuard.h"
#include "foundation/AtomicFile.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "platform/apps/LoginItem.h"
#include "storage/SpaceLedgerModel.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// An unopenable file and an empty one both give an empty array, so a comparison with non-empty
// bytes fails in either case.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The one entry beside `place` whose name begins with the place's name and
// a dot: where what stood there was set aside.
QString asideOf(const QString &place)
{
    const QFileInfo info(place);
    // The filter matches what follows the dot, so "x.json" itself stays out and "x.json." plus a
    // suffix is found. QDir::System is needed to list a fifo.
    const QStringList names =
        QDir(info.absolutePath()).entryList({info.fileName() + ".*"}, QDir::AllEntries | QDir::System | QDir::Hidden);
    // No match and several matches both give an empty string, which then fails the caller's checks
    // on the entry set aside.
    return names.size() == 1 ? info.absoluteDir().filePath(names.first()) : QString();
}

} // namespace

TEST(OwnFiles, NeverWrittenThroughALinkOrIntoANonPlainFile)
{
    Defaults::useMemoryBackend();
    ManualClock clock{QDateTime(QDate(2025, 3, 1), QTime(8, 15, 30), Qt::UTC)};
    Clock::install(&clock);
    enum class Planted { link, bigLink, fifo };
    struct Case
    {
        const char *name;
        // A function rather than a ready path, because the place depends on the temporary home
        // that is created afresh for the running case.
        std::function<QString(const TempHome &)> place;
        std::function<bool(const TempHome &)> write;
        Planted planted;
    } cases[] = {
        {"space ledger, link", [](const TempHome &) { return SpaceLedgerModel::filePath(); },
         [](const TempHome &) { return SpaceLedgerModel::save({}, SpaceLedgerModel::filePath()); }, Planted::link},
        {"stability log append, link", [](const TempHome &) { return CrashGuard::logPath(); },
         [](const TempHome &) {
             // No result of the log call is looked at, so the verdict comes from the file checks
             // after the write.
             CrashGuard::log("x");
             return true;
         },
         Planted::link},
        {"stability log trim, link to a large file", [](const TempHome &) { return CrashGuard::logPath(); },
         [](const TempHome &) {
             CrashGuard::log("x");
             return true;
         },
         Planted::bigLink},
        {"stability log, fifo", [](const TempHome &) { return CrashGuard::logPath(); },
         [](const TempHome &) {
             CrashGuard::log("x");
             return true;
         },
         Planted::fifo},
        {"login entry, link",
         [](const TempHome &home) {
             return platform::LoginItem(home.filePath(".config/autostart"), "/opt/vesk").entryPath();
         },
         [](const TempHome &home) {
             return platform::LoginItem(home.filePath(".config/autostart"), "/opt/vesk").registerItem();
         },
         Planted::link},
        {"any own file, link",
         [](const TempHome &home) { return home.filePath("Library/Application Support/Vesk/x.json"); },
         [](const TempHome &home) {
             return AtomicFile::write(home.filePath("Library/Application Support/Vesk/x.json"), "{}");
         },
         Planted::link},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const QString place = c.place(home);
        // Neither mkfifo nor QFile::link creates parent folders, so the folder has to exist before
        // anything is planted.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(place).absolutePath()));
        // The bigLink case puts 300 * 1024 = 307,200 bytes behind the link; the others use the
        // eight bytes of "precious".
        const QByteArray precious = c.planted == Planted::bigLink ? QByteArray(300 * 1024, 'p') : "precious";
        const QString target = home.makeFile("Documents/target.txt");
        {
            // The inner block closes the file, so its content is on disk before the write under
            // test runs.
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(precious);
        }
        if (c.planted == Planted::fifo)
            ASSERT_EQ(::mkfifo(QFile::encodeName(place).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link(target, place));

        EXPECT_TRUE(c.write(home));

        EXPECT_EQ(readAll(target), precious);
        const QFileInfo now(place);
        // isFile() follows links, so a link left in place would pass the next check; this one
        // rules that out.
        EXPECT_FALSE(now.isSymLink());
        EXPECT_TRUE(now.isFile());
        // What stood there is kept aside as it was.
        const QFileInfo aside(asideOf(place));
        if (c.planted == Planted::fifo) {
            struct stat st;
            // lstat looks at the entry itself without opening it. An empty path from asideOf makes
            // it fail and ends the test here.
            ASSERT_EQ(::lstat(QFile::encodeName(aside.filePath()).constData(), &st), 0);
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
        } else {
            EXPECT_TRUE(aside.isSymLink());
            EXPECT_EQ(aside.symLinkTarget(), target);
        }
    }
    // The installed clock is a local of this test, so the shared pointer is reset before that
    // object goes out of scope.
    Clock::install(nullptr);
}
