/*
 * Drives FileWorkbench with real files under a temporary home and checks it at its public surface:
 * input count, notice, preview folder, exported list and thrown WorkbenchFailure texts. The
 * fixture points TMPDIR at a folder of its own, so the private root where previews are made lies
 * inside the test and can be inspected. Generating and exporting work in the background, so tests
 * start them and then run the event loop until busy() is false before judging the result. The
 * static helpers (walk, page ranges, names, export) are also called directly, with tables of cases
 * that sit on either side of each limit.
 */
#include "tools/FileWorkbench.h"
#include "WorkbenchFixtures.h"
#include "foundation/Defaults.h"
#include "platform/files/FileOps.h"
#include "support/DeepTree.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace WorkbenchFixtures;

namespace {

// One text serves each refusal provoked below: the 51st file, a missing path and a web address.
// The tests cannot tell from it which of them occurred.
const QString kLimitNotice = QStringLiteral("Some items are unavailable or exceed the 50-item limit");

// The failure text of a walk, empty when it passes.
QString walkFailure(const QList<QUrl> &inputs)
{
    // The walk refuses by throwing, so the message is turned into a plain value that a table row
    // can hold. The byte total is dropped here and checked separately.
    try {
        FileWorkbench::enumerateInputs(inputs);
        return {};
    } catch (const WorkbenchFailure &failure) {
        return failure.message();
    }
}

// A sparse file of `bytes` bytes.
QString makeSparse(const QString &path, qint64 bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // Resizing sets the length without writing data, so on a file system with sparse files even a
    // 2 GiB input costs almost no disk or time.
    file.resize(bytes);
    return path;
}

// Empty files up to `entries` entries in all, the folder itself included.
QString makeEntries(const QString &folder, int entries)
{
    QDir().mkpath(folder);
    // Counting starts at 1 because the folder is itself an entry: 20,000 asked for gives f1 to
    // f19999, which is 19,999 files plus the folder.
    for (int i = 1; i < entries; ++i) {
        const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/f%1").arg(i)).constData(),
                              O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        ::close(fd);
    }
    return folder;
}

QStringList previewFolders(const QString &root)
{
    // A root that does not exist also lists as empty, so an empty answer means that no preview
    // folder is there, whether or not the root was ever made.
    return QDir(root).entryList({QStringLiteral("Vantrel-Workbench-*")}, QDir::Dirs | QDir::Hidden);
}

// Members are built before the constructor body and destroyed after the destructor body. That lets
// the constructor use temp.path() and lets the destructor wait for background work while both
// folders still exist.
class FileWorkbenchTest : public ::testing::Test
{
protected:
    FileWorkbenchTest()
    {
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        // Saved before it is overwritten, since the environment belongs to the whole process and
        // the destructor has to put the old value back.
        m_previousTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
    }
    ~FileWorkbenchTest() override
    {
        // Background deletions of discarded previews end before the folders go.
        EXPECT_TRUE(QTest::qWaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 30000));
        qputenv("TMPDIR", m_previousTemp);
    }

    // The path the workbench is expected to use, built independently of it: user 1000 with a
    // temporary folder /tmp/x gives /tmp/x/vesk-1000. The tests on discarding, quitting and the
    // linked root depend on the two agreeing.
    QString privateRoot() const { return temp.path() + QStringLiteral("/vesk-") + QString::number(geteuid()); }

    // Generates and waits for the workbench to be idle again.
    void generate(FileWorkbench &workbench)
    {
        workbench.generate();
        // Waiting runs the event loop, through which the background result arrives. A failed
        // assertion here leaves only this helper, not the calling test, so callers check
        // hasPreview() or the output size before they go on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !workbench.busy(); }, 60000));
    }

    TempHome home;
    QTemporaryDir temp;
    QByteArray m_previousTemp;
};

} // namespace

