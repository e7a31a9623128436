// The Space Growth page end to end, offscreen, on a generated home: the start
// view, the first measurement, the first day with the week's large files, and
// two days later a comparison where Downloads grew, an application's sandbox
// folder grew (named by its application), Movies shrank and most of the lost
// free space is unexplained. Keeps a picture of each state in both languages.
#include "storage/SpaceGrowthPage.h"
#include "app/AppEngine.h"
#include "fixtures/MacHomeGenerator.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/FS.h"
#include "foundation/InstalledAppIndex.h"
#include "foundation/Lang.h"
#include "platform/desktop/FileViewer.h"
#include "platform/files/FileDates.h"
#include "storage/SpaceLedgerModel.h"
#include "support/FakeSystemStatus.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// File sizes use decimal megabytes and the volume figures binary gibibytes. A day is in seconds,
// as addSecs takes it; the manual clock is advanced in milliseconds, hence the factor of 1000 at
// its calls.
constexpr qint64 kMB = 1000 * 1000;
constexpr qint64 kGiB = 1024LL * 1024 * 1024;
constexpr qint64 kDay = 86400;

// A file of `bytes` allocated bytes, written quickly.
void allocate(const QString &path, qint64 bytes)
{
    // The parent folders are made first, since open creates only the file itself.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // Reserves real blocks without writing the data. Merely setting the length would leave a
    // sparse file, whose allocated size stays near zero however long it is. The call returns its
    // error number instead of setting errno, so zero means success.
    ASSERT_EQ(::posix_fallocate(fd, 0, bytes), 0);
    ::close(fd);
}

// Searches only the rows given, not their children. With no match the map is empty, so values read
// from it are empty too and the caller's expectation fails without a crash.
QVariantMap rowFor(const QVariantList &rows, const QString &path)
{
    for (const QVariant &row : rows) {
        if (row.toMap().value("path").toString() == path)
            return row.toMap();
    }
    return {};
}

// Keeps the order of the list, so a comparison with expected names checks both order and count.
QStringList fileNames(const QVariantList &files)
{
    QStringList names;
    for (const QVariant &file : files)
        names << file.toMap().value("name").toString();
    return names;
}

// Brings a section into view for a picture by setting the scroll position directly.
void scrollTo(QQuickItem *page, const QString &section)
{
    auto *scroller = SceneItems::named(page, QStringLiteral("spaceGrowthScroller"));
    auto *target = SceneItems::named(page, section);
    ASSERT_TRUE(scroller && target);
    // Mapped into the scrolled content, so the result does not depend on how far the page is
    // scrolled already.
    const QPointF inContent = target->mapToItem(scroller->property("contentItem").value<QQuickItem *>(), QPointF(0, 0));
    const qreal most = std::max<qreal>(0, scroller->property("contentHeight").toReal() - scroller->height());
    // Leaves 60 pixels above the section and stays within the scroll range. With content 1500 high
    // in a view of 760 the limit is 740: a section at 900 asks for 840 and gets 740, one at 40
    // asks for -20 and gets 0.
    scroller->setProperty("contentY", std::min<qreal>(std::max<qreal>(0, inContent.y() - 60), most));
    SceneItems::settle();
}

} // namespace

