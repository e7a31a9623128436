// File names are bytes. A name that is not valid UTF-8 decodes to text that
// names nothing on disk: the scans list such places as not checked, with that
// reason, and never offer them; measuring a folder still counts their bytes.
#include "CleaningTestSupport.h"
#include "JunkModelTestAccess.h"
#include "cleaning/DeepScanner.h"
#include "cleaning/JunkModel.h"
#include "cleaning/JunkPage.h"
#include "cleaning/JunkScanner.h"
#include "foundation/FS.h"
#include "support/TempHome.h"

#include <QFile>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates the file `relative` (raw bytes; folders made on the way) in the
// home with `size` bytes of content.
void makeRaw(const TempHome &home, const QByteArray &relative, qint64 size = 4096)
{
    QByteArray path = QFile::encodeName(home.path());
    const QList<QByteArray> parts = relative.split('/');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        path += '/' + parts[i];
        ::mkdir(path.constData(), 0700);
    }
    path += '/' + parts.last();
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << path.constData();
    const QByteArray content(size, 'x');
    EXPECT_EQ(::write(fd, content.constData(), size_t(size)), ssize_t(size));
    ::close(fd);
}

// The allocated bytes of the raw file `relative`.
qint64 allocated(const TempHome &home, const QByteArray &relative)
{
    struct stat st;
    EXPECT_EQ(::lstat((QFile::encodeName(home.path()) + '/' + relative).constData(), &st), 0);
    return qint64(st.st_blocks) * 512;
}

// The path the scans show for the raw relative path.
QString shown(const TempHome &home, const QByteArray &relative)
{
    return home.path() + QLatin1Char('/') + QFile::decodeName(relative);
}

const FileItem *offered(const JunkCategory &category, const QString &path)
{
    for (const FileItem &item : category.items)
        if (item.url == path)
            return &item;
    return nullptr;
}

JunkScanner::Spec userCacheSpec()
{
    for (const JunkScanner::Spec &spec : JunkScanner::baseSpecs())
        if (spec.id == QLatin1String("userCache"))
            return spec;
    ADD_FAILURE() << "no userCache spec";
    return {};
}

} // namespace

TEST(UndecodableNames, OnlyNamesThatEncodeBackToTheirBytesRoundTrip)
{
    const std::pair<QByteArray, bool> cases[] = {
        {"plain.cache", true},    {"caf\xc3\xa9", true}, {"\xef\xbf\xbd", true}, // a genuine replacement character
        {"bad\xff.cache", false}, {"\xc0\xaf", false},                           // overlong "/"
        {"\xed\xa0\x80", false},                                                 // an encoded surrogate
        {"cut\xe2\x82", false},                                                  // truncated sequence
        {"/home/x\xfe/a", false},
    };
    for (const auto &[bytes, expected] : cases)
        EXPECT_EQ(FS::nameRoundTrips(bytes), expected) << bytes.toHex().constData();
}

TEST(UndecodableNames, JunkScanListsThemUncheckedAndShowsTheReason)
{
    TempHome home;
    EnglishTexts english;
    makeRaw(home, "Library/Caches/bad\xff.cache/blob");
    makeRaw(home, "Library/Caches/ok\xef\xbf\xbd.cache/blob");
    makeRaw(home, "Library/Caches/holder/inner\xfe/blob", 8192);
    makeRaw(home, "Library/Caches/holder/file\xff", 4096);

    const JunkCategory category = JunkScanner::scanSpec(userCacheSpec());
    const QString bad = shown(home, "Library/Caches/bad\xff.cache");
    EXPECT_FALSE(offered(category, bad));
    EXPECT_EQ(category.unchecked, QStringList{bad});
    EXPECT_EQ(category.uncheckedReasons.value(bad), ScanCoverage::nameNotTextReason());

    EXPECT_TRUE(offered(category, shown(home, "Library/Caches/ok\xef\xbf\xbd.cache")));
    // A folder holding such names is measured whole, through their bytes.
    const FileItem *holder = offered(category, home.filePath("Library/Caches/holder"));
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->size, allocated(home, "Library/Caches/holder/inner\xfe/blob")
                                + allocated(home, "Library/Caches/holder/file\xff"));
    EXPECT_TRUE(holder->selected);

    // The page's list of unchecked places gives each path its own reason.
    JunkCategory unreadable = category;
    unreadable.unchecked << home.filePath("Library/Caches/locked");
    JunkModel model;
    JunkModelTestAccess::setCategories(model, {unreadable});
    JunkPage page;
    page.setJunk(&model);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.rowsReady(); }, 30000));
    ASSERT_EQ(page.unchecked()->count(), 1);
    const QModelIndex row = page.unchecked()->index(0);
    EXPECT_EQ(row.data(JunkUncheckedList::ReasonsRole).toStringList(),
              (QStringList{ScanCoverage::nameNotTextReason(), row.data(JunkUncheckedList::ReasonRole).toString()}));
}

TEST(UndecodableNames, DeepScanListsThemUnchecked)
{
    struct Case
    {
        JunkCategory (*build)();
        QList<QByteArray> files;
        QByteArray listed;
    };
    const Case cases[] = {
        {DeepScanner::buildSandboxCaches,
         {"Library/Containers/com.bad\xff/Data/Library/Caches/blob"},
         "Library/Containers/com.bad\xff"},
        {DeepScanner::buildAIRuntimes,
         {".cache/codex-runtimes/x-install-\xff/blob"},
         ".cache/codex-runtimes/x-install-\xff"},
        {DeepScanner::buildInstallers, {"Downloads/setup\xff.dmg"}, "Downloads/setup\xff.dmg"},
        {DeepScanner::buildInstallers, {"Downloads/old\xfe/setup.dmg"}, "Downloads/old\xfe/setup.dmg"},
        {DeepScanner::buildDevArtifacts,
         {"Projects/app\xff/package.json", "Projects/app\xff/node_modules/blob"},
         "Projects/app\xff/node_modules"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.listed.toHex().constData());
        TempHome home;
        DiskAccess access(true);
        for (const QByteArray &file : c.files)
            makeRaw(home, file, 2 << 20);
        const JunkCategory category = c.build();
        const QString listed = shown(home, c.listed);
        EXPECT_TRUE(category.items.isEmpty());
        EXPECT_EQ(category.unchecked, QStringList{listed});
        EXPECT_EQ(category.uncheckedReasons.value(listed), ScanCoverage::nameNotTextReason());
    }
}