TEST_F(FileWorkbenchTest, AddingInputsKeepsOnePlaceOnceFiftyInAllAndSaysWhatItRefused)
{
    const QString file = home.makeFile(QStringLiteral("a/b"), 3);
    QStringList fifty;
    // Despite the list's name it gets 51 paths, f0 to f50, one more than the limit, so that adding
    // them all must leave 50 and a notice.
    for (int i = 0; i < 51; ++i)
        fifty << home.makeFile(QStringLiteral("many/f%1").arg(i), 1);
    // The count is what remains after adding, and an empty notice means that nothing was refused.
    // Spellings of one place collapse silently, so that row expects one input and no notice.
    struct Case
    {
        const char *name;
        QList<QUrl> urls;
        int count;
        QString notice;
    };
    const Case cases[] = {
        {"one place by three spellings",
         {QUrl::fromLocalFile(file), QUrl::fromLocalFile(home.path() + QStringLiteral("/a/./b")),
          QUrl::fromLocalFile(home.path() + QStringLiteral("/a/../a/b"))},
         1,
         {}},
        {"51 new files", urls(fifty), 50, kLimitNotice},
        {"a missing path",
         {QUrl::fromLocalFile(file), QUrl::fromLocalFile(home.path() + QStringLiteral("/gone"))},
         1,
         kLimitNotice},
        {"a web address", {QUrl(QStringLiteral("https://example.com/a.jpg"))}, 0, kLimitNotice},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh workbench for each row, as inputs and notices would otherwise pile up from row
        // to row.
        FileWorkbench workbench(nullptr);
        workbench.addInputs(row.urls);
        EXPECT_EQ(workbench.inputCount(), row.count);
        EXPECT_EQ(workbench.notice(), row.notice);
        // first() needs a list that is not empty. Where something was taken, the entry must be the
        // URL as it was first given: a later spelling of the same place does not replace it.
        if (row.count > 0) {
            EXPECT_EQ(workbench.inputs().first(), row.urls.first());
        }
    }

    // While a preview is generated nothing is taken and nothing said.
    FileWorkbench workbench(nullptr);
    workbench.addInputs({QUrl::fromLocalFile(file)});
    workbench.generate();
    // Guards the next step: on an idle workbench the 51 files would simply be added and the test
    // would prove nothing. No event loop runs in between, so the workbench cannot turn idle before
    // addInputs is called.
    ASSERT_TRUE(workbench.busy());
    workbench.addInputs(urls(fifty));
    EXPECT_EQ(workbench.inputCount(), 1);
    EXPECT_TRUE(workbench.notice().isEmpty());
    // The generation is allowed to finish before the local workbench and the fixture's folders are
    // destroyed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workbench.busy(); }, 60000));
}

TEST_F(FileWorkbenchTest, TheWalkAllowsTwoGigabytesAndTwentyThousandEntriesAndNoLink)
{
    const QString big = home.makeDir(QStringLiteral("big"));
    const QString exact = makeSparse(big + QStringLiteral("/exact"), FileWorkbench::kMaxBytes);
    const QString oneMore = makeSparse(big + QStringLiteral("/one"), 1);
    // The folder counts towards the 20,000, so this input alone sits exactly on the limit. The
    // extra file below is kept outside it and makes 20,001 when given as a second input, which
    // shows that the limit is for the batch and not for one input.
    const QString entries = makeEntries(home.path() + QStringLiteral("/entries"), 20000);
    const QString extra = home.makeFile(QStringLiteral("extra"));
    const QString linked = home.makeDir(QStringLiteral("linked/deep/er"));
    // The first argument is the target and the second the link. The target exists, so the refusal
    // is for being a link and not for leading nowhere.
    QFile::link(extra, linked + QStringLiteral("/shortcut"));

    // An empty failure means that the walk passes. For links the message carries only the last
    // part of the path, however deep the link lies.
    struct Case
    {
        const char *name;
        QStringList inputs;
        QString failure;
    };
    const Case cases[] = {
        {"exactly 2 GiB", {exact}, {}},
        {"one byte more", {exact, oneMore}, QStringLiteral("Up to 2 GB per batch")},
        {"20,000 entries", {entries}, {}},
        {"20,001 entries", {entries, extra}, QStringLiteral("Process smaller batches (up to 20,000 entries)")},
        {"a link deep inside",
         {home.path() + QStringLiteral("/linked")},
         QStringLiteral("Links and special files are unsupported: shortcut")},
        {"a link given itself",
         {linked + QStringLiteral("/shortcut")},
         QStringLiteral("Links and special files are unsupported: shortcut")},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(walkFailure(urls(row.inputs)), row.failure);
    }
    // The walk returns the total size of the files. At the limit itself it still returns normally,
    // so the comparison that refuses has to be strictly greater.
    EXPECT_EQ(FileWorkbench::enumerateInputs(urls({exact})), FileWorkbench::kMaxBytes);
    // The walk throws for a URL that is not local, whereas addInputs leaves such a URL out and
    // sets a notice.
    EXPECT_EQ(walkFailure({QUrl(QStringLiteral("https://example.com/x"))}), QStringLiteral("Local files only"));
}