TEST(SpaceGrowthPage, StartFirstDayAndAComparisonInBothLanguages)
{
    // One object serves both languages, so its figures are set again in each round; the comparison
    // step of the round before has lowered the free space.
    FakeVolumes volumes;
    FS::setHasFullDiskAccess(true);
    QStringList revealed;
    // Reveals are collected in a list, which lets the test see the exact path handed over.
    platform::setRevealHandler([&revealed](const QString &path) { revealed << path; });
    // The guard also runs when an ASSERT returns early. It is declared after the list that the
    // handler refers to, so the handler is removed before the list is destroyed.
    const auto restore = qScopeGuard([] {
        platform::setRevealHandler({});
        FS::setHasFullDiskAccess(false);
    });
    // Each language plays the whole story from the start, with its own home, clock, ledger and
    // window.
    for (const char *lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        const QString language = QString::fromLatin1(lang);
        const QString folder = SceneItems::screensDir(QStringLiteral("ledger/") + language);
        TempHome home;
        // Granted as the status refresh finds it in this home (its Safari
        // folder readable): a refresh left running by an earlier clean-up
        // publishes what it finds, and the sandbox folders must stay measured.
        home.makeDir(QStringLiteral("Library/Safari"));
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), language);
        Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
        // A fixed morning in local time: two days later is still well inside 12 March, even if the
        // clocks change by an hour in between, so the two records fall on different days.
        ManualClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 30), Qt::LocalTime).toUTC());
        Clock::install(&clock);
        // Declared after the clock, so the clock is uninstalled before it is destroyed.
        const auto realClock = qScopeGuard([] { Clock::install(nullptr); });
        volumes.figures.ok = true;
        volumes.figures.total = 500 * kGiB;
        volumes.figures.availableForImportantUsage = 120 * kGiB;

        fixtures::MacHomeOptions options;
        options.files = 300;
        // The generated files are dated by the same clock that the page reads, not by the real day
        // of the run.
        options.now = clock.now();
        const fixtures::MacHomeManifest manifest = fixtures::generateMacHome(home.path(), options);
        ASSERT_FALSE(manifest.installedBundleIDs.isEmpty());
        // The index could still hold the applications of the previous round's home, so it is
        // emptied once this home is in place.
        InstalledAppIndex::reset();
        // Arrival dates only for the files planted here; the rest never count as new.
        QHash<QString, QDateTime> added;
        // The table is read at each call, so a file added to it later in the test gets its date
        // without installing the function again.
        platform::setArrivalDatesForTesting([&added](const QString &path) -> std::optional<QDateTime> {
            const auto it = added.constFind(path);
            return it == added.cend() ? std::nullopt : std::optional<QDateTime>(*it);
        });
        const auto realDates = qScopeGuard([] { platform::setArrivalDatesForTesting({}); });
        const QString holiday = home.filePath("Desktop/holiday.mov");
        // Dated two days back, this is the one file the first day is expected to list. The film
        // below is twice its size but has no arrival date, so it must stay out of that list.
        allocate(holiday, 15 * kMB);
        added.insert(holiday, clock.now().addSecs(-2 * kDay));
        allocate(home.filePath("Movies/old-cut.mov"), 30 * kMB);

        // Declared before the window that shows it, so the ledger outlives the view that points to
        // it.
        SpaceLedgerModel ledger;
        QmlWarnings warnings;
        QQmlEngine engine;
        // Done before the component is parsed, as the QML below imports the application's own
        // modules.
        AppEngine::configure(engine);
        QQmlComponent component(&engine);
        // A bare window around the one view is enough here; the alias lets the test reach the view
        // from the root object.
        component.setData(R"(
            import QtQuick
            import Vesk.Design
            import Vesk.Storage
            Window {
                id: window
                required property SpaceLedgerModel ledger
                property alias page: page
                width: 1000; height: 760; visible: true
                color: Colors.windowBackground
                SpaceLedgerView { id: page; anchors.fill: parent; ledger: window.ledger }
            })",
                          QUrl());
        // The ledger is a required property, so it has to be given at creation; setting it
        // afterwards would be too late and creation would fail.
        std::unique_ptr<QObject> root(
            component.createWithInitialProperties({{"ledger", QVariant::fromValue(&ledger)}}));
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        auto *view = root->property("page").value<QQuickItem *>();
        ASSERT_TRUE(window && view);
        // The view holds the page object that has the state. The test reads results from this
        // object and uses the view for clicks and pictures.
        auto *page = view->property("page").value<SpaceGrowthPage *>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        SceneItems::settle();

        // Start: no record yet; opening the page measured nothing.
        EXPECT_EQ(page->state(), "start");
        EXPECT_FALSE(ledger.capturing());
        // Recording again and automatic recording are offered only once there is a first record.
        EXPECT_EQ(SceneItems::named(view, "ledgerRecordNow"), nullptr);
        EXPECT_EQ(SceneItems::named(view, "ledgerAutoRecord"), nullptr);
        SceneItems::savePicture(window, folder, "start");

        // Start pressed: the measuring view at once (pictured before the
        // result can come back), then the first day.
        auto *start = SceneItems::named(view, "ledgerStart");
        ASSERT_NE(start, nullptr);
        // The action is called directly, without a turn of the event loop, so the measuring state
        // can be checked before a result is delivered.
        QMetaObject::invokeMethod(start, "action");
        EXPECT_TRUE(ledger.capturing());
        EXPECT_EQ(page->state(), "measuring");
        // Saving an image does not create missing folders.
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(window->grabWindow().save(folder + "/measuring.png"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ledger.capturing(); }, 60000));
        EXPECT_EQ(ledger.snapshots().size(), 1);
        EXPECT_EQ(page->state(), "firstDay");
        // The recent files load separately from the measurement, so a finished capture does not
        // mean that they are there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->recentLoaded(); }, 30000));
        EXPECT_EQ(fileNames(page->recent()), QStringList{"holiday.mov"});
        EXPECT_NE(SceneItems::named(view, "ledgerAutoRecord"), nullptr);
        SceneItems::savePicture(window, folder, "first-day");

        // Two days on: Downloads got a large file, an application's sandbox
        // folder grew, a film was cut, and free space fell by 3 GiB.
        clock.advance(2 * kDay * 1000);
        const QString video = home.filePath("Downloads/course-video.mp4");
        allocate(video, 90 * kMB);
        // One day back from the advanced clock lies between the two records, so the file counts as
        // new since the first.
        added.insert(video, clock.now().addSecs(-kDay));
        const QString bundleID = manifest.installedBundleIDs.first();
        // With 60 MB this folder grows less than Downloads with its 90 MB, which settles the order
        // expected below.
        allocate(home.filePath("Library/Containers/" + bundleID + "/Data/library.db"), 60 * kMB);
        ASSERT_TRUE(QFile::remove(home.filePath("Movies/old-cut.mov")));
        // Free space falls by 3 GiB, about 3221 MB, while the changed files account for only 90 +
        // 60 - 30 = 120 MB. About 3100 MB is left without a cause, which is why the unexplained
        // part must show.
        volumes.figures.availableForImportantUsage = 117 * kGiB;

        // The button is found by its label, so the label is picked in the language of this round.
        SceneItems::click(window, view, Lang::pick("现在记一笔", "Record Now"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ledger.capturing(); }, 60000));
        SceneItems::settle();
        ASSERT_EQ(ledger.snapshots().size(), 2);
        EXPECT_EQ(page->state(), "comparison");
        const QString downloads = home.filePath("Downloads");
        const QVariantList growers = page->growers();
        // At least two, not exactly two: the test requires Downloads first but leaves room for
        // further growers.
        ASSERT_GE(growers.size(), 2);
        EXPECT_EQ(growers.first().toMap().value("path").toString(), downloads);
        EXPECT_TRUE(page->summary().value("body").toString().contains(
            Lang::pick("长得最多的是「下载」", "The biggest grower is Downloads")));
        EXPECT_TRUE(
            page->summary().value("headline").toString().contains(Lang::pick("这 2 天可用空间少了", "in 2 days")));
        EXPECT_TRUE(page->showsUnexplained());
        // U+2212 is the typographic minus sign, not the ASCII hyphen. Movies lost its 30 MB film,
        // so its growth must start with that sign.
        EXPECT_EQ(rowFor(page->shrinkers(), home.filePath("Movies")).value("growth").toString().left(1),
                  QString(QChar(0x2212)));
        SceneItems::savePicture(window, folder, "comparison");

        // Downloads opened: its new file is found and listed.
        auto *row = SceneItems::named(view, "ledgerRow_" + downloads);
        ASSERT_NE(row, nullptr);
        SceneItems::click(window, row, "ledgerChevron");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isSearching(downloads); }, 30000));
        SceneItems::settle();
        // Fetched again after the search, because the map read earlier is a copy from before the
        // new files were known.
        EXPECT_EQ(fileNames(rowFor(page->growers(), downloads).value("newFiles").toList()),
                  QStringList{"course-video.mp4"});
        SceneItems::savePicture(window, folder, "expanded-personal");
        // Closed again, so the next pictures show only the sandbox folder open.
        page->toggle(downloads);

        // The sandbox folder: its child is shown by the application's name
        // and opening it starts no search.
        const QString containers = home.filePath("Library/Containers");
        page->toggle(containers);
        // The child may carry its bundle identifier until the application's name is known, so the
        // wait goes on until the shown text is something else.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QVariantList children = rowFor(page->growers(), containers).value("children").toList();
                return !children.isEmpty() && children.first().toMap().value("shown") != bundleID;
            },
            10000));
        EXPECT_FALSE(page->isSearching(containers));
        EXPECT_FALSE(rowFor(page->growers(), containers).value("showsNewFiles").toBool());
        SceneItems::settle();
        SceneItems::savePicture(window, folder, "expanded-containers");

        // The last two sections may lie below the visible part of the window, so each is scrolled
        // to before its picture.
        scrollTo(view, "ledgerUnexplained");
        SceneItems::savePicture(window, folder, "unexplained");
        scrollTo(view, "ledgerShrinkers");
        SceneItems::savePicture(window, folder, "shrinkers");

        // The reveal button of a row hands its folder to the file manager.
        revealed.clear();
        // Called on the page object itself; the list was emptied just before, so it must hold this
        // one path and nothing else.
        page->reveal(downloads);
        EXPECT_EQ(revealed, QStringList{downloads});

        EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
        // Closes this round's window while its ledger, clock and arrival dates are still in place.
        root.reset();
    }
}

