/*
 * Checks how a shelf takes in dropped files and words the result. Drops go through
 * `NotchController::acceptShelfDrop()`, which fills the shelf and sets its notice; the tests then
 * compare the count, the order of entries and the notice text. The files are real ones in a
 * temporary home, since missing paths are counted as unavailable. Removing and clearing are
 * covered too, as is the diagnostic line on stderr.
 */
#include "notch/FileShelf.h"
#include "foundation/CoreSettings.h"
#include "notch/NotchController.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class FileShelfTest : public ::testing::Test
{
protected:
    FileShelfTest() { CoreSettings::language.set(QStringLiteral("en")); }

    // Makes `count` files named 0.txt, 1.txt and so on under `prefix`. Callers use different
    // prefixes to get different files, because a path already shelved would count as a duplicate.
    QList<QUrl> files(const QString &prefix, int count)
    {
        QList<QUrl> urls;
        for (int i = 0; i < count; ++i)
            urls << QUrl::fromLocalFile(home.makeFile(QStringLiteral("%1/%2.txt").arg(prefix).arg(i)));
        return urls;
    }

    TempHome home;
    FileShelf shelf;
};

TEST_F(FileShelfTest, IntakeCountsAddsAndReports)
{
    // `shelved` files are dropped first; the second drop consists of `fresh`, `again` and `gone`
    // in that order, and `total` and `notice` describe the shelf after it.
    struct Case
    {
        const char *name;
        int shelved;
        int fresh;
        int again; // of the shelved files
        int gone;  // paths that no longer exist
        int total;
        QString notice;
    };
    const QString limit = QStringLiteral("Limit: 50 items; remaining items not added");
    // With 45 shelved and 10 new, 5 fit and the notice ends with the limit. A full shelf given a
    // file it already holds reports only the duplicate, since nothing was turned away for lack of
    // room.
    for (const Case &c : {
             Case{"3 new, 2 shelved, 1 gone", 2, 3, 2, 1, 5,
                  QStringLiteral("Added 3 items · 2 already on shelf · 1 unavailable")},
             Case{"45 + 10", 45, 10, 0, 0, 50, QStringLiteral("Added 5 items · ") + limit},
             Case{"49 + 3", 49, 3, 0, 0, 50, QStringLiteral("Added 1 item · ") + limit},
             Case{"50 + a shelved file", 50, 0, 1, 0, 50, QStringLiteral("1 already on shelf")},
         }) {
        // A new shelf for each case, as the counts start from zero.
        FileShelf s;
        // The home is shared by the cases, so the case name keeps their files apart.
        const QString tag = QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QList<QUrl> shelved = files(tag + QStringLiteral("/old"), c.shelved);
        NotchController::acceptShelfDrop(shelved, s);
        QList<QUrl> drop = files(tag + QStringLiteral("/new"), c.fresh);
        drop << shelved.mid(0, c.again);
        for (int i = 0; i < c.gone; ++i)
            drop << QUrl::fromLocalFile(home.filePath(QStringLiteral("missing-%1").arg(i)));
        NotchController::acceptShelfDrop(drop, s);
        EXPECT_EQ(s.count(), c.total) << c.name;
        EXPECT_EQ(s.noticeText(), c.notice) << c.name;
        // New entries are appended, so the first one sits right after the shelved ones, at index 2
        // in the first case. The last case adds nothing and has no such entry.
        if (c.fresh > 0 && c.total > c.shelved) {
            EXPECT_EQ(s.entries().at(c.shelved).url, drop.first()) << c.name << ": drop order";
        }
    }
}

TEST_F(FileShelfTest, TheSameFileByAnotherPathOrTwiceInOneDropIsADuplicate)
{
    // Creates the folder `a`, so that the detour through `a/..` below is a path that resolves.
    home.makeFile(QStringLiteral("a/x"));
    const QString b = home.makeFile(QStringLiteral("b"));
    NotchController::acceptShelfDrop({QUrl::fromLocalFile(b)}, shelf);
    NotchController::acceptShelfDrop({QUrl::fromLocalFile(home.path() + QStringLiteral("/a/../b"))}, shelf);
    EXPECT_EQ(shelf.count(), 1);
    EXPECT_EQ(shelf.noticeText(), QStringLiteral("1 already on shelf"));

    const QUrl folder = QUrl::fromLocalFile(home.makeDir(QStringLiteral("folder")));
    // Three items, three outcomes: the folder is added, its repeat within the same drop is a
    // duplicate, and the web address is not a local file. With `b` that makes two entries.
    NotchController::acceptShelfDrop({folder, folder, QUrl(QStringLiteral("https://example.com/f"))}, shelf);
    EXPECT_EQ(shelf.count(), 2);
    EXPECT_EQ(shelf.noticeText(), QStringLiteral("Added 1 item · 1 already on shelf · 1 unavailable"));
}

TEST_F(FileShelfTest, NoticeIsChinesePartsInTheSameOrder)
{
    CoreSettings::language.set(QStringLiteral("zh"));
    NotchController::acceptShelfDrop(files(QStringLiteral("zh"), 1) << QUrl(QStringLiteral("https://a")), shelf);
    EXPECT_EQ(shelf.noticeText(), QStringLiteral("已暂存 1 项 · 1 项不可用"));
}

TEST_F(FileShelfTest, DiagnosticsOnlyForOne)
{
    struct Case
    {
        const char *value;
        std::string written;
    };
    // Only the exact value 1 of these two turns the line on. It is set between drops in one
    // process, so the setting has to be read at each drop.
    for (const Case &c : {Case{"1", "[FileShelf] stored added=2 total=2 rejected=0\n"}, Case{"true", ""}}) {
        FileShelf s;
        qputenv("VESK_SHELF_DIAGNOSTICS", c.value);
        testing::internal::CaptureStderr();
        NotchController::acceptShelfDrop(files(QString::fromLatin1(c.value), 2), s);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.written) << c.value;
    }
    // The environment belongs to the whole process; left set, it would reach later tests.
    qunsetenv("VESK_SHELF_DIAGNOSTICS");
}

TEST_F(FileShelfTest, ClearAndRemoveDropTheNotice)
{
    NotchController::acceptShelfDrop(files(QStringLiteral("r"), 3), shelf);
    // A copy taken before the removal, so the ids and the address can still be looked up
    // afterwards.
    const QList<FileShelf::Entry> before = shelf.entries();
    // Attached after the drop, so it counts only the change made by the removal.
    QSignalSpy notices(&shelf, &FileShelf::noticeChanged);
    shelf.remove(before.at(1).id);
    ASSERT_EQ(shelf.count(), 2);
    EXPECT_EQ(shelf.entries().at(0).id, before.at(0).id);
    EXPECT_EQ(shelf.entries().at(1).id, before.at(2).id);
    EXPECT_FALSE(shelf.notice());
    EXPECT_EQ(notices.count(), 1);

    // An entry whose original is gone stays.
    QFile::remove(before.at(0).url.toLocalFile());
    EXPECT_EQ(shelf.count(), 2);
    // Gives the shelf a notice again, for `clear()` to drop.
    NotchController::acceptShelfDrop(files(QStringLiteral("r2"), 1), shelf);
    shelf.clear();
    EXPECT_EQ(shelf.count(), 0);
    EXPECT_FALSE(shelf.notice());
}

} // namespace