// A folder nested far deeper than the walk may hold folders open and than a
// small thread's stack holds a walk recursing once per level: every entry
// down to the bottom is counted (those of a deep folder listed after its
// subfolder too), 20,000 pass and one more does not.
TEST_F(FileWorkbenchTest, TheWalkCountsFoldersOfAnyDepth)
{
    const QString top = home.filePath(QStringLiteral("deep"));
    const DeepTreeGuard guard(top);
    const int levels = 19993; // with the top, its bottom file and four deep files: 19,999 entries
    // The 5000 here is the size in bytes of the bottom file. In the calls below the same number is
    // the level at which a file is placed, and the last argument is the size.
    ASSERT_GT(makeDeepTree(top, levels, 5000), 0);
    for (const char *name : {"a.txt", "k.txt", "q.txt", "z.txt"})
        ASSERT_GT(makeFileInDeepTree(top, 5000, name, 100), 0);
    const auto walk = [&] {
        // Stays at -1 when the walk throws, because the assignment never happens. A refusal thus
        // compares as (-1, message) and a success as (total, empty text).
        qint64 bytes = -1;
        QString failure;
        // Lowered only while this lambda runs. With 1,024 descriptors at most, a walk that kept a
        // folder open per level could not get down 19,993 levels.
        const OpenFileLimit limit(1024);
        EXPECT_TRUE(limit.lowered());
        // 524,288 bytes over 19,993 levels leaves about 26 bytes a level, too little for one
        // recursive call each. The failure is caught inside the thread's function because an
        // exception cannot reach a handler on another thread.
        onThreadWithStack(512 * 1024, [&] {
            try {
                bytes = FileWorkbench::enumerateInputs({QUrl::fromLocalFile(top)});
            } catch (const WorkbenchFailure &f) {
                failure = f.message();
            }
        });
        return std::make_pair(bytes, failure);
    };
    // The 20,000th entry, after the 19,999 counted above. The expected total is the bottom file,
    // the four files at level 5000 and this one: 5000 + 400 + 7 = 5407 bytes.
    ASSERT_GT(makeFileInDeepTree(top, levels, "x.txt", 7), 0);
    EXPECT_EQ(walk(), std::make_pair(qint64(5000 + 4 * 100 + 7), QString()));
    // The 20,001st entry, only 7 bytes long, so the refusal can come from the entry count alone.
    ASSERT_GT(makeFileInDeepTree(top, levels, "y.txt", 7), 0);
    EXPECT_EQ(walk(), std::make_pair(qint64(-1), QStringLiteral("Process smaller batches (up to 20,000 entries)")));
}