// Names with line breaks are shown on one line, each break as "⏎": the first
// day's recent files, and in a comparison a grown folder's children and its
// new files. The rows keep the real paths to reveal.
TEST(SpaceGrowthPage, NamesWithBreaksAreShownOnOneLine)
{
    // Works on the page object alone, without a window or QML, since the names can be read from
    // its rows.
    FakeVolumes volumes;
    volumes.figures.ok = true;
    volumes.figures.total = 500 * kGiB;
    volumes.figures.availableForImportantUsage = 120 * kGiB;
    FS::setHasFullDiskAccess(true);
    TempHome home;
    Defaults::useMemoryBackend();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    ManualClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 30), Qt::LocalTime).toUTC());
    Clock::install(&clock);
    QHash<QString, QDateTime> added;
    platform::setArrivalDatesForTesting([&added](const QString &path) -> std::optional<QDateTime> {
        const auto it = added.constFind(path);
        return it == added.cend() ? std::nullopt : std::optional<QDateTime>(*it);
    });
    // One guard undoes all three settings. It comes after the clock and the table in the code, so
    // it runs before either is destroyed.
    const auto restore = qScopeGuard([] {
        platform::setArrivalDatesForTesting({});
        Clock::install(nullptr);
        FS::setHasFullDiskAccess(false);
    });
    // A line feed is a legal character in a Unix file name, so this is a real file.
    const QString holiday = home.filePath("Desktop/holiday\nclip.mov");
    allocate(holiday, 15 * kMB);
    added.insert(holiday, clock.now().addSecs(-2 * kDay));

    SpaceLedgerModel ledger;
    SpaceGrowthPage page;
    page.setLedger(&ledger);
    page.recordNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ledger.capturing(); }, 60000));
    // With no view attached, the test asks for the recent files itself.
    page.loadRecent();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.recentLoaded(); }, 30000));
    ASSERT_EQ(page.recent().size(), 1);
    // The shown name has U+23CE in place of the break, while the path must still equal the real
    // one, or revealing the file would miss it.
    EXPECT_EQ(page.recent().first().toMap().value("name").toString(), QStringLiteral("holiday\u23CEclip.mov"));
    EXPECT_EQ(page.recent().first().toMap().value("path").toString(), holiday);

    // Two days in milliseconds: 2 * 86400 * 1000 = 172800000.
    clock.advance(2 * kDay * 1000);
    // Covers both kinds of break: a single line feed in the folder's name, and a carriage return
    // with line feed in the file's name, which must become one sign and not two.
    const QString video = home.filePath("Downloads/New\nFolder/a\r\nb.mp4");
    allocate(video, 90 * kMB);
    added.insert(video, clock.now().addSecs(-kDay));
    volumes.figures.availableForImportantUsage = 119 * kGiB;
    page.recordNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ledger.capturing(); }, 60000));
    const QString downloads = home.filePath("Downloads");
    // Opening the row starts the search for new files, so the row is read only after that search
    // has ended.
    page.toggle(downloads);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.isSearching(downloads); }, 30000));
    const QVariantMap row = rowFor(page.growers(), downloads);
    const QVariantList children = row.value("children").toList();
    // This home holds only the files planted here, so the new folder is the single child of
    // Downloads.
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children.first().toMap().value("shown").toString(), QStringLiteral("New\u23CEFolder"));
    EXPECT_EQ(children.first().toMap().value("path").toString(), home.filePath("Downloads/New\nFolder"));
    const QVariantList files = row.value("newFiles").toList();
    // The file lies one level deeper, inside the new folder, yet it is listed under Downloads, so
    // the search goes below the first level.
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.first().toMap().value("name").toString(), QStringLiteral("a\u23CEb.mp4"));
    EXPECT_EQ(files.first().toMap().value("path").toString(), video);
}