TEST_F(FileWorkbenchTest, PageRangesOnASevenPageDocument)
{
    // Two messages split the bad rows. A malformed piece or a first number outside 1 to 7 gets the
    // syntax text; a usable first number with an end that is missing, smaller or past the last
    // page gets the range text.
    const QString syntax = QStringLiteral("Use page ranges such as 1-3,5 within the page count");
    const QString range = QStringLiteral("Invalid page range");
    struct Case
    {
        const char *text;
        QList<int> pages; // 1-based
        QString failure;
    };
    // Order is kept and repeats are dropped: "5,1-3,2" gives 5, 1, 2, 3, the final 2 being there
    // already. Empty text means the whole document, and spaces around numbers are ignored.
    const Case cases[] = {
        {"", {1, 2, 3, 4, 5, 6, 7}, {}},
        {"5,1-3,2", {5, 1, 2, 3}, {}},
        {"0", {}, syntax},
        {"8", {}, syntax},
        {"1-2-3", {}, syntax},
        {"1,,2", {}, syntax},
        {"3-2", {}, range},
        {"2-9", {}, range},
        {" 2 - 4 ", {2, 3, 4}, {}},
        {"2-", {}, range},
        {"-3", {}, syntax},
        {"x", {}, syntax},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.text);
        try {
            QList<int> pages = WorkbenchOptions::parsePages(QString::fromLatin1(row.text), 7);
            // parsePages answers with indexes from zero, so each is raised by one to match the
            // table: 4, 0, 1, 2 becomes 5, 1, 2, 3.
            for (int &page : pages)
                ++page;
            EXPECT_EQ(pages, row.pages);
            // Reached only when nothing was thrown, so it catches a row that should have been
            // refused but was parsed.
            EXPECT_TRUE(row.failure.isEmpty());
        } catch (const WorkbenchFailure &failure) {
            EXPECT_EQ(failure.message(), row.failure);
        }
    }
    // Empty text passed above with seven pages, so what is refused here is the number of pages
    // itself.
    EXPECT_THROW(WorkbenchOptions::parsePages(QString(), 1001), WorkbenchFailure);
}

TEST_F(FileWorkbenchTest, RenamePrefixes)
{
    struct Case
    {
        QString text;
        QString result; // empty: refused
    };
    // The limit is in UTF-8 bytes, not characters. The two-character name takes 6 bytes and
    // passes, while 34 such characters take 102 and are refused. Surrounding spaces are trimmed,
    // and "." and ".." are refused although they contain no separator.
    const Case cases[] = {
        {QString(100, u'a'), QString(100, u'a')},
        {QString(101, u'a'), {}},
        {QStringLiteral("a\tb"), {}},
        {QStringLiteral("  x  "), QStringLiteral("x")},
        {QString(), {}},
        {QStringLiteral("."), {}},
        {QStringLiteral(".."), {}},
        {QStringLiteral("a/b"), {}},
        {QStringLiteral("a:b"), {}},
        {QStringLiteral("a\\b"), {}},
        {QString::fromUtf8("旅行"), QString::fromUtf8("旅行")},
        {QString(34, QChar(0x65C5)), {}}, // 102 bytes in UTF-8
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.text.toStdString());
        try {
            EXPECT_EQ(WorkbenchOptions::validateName(row.text), row.result);
        } catch (const WorkbenchFailure &failure) {
            // Fails for a row that expected a name, so a valid name that is refused does not slip
            // through on the message alone.
            EXPECT_TRUE(row.result.isEmpty());
            EXPECT_EQ(failure.message(),
                      QStringLiteral("Use a name of 1–100 bytes without path separators or control characters"));
        }
    }
}

TEST_F(FileWorkbenchTest, AChangedOptionDiscardsThePreviewFolder)
{
    FileWorkbench workbench(nullptr);
    workbench.addInputs({QUrl::fromLocalFile(home.makeFile(QStringLiteral("notes.txt"), 10))});
    workbench.setOption(QStringLiteral("operation"), QStringLiteral("rename"));
    generate(workbench);
    ASSERT_TRUE(workbench.hasPreview()) << workbench.notice().toStdString();
    EXPECT_EQ(workbench.notice(), QStringLiteral("Preview ready; choose where to export after reviewing"));
    // Taken while the preview exists, because the folder's path is still needed after the preview
    // has been discarded.
    const QString folder = workbench.preview()->directory.toLocalFile();
    EXPECT_EQ(QFileInfo(folder).path(), privateRoot());
    // Qt's permission flags use one hexadecimal digit per class, 0x0070 for the group and 0x0007
    // for others. The mask leaves zero only if neither has any right, as with mode 0700.
    EXPECT_EQ(QFileInfo(privateRoot()).permissions() & 0x0077, 0); // nobody else's
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, 0);

    // The same value again keeps it; another value discards it.
    workbench.setOption(QStringLiteral("prefix"), QStringLiteral("Pemmo"));
    // The test has set no prefix before, so "Pemmo" equals the value in force by default. A setter
    // that discarded without comparing would fail here.
    EXPECT_TRUE(workbench.hasPreview());
    workbench.setOption(QStringLiteral("prefix"), QStringLiteral("Trip"));
    EXPECT_FALSE(workbench.hasPreview());
    EXPECT_TRUE(workbench.notice().isEmpty());
    // The preview is gone from the workbench at once but its folder is deleted in the background,
    // so the disk is polled instead of checked immediately.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(folder); }, 30000));
}

// The results list shows each copy on one line, a line break in the name it
// came from read as "⏎", as the inputs list shows that name.
TEST_F(FileWorkbenchTest, ResultsShowANameWithALineBreakOnOneLine)
{
    const QString notes = home.makeFile(QStringLiteral("new\nline.txt"), 10);
    const QString picture = makeImage(home.filePath(QStringLiteral("new\nphoto.png")), {8, 6}, "png");
    // The two operations fill the detail differently: a rename shows old and new name, an image
    // its size in pixels. The image's shown name still carries the source name, so the line break
    // has to be replaced there as well as in the detail.
    const struct
    {
        const char *operation;
        QString input;
        QString name;
        QString detail;
    } rows[] = {
        {"rename", notes, QStringLiteral("Pemmo-001.txt"), QString::fromUtf8("new⏎line.txt → Pemmo-001.txt")},
        {"images", picture, QString::fromUtf8("01-new⏎photo.jpg"), QString::fromUtf8("8 × 6")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.operation);
        FileWorkbench workbench(nullptr);
        workbench.addInputs({QUrl::fromLocalFile(row.input)});
        workbench.setOption(QStringLiteral("operation"), QString::fromLatin1(row.operation));
        generate(workbench);
        ASSERT_EQ(workbench.outputList().size(), 1) << workbench.notice().toStdString();
        const QVariantMap output = workbench.outputList().first().toMap();
        EXPECT_EQ(output.value(QStringLiteral("name")).toString(), row.name);
        EXPECT_EQ(output.value(QStringLiteral("detail")).toString(), row.detail);
        EXPECT_TRUE(QFileInfo::exists(output.value(QStringLiteral("path")).toString())); // the path keeps its name
    }
}

TEST_F(FileWorkbenchTest, ACancelledGenerationLeavesNoFolder)
{
    // Enough work that the cancellation lands while it runs: fifty folders of
    // four hundred files each to copy under new names.
    QList<QUrl> inputs;
    // The 400 includes the folder itself. Fifty inputs fill the list, and 50 × 400 = 20,000
    // entries sits on the walk's limit, so the batch is as large as it can be without being
    // refused.
    for (int i = 0; i < 50; ++i)
        inputs << QUrl::fromLocalFile(makeEntries(home.path() + QStringLiteral("/set%1").arg(i), 400));
    FileWorkbench workbench(nullptr);
    workbench.addInputs(inputs);
    workbench.setOption(QStringLiteral("operation"), QStringLiteral("rename"));
    // Called directly and not through the fixture's generate(), which would wait for the end and
    // leave nothing to cancel.
    workbench.generate();
    EXPECT_TRUE(workbench.canCancel());
    workbench.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workbench.busy(); }, 60000));
    EXPECT_FALSE(workbench.canCancel());
    EXPECT_FALSE(workbench.hasPreview());
    EXPECT_EQ(workbench.notice(), QStringLiteral("Cancelled; originals kept"));
    // Checked without waiting: by the time busy() is false, a cancelled run must have removed its
    // folder already.
    EXPECT_TRUE(previewFolders(privateRoot()).isEmpty());
}

TEST_F(FileWorkbenchTest, EachExportIsANewDatedFolderAndReplacesTheList)
{
    const QString destination = home.makeDir(QStringLiteral("Exports"));
    FileWorkbench workbench(nullptr);
    int asked = 0;
    // Replaces the folder dialog. The first call answers with an empty URL, which stands for
    // Cancel, and later calls give the destination. The answer comes inside the call, so
    // exportPreview() has already acted on it when it returns.
    workbench.setFolderChooser([&](std::function<void(const QUrl &)> done) {
        ++asked;
        done(asked == 1 ? QUrl() : QUrl::fromLocalFile(destination));
    });
    workbench.addInputs(urls({home.makeFile(QStringLiteral("a.txt"), 5), home.makeFile(QStringLiteral("b.txt"), 7)}));
    workbench.setOption(QStringLiteral("operation"), QStringLiteral("zip"));
    generate(workbench);
    ASSERT_TRUE(workbench.hasPreview()) << workbench.notice().toStdString();

    // A chooser answered with Cancel changes nothing.
    workbench.exportPreview();
    EXPECT_FALSE(workbench.busy());
    EXPECT_EQ(namesIn(destination), QStringList{});

    QList<QUrl> first;
    for (int round = 0; round < 2; ++round) {
        workbench.exportPreview();
        EXPECT_TRUE(workbench.busy());
        EXPECT_FALSE(workbench.canCancel()); // an export runs to its end
        ASSERT_TRUE(QTest::qWaitFor([&] { return !workbench.busy(); }, 60000));
        EXPECT_EQ(workbench.notice(), QStringLiteral("Export complete; originals kept"));
        ASSERT_EQ(workbench.exported().size(), 1);
        EXPECT_TRUE(QFileInfo::exists(workbench.exported().first().toLocalFile()));
        if (round == 0)
            first = workbench.exported();
    }
    // Each round left exactly one entry, and the two differ, so the second export replaced the
    // list instead of adding to it or repeating the same folder.
    EXPECT_NE(workbench.exported(), first);
    const QStringList folders = namesIn(destination);
    ASSERT_EQ(folders.size(), 2) << folders.join(u' ').toStdString(); // no staging folder is left
    for (const QString &name : folders) {
        // Eight digits for the day, six for the time and six hexadecimal digits. The last part
        // keeps apart two exports made within the same second, as these two may be.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Pemmo-\\d{8}-\\d{6}-[0-9A-F]{6}$")).match(name).hasMatch())
            << name.toStdString();
        EXPECT_EQ(namesIn(destination + u'/' + name), QStringList{QStringLiteral("Pemmo-Files.zip")});
    }
    // The preview stays for more exports; an export to a file fails and
    // keeps the list.
    EXPECT_TRUE(workbench.hasPreview());
    EXPECT_THROW(FileWorkbench::exportTo(*workbench.preview(), QUrl::fromLocalFile(home.filePath("a.txt"))),
                 WorkbenchFailure);
}

// A failed export says why in the user's language, not in the system's
// English words.
TEST_F(FileWorkbenchTest, AFailedExportSaysWhyInTheUsersLanguage)
{
    const QString destination = home.makeDir(QStringLiteral("Exports"));
    FileWorkbench workbench(nullptr);
    workbench.addInputs(urls({home.makeFile(QStringLiteral("a.txt"), 5)}));
    workbench.setOption(QStringLiteral("operation"), QStringLiteral("zip"));
    // Generated once for all the cases: a failed export leaves the preview in place, so each row
    // can export it again.
    generate(workbench);
    ASSERT_TRUE(workbench.hasPreview()) << workbench.notice().toStdString();

    struct Case
    {
        int error;
        const char *language;
        const char *shown;
    };
    const Case cases[] = {
        {EACCES, "zh", "没有权限读写这个位置"},
        {EACCES, "en", "No permission to read or write this location"},
        {ENOSPC, "zh", "磁盘空间不足，请清理后再试"},
        {EROFS, "zh", "这个位置是只读的，请换一个文件夹"},
    };
    for (const Case &c : cases) {
        // Set before the export, since the message is made when the export fails. The fault
        // installed below answers 0, meaning no error, for paths without the staging name, so
        // other file operations go on as usual.
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        // The staged folder's move into place fails with the case's error.
        platform::setFileFaultForTesting(
            [&](const QString &path) { return path.contains(QStringLiteral("/.Vantrel-export-")) ? c.error : 0; });
        // Stays empty if the export succeeds, so a fault that never took effect fails the
        // comparison.
        QString shown;
        try {
            FileWorkbench::exportTo(*workbench.preview(), QUrl::fromLocalFile(destination));
        } catch (const WorkbenchFailure &failure) {
            shown = failure.message();
        }
        // Removed before the next row because the hook refers to this row's variable, and a fault
        // left installed would reach into later file work.
        platform::setFileFaultForTesting({});
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.error << ' ' << c.language;
    }
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
}

TEST_F(FileWorkbenchTest, QuitSweepsOnlyTheUsersOwnFolderWithoutFollowingLinks)
{
    FileWorkbench workbench(nullptr);
    workbench.addInputs({QUrl::fromLocalFile(home.makeFile(QStringLiteral("notes.txt"), 10))});
    workbench.setOption(QStringLiteral("operation"), QStringLiteral("rename"));
    generate(workbench);
    ASSERT_TRUE(workbench.hasPreview()) << workbench.notice().toStdString();
    const QString current = workbench.preview()->directory.toLocalFile();
    // One left by an earlier run, holding a link to a file of the user's;
    // one of another account's in the shared temporary folder.
    const QString earlier = privateRoot() + QStringLiteral("/Vantrel-Workbench-EARLIER");
    QDir().mkpath(earlier);
    const QString precious = home.makeFile(QStringLiteral("Documents/precious.txt"), 4);
    // A sweep that followed this link would delete precious.txt. Removing the link itself is
    // enough to clear the folder.
    QFile::link(home.filePath(QStringLiteral("Documents")), earlier + QStringLiteral("/docs"));
    // Carries the preview prefix but lies beside the private root and not in it, so the name alone
    // must not be grounds for deletion.
    const QString shared = temp.path() + QStringLiteral("/Vantrel-Workbench-SOMEONE");
    QDir().mkpath(shared);

    // The checks follow with no wait: unlike a discarded preview, these folders must be gone when
    // the call returns, because a quitting program may not live to finish background work.
    workbench.removeTemporaryFolders();
    EXPECT_FALSE(workbench.hasPreview());
    EXPECT_FALSE(QFileInfo::exists(current));
    EXPECT_FALSE(QFileInfo::exists(earlier));
    EXPECT_TRUE(QFileInfo::exists(precious));
    EXPECT_TRUE(QFileInfo::exists(shared));
}

TEST_F(FileWorkbenchTest, APrivateRootTakenByALinkIsNotUsed)
{
    const QString elsewhere = home.makeDir(QStringLiteral("elsewhere"));
    // Placed before the first generation, so the workbench finds the name already taken. The link
    // leads to a writable folder, where a mere check for existence would succeed.
    ASSERT_TRUE(QFile::link(elsewhere, privateRoot()));
    FileWorkbench workbench(nullptr);
    workbench.addInputs({QUrl::fromLocalFile(home.makeFile(QStringLiteral("notes.txt"), 10))});
    workbench.setOption(QStringLiteral("operation"), QStringLiteral("rename"));
    generate(workbench);
    EXPECT_FALSE(workbench.hasPreview());
    EXPECT_FALSE(workbench.notice().isEmpty());
    // Nothing was written through the link, not even a folder that was made and then abandoned.
    EXPECT_EQ(namesIn(elsewhere), QStringList{});
}
