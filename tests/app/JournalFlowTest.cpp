// The journal page in the main window. End to end on a generated home: two
// clean-ups through the deletion engine and one note; Undo brings one back
// byte for byte, "Delete from Trash…" empties the other's items from the
// Trash, Clear empties the page and leaves the Trash alone. And pictures of
// the page's states in both languages.
#include "app/AppEngine.h"
#include "app/Navigation.h"
#include "app/Page.h"
#include "app/ShellWiring.h"
#include "app/WindowState.h"
#include "fixtures/MacHomeGenerator.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecords.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FileSnapshot.h"
#include "foundation/Lang.h"
#include "foundation/UserTrash.h"
#include "overview/Journal.h"
#include "overview/JournalPage.h"
#include "support/Await.h"
#include "support/FakeSystemStatus.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The environment variable wins over the folder built in through the macro of the same name; unset
// and empty count alike. With the variable at /tmp/out, "zh" gives /tmp/out/journal/zh.
QString screensDir(const QString &lang)
{
    const QString fromEnv = qEnvironmentVariable("VESK_SCREENS_DIR");
    return (fromEnv.isEmpty() ? QStringLiteral(VESK_SCREENS_DIR) : fromEnv) + QStringLiteral("/journal/") + lang;
}

using SceneItems::settle;

// Lets the scene settle before grabbing it, then writes a PNG named after the state. A failed
// ASSERT leaves this helper but not the calling test, so the remaining pictures are still tried.
void savePicture(QQuickWindow *window, const QString &lang, const QString &name)
{
    settle();
    ASSERT_TRUE(QDir().mkpath(screensDir(lang)));
    const QImage image = window->grabWindow();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(screensDir(lang) + u'/' + name + QStringLiteral(".png")));
}

// The text form of an id that the rows carry and that the page's purgeID property is given. With
// the braces of the default form, rowOf would match no row.
QString idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

// The row showing the item `id` (a single row, or one inside an open merged row).
QQuickItem *rowOf(QQuickItem *root, const QUuid &id)
{
    // Items without an "entry" property yield an empty map and so an empty id, which never equals
    // the text of a UUID. The whole tree can be searched without checking types first.
    return SceneItems::find(root, [&](const QQuickItem &item) {
        return item.property("entry").toMap().value(QStringLiteral("id")).toString() == idText(id);
    });
}

// Gives an empty string when there is no row, so a check on the ending fails with a message
// instead of dereferencing null.
QString detailOf(QQuickItem *root, const QUuid &id)
{
    QQuickItem *row = rowOf(root, id);
    return row ? row->property("entry").toMap().value(QStringLiteral("detail")).toString() : QString();
}

// An item of class `type` (a QML file's name) with `text`.
QQuickItem *button(QQuickItem *root, const char *type, const QString &text)
{
    return SceneItems::find(root, [&](const QQuickItem &item) {
        // Two tests for the type, because a QML type's class name carries a generated suffix, as
        // in DialogButton_QMLTYPE_12, which the prefix matches. For a C++ class such as
        // QQuickMenuItem, inherits() also finds QML types derived from it.
        const bool ofType =
            QLatin1String(item.metaObject()->className()).startsWith(QLatin1String(type)) || item.inherits(type);
        return ofType && item.property("text").toString() == text;
    });
}

// Checks the item before clicking: a click on a disabled button would do nothing and show up much
// later as a timeout. `what` names the control in the failure message.
void click(QQuickWindow *window, QQuickItem *item, const char *what)
{
    ASSERT_NE(item, nullptr) << what;
    ASSERT_TRUE(item->isEnabled()) << what;
    SceneItems::click(window, *item);
}

// Builds the item as a scan would hand it over, already ticked. The file must exist at this point,
// since the snapshot is taken from it here.
FileItem scanned(const QString &path, qint64 size)
{
    FileItem item;
    item.url = path;
    item.size = size;
    item.selected = true;
    item.snapshot = FileSnapshot::capture(path);
    item.scannedAt = QDateTime::currentDateTimeUtc();
    return item;
}

// One clean-up through the deletion engine: `paths` to the Trash under `title`.
QUuid cleanUp(const QStringList &paths, const QString &title)
{
    DeletionEngine::RunRequest request;
    for (const QString &path : paths)
        request.items.append(scanned(path, QFileInfo(path).size()));
    request.recordTitle = title;
    // Blocks until the run is over, so the files have been dealt with when the caller goes on.
    const RemoveResult result = awaitResult(DeletionEngine::run(request).result());
    EXPECT_TRUE(result.recordID.has_value()) << title.toStdString();
    return result.recordID.value_or(QUuid());
}

// Shared ground for the journal tests. GoogleTest builds a new object for each test, so home,
// engine and window start afresh, while the settings and the clean-up history are process-wide and
// are handled in SetUp and TearDown. A test calls openJournal() first, because view(), page() and
// awaitRefresh() need the window it stores.
class JournalFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The backend is switched before shared() is filled, and the settings are in place before
        // a test opens the window.
        Defaults::useMemoryBackend();
        CleanHistory::resetMemo();
        Defaults &defaults = Defaults::shared();
        defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
        defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
        defaults.setValue(QStringLiteral("reducedEffects"), true);
        CleanHistory::attachTo(CleanRecords::shared());
    }
    void TearDown() override
    {
        CleanHistory::detachFrom(CleanRecords::shared());
        Defaults::useMemoryBackend();
    }

    // The main window showing the journal; its page view.
    QQuickItem *openJournal()
    {
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros can only be used in
        // functions returning void.
        EXPECT_TRUE(AppEngine::loadRoot(engine));
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        ShellWiring::connectShared();
        WindowState::shared().setShowPermissions(false);
        Navigation::shared().setPage(Page::journal);
        settle();
        return view();
    }
    // Looked up on each call and not kept, since the view may be replaced when the window leaves
    // the journal and comes back.
    QQuickItem *view() const { return SceneItems::named(window->contentItem(), QStringLiteral("page_journal")); }
    JournalPage *page() const { return view() ? view()->property("page").value<JournalPage *>() : nullptr; }
    // Waits until the page's Trash state is current.
    void awaitRefresh()
    {
        // A page that is not there yet counts as not ready. Settling afterwards gives the rows
        // time to take over the refreshed state before a test reads or clicks them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page() && page()->refreshesRunning() == 0; }, 30000));
        settle();
    }

    // The order of the members matters: they are destroyed from last to first, so the engine goes
    // before the warnings collector and the temporary home it was used with. The window is a root
    // object owned by the engine, hence the plain pointer.
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};

} // namespace

// One history is carried through all the steps: the first record is undone, the second purged, the
// note opened, and then everything is cleared. Each step relies on the state the previous one
// left, so their order cannot be changed freely.
TEST_F(JournalFlowTest, UndoDeleteFromTrashAndClearOnAGeneratedHome)
{
    fixtures::MacHomeOptions options;
    options.files = 40;
    fixtures::generateMacHome(home.path(), options);
    const QString kept = home.makeFile(QStringLiteral("Library/Caches/com.example.kept/blob.bin"), 3000);
    QFile patterned(kept);
    ASSERT_TRUE(patterned.open(QIODevice::WriteOnly));
    QByteArray bytes;
    // The values run from 0 to 250 and repeat after 251 bytes: i = 35 gives 245 and i = 36 gives
    // 252 % 251 = 1. A file restored with bytes missing, shifted or blanked would therefore not
    // compare equal.
    for (int i = 0; i < 3000; ++i)
        bytes.append(char(i * 7 % 251));
    patterned.write(bytes);
    // Closing writes out what is still buffered. The clean-up below reads the file's size and
    // snapshot from disk, so this has to come first.
    patterned.close();
    const QString purged = home.makeFile(QStringLiteral("Library/Logs/old/app.log"), 5000);

    QQuickItem *journal = openJournal();
    ASSERT_NE(journal, nullptr);
    ASSERT_NE(page(), nullptr);
    EXPECT_TRUE(page()->showsNothing());

    // Two separate runs give two records, so one can be undone while the other is emptied from the
    // Trash.
    const QUuid undoID = cleanUp({kept}, QStringLiteral("Clean app caches"));
    const QUuid purgeID = cleanUp({purged}, QStringLiteral("Clean system logs"));
    // The "loginItems" argument is the page that the row's Open button leads to further down.
    JournalEntry::record(QStringLiteral("Turned off a startup item"), QStringLiteral("power"),
                         QStringLiteral("Foo Helper"), QStringLiteral("loginItems"), Clock::shared().now());
    awaitRefresh();
    ASSERT_EQ(page()->items().size(), 3);
    // The page has three rows but two ids here: the note moved no files and so has nothing in the
    // Trash.
    EXPECT_EQ(page()->alive(), (QSet<QUuid>{undoID, purgeID}));
    // The paths in the Trash are taken from the records now, while both files are there, so that
    // their disappearance can be checked later.
    const QString trashedKept = CleanHistory::find(undoID)->undo->first().trashed;
    const QString trashedPurged = CleanHistory::find(purgeID)->undo->first().trashed;
    EXPECT_TRUE(QFile::exists(trashedKept));

    // Undo: the file is back byte for byte, the row reads "restored".
    click(window, SceneItems::named(rowOf(journal, undoID), QStringLiteral("journalUndo")), "Undo");
    // The record is fetched again on each poll, and a missing `undone` value counts as not undone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return CleanHistory::find(undoID)->undone.value_or(false); }, 30000));
    awaitRefresh();
    QFile back(kept);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), bytes);
    EXPECT_FALSE(QFile::exists(trashedKept));
    EXPECT_TRUE(detailOf(journal, undoID).endsWith(QStringLiteral(" · restored")))
        << detailOf(journal, undoID).toStdString();

    // Delete from Trash: through the row's menu and the danger dialog.
    click(window, SceneItems::named(rowOf(journal, purgeID), QStringLiteral("journalMore")), "menu");
    // The menu and the dialog open on the window's overlay, outside the page, so both are searched
    // from the window's content item.
    click(window, button(window->contentItem(), "QQuickMenuItem", QStringLiteral("Delete from Trash…")), "menu item");
    click(window, button(window->contentItem(), "DialogButton", QStringLiteral("Delete Permanently")), "confirm");
    // The file's removal and the record's purgedBytes are awaited separately, as one does not
    // prove the other. The row's text is read after both and a refresh.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(trashedPurged); }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return CleanHistory::find(purgeID)->purgedBytes.has_value(); }, 30000));
    awaitRefresh();
    EXPECT_FALSE(QFile::exists(purged));
    EXPECT_TRUE(detailOf(journal, purgeID).endsWith(QStringLiteral(" · Restore expired (not found in Trash)")))
        << detailOf(journal, purgeID).toStdString();
    // With its files gone for good the row has lost its menu too, so the same deletion cannot be
    // asked for twice.
    EXPECT_EQ(SceneItems::named(rowOf(journal, purgeID), QStringLiteral("journalMore")), nullptr);

    // A note's "Open" shows its page.
    const QUuid noteID = Journal::load().first().id;
    click(window, SceneItems::named(rowOf(journal, noteID), QStringLiteral("journalOpen")), "Open");
    EXPECT_EQ(Navigation::shared().visiblePage().rawValue(), QStringLiteral("loginItems"));
    Navigation::shared().setPage(Page::journal);
    settle();
    // The earlier pointer may belong to a view that went away with the page change, so it is
    // fetched anew.
    journal = view();
    ASSERT_NE(journal, nullptr);
    awaitRefresh();

    // Clear: the empty state; files still in the Trash stay there.
    const QString stillTrashed = home.makeFile(QStringLiteral(".Trash/left.txt"), 10);
    // The record is written straight into the history, without a run of the deletion engine. Its
    // undo pair names the original place first and the file in the Trash second, so Clear meets a
    // record whose file could still be restored.
    CleanHistory::modify([&](QList<CleanRecord> &records) {
        CleanRecord r;
        r.title = QStringLiteral("Clean downloads");
        r.bytes = 10;
        r.count = 1;
        r.undo = QList<UndoPair>{{home.filePath(QStringLiteral("Downloads/left.txt")), stillTrashed}};
        records.prepend(r);
    });
    awaitRefresh();
    click(window, button(journal, "VeskButton", QStringLiteral("Clear")), "Clear");
    click(window, button(window->contentItem(), "DialogButton", QStringLiteral("Clear")), "confirm Clear");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page()->showsNothing(); }, 30000));
    // Clear forgets the records and the notes but touches no files: neither the one in the Trash
    // nor the one restored earlier.
    EXPECT_TRUE(QFile::exists(stillTrashed));
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_TRUE(CleanHistory::load().isEmpty());
    EXPECT_TRUE(Journal::load().isEmpty());
    EXPECT_FALSE(button(journal, "VeskButton", QStringLiteral("Clear"))->isEnabled());
    click(window, button(journal, "VeskButton", QStringLiteral("See To-Do")), "See To-Do");
    EXPECT_EQ(Navigation::shared().pageID(), QStringLiteral("dashboard"));
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// "Flavors" opens the flavour collection: a cache clean-up lit its card, a
// locked card's shortcut opens the page where that junk is cleaned and
// closes the sheet.
TEST_F(JournalFlowTest, FlavorsOpensTheCollection)
{
    // Connected before the clean-up below, so that its record can light the card.
    ShellWiring::connectCleanRecords(CleanRecords::shared());
    const QString cache = home.makeFile(QStringLiteral("Library/Caches/com.example.app/blob.bin"), 4000);
    QQuickItem *journal = openJournal();
    ASSERT_NE(journal, nullptr);
    cleanUp({cache}, QStringLiteral("Clean app caches"));
    awaitRefresh();

    // The sheet lives on the window's overlay, beside the page.
    QQuickItem *everything = window->contentItem();
    // Checked before the click, so that finding the collection afterwards shows that the button
    // opened it.
    EXPECT_EQ(SceneItems::named(everything, QStringLiteral("dexGrid")), nullptr);
    click(window, SceneItems::named(journal, QStringLiteral("journalFlavors")), "Flavors");
    QQuickItem *count = SceneItems::named(everything, QStringLiteral("dexCount"));
    ASSERT_NE(count, nullptr) << "the collection is open";
    EXPECT_TRUE(count->isVisible());
    // One cache clean-up makes one flavour. Its card has no shortcut any more, while the chat
    // card, not yet tasted, still offers one.
    EXPECT_EQ(count->property("text").toString(), QStringLiteral("1"));
    EXPECT_EQ(SceneItems::named(everything, QStringLiteral("findIt_appCache")), nullptr) << "tasted";
    QQuickItem *find = SceneItems::named(everything, QStringLiteral("findIt_chat"));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->property("text").toString(), QStringLiteral("Find it in Chat Files"));
    click(window, find, "Find it in");
    EXPECT_EQ(Navigation::shared().visiblePage().rawValue(), QStringLiteral("chatFiles"));
    settle();
    QQuickItem *still = SceneItems::named(everything, QStringLiteral("dexCount"));
    // The sheet may be destroyed or merely hidden when it closes; both count.
    EXPECT_TRUE(still == nullptr || !still->isVisible()) << "the sheet is closed";
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// The page's states, for people to look at: empty, two day groups with a
// folded row opened, the purge and clear dialogs, and "Nothing to undo".
TEST_F(JournalFlowTest, PicturesInBothLanguages)
{
    // Noon of today, so that the records an hour or two back stay in today's
    // group whatever the time the test runs at.
    ManualClock clock(QDateTime(QDate::currentDate(), QTime(12, 0)));
    Clock::install(&clock);
    // Declared after the clock, so it runs before the clock is destroyed, also when an ASSERT
    // leaves the test early. Otherwise the shared clock would point at a dead object.
    const auto restoreClock = qScopeGuard([] { Clock::install(nullptr); });
    const QDateTime now = Clock::shared().now();
    const QDateTime yesterday = now.addDays(-1);
    // Fills in a record whose bytes all went to the Trash; the permanent one below sets
    // trashedBytes back to 0. The sizes are for show: 734003200 is 700 MiB, though the file behind
    // it has one byte.
    auto record = [](const QString &title, const QDateTime &date, qint64 bytes, qint64 count) {
        CleanRecord r;
        r.title = title;
        r.date = date;
        r.bytes = bytes;
        r.count = count;
        r.trashedBytes = bytes;
        r.schema = CleanRecord::currentSchema;
        return r;
    };
    const QString trashed = home.makeFile(QStringLiteral(".Trash/Caches"), 1);
    CleanRecord inTrash = record(QStringLiteral("Clean system junk"), now.addSecs(-600), 734003200, 182);
    inTrash.undo = QList<UndoPair>{{home.filePath(QStringLiteral("Library/Caches")), trashed}};
    CleanRecord permanent = record(QStringLiteral("Clean Xcode data"), now.addSecs(-3600), 2147483648, 12);
    permanent.trashedBytes = 0;
    QList<CleanRecord> records{inTrash, permanent};
    // Three records with the same title on the same day, which the page folds into one row. They
    // fall at 12:00, 11:30 and 11:00 yesterday, with 100, 200 and 300 MiB and 10, 6 and 2 items.
    // Their files in the Trash are never created, so none of them can be undone.
    for (int i = 0; i < 3; ++i) {
        CleanRecord r =
            record(QStringLiteral("Clean system junk"), yesterday.addSecs(-1800 * i), 104857600 * (i + 1), 10 - 4 * i);
        r.undo = QList<UndoPair>{
            {home.filePath(QStringLiteral("x")), home.filePath(QStringLiteral(".Trash/gone%1").arg(i))}};
        records.append(r);
    }
    CleanRecord undone = record(QStringLiteral("Clean downloads"), yesterday.addSecs(-7200), 52428800, 3);
    undone.undone = true;
    records.append(undone);

    for (const char *lang : {"en", "zh"}) {
        const QString language = QString::fromLatin1(lang);
        // The second language starts with what the first pass stored, so the journal is cleared
        // before the empty state is pictured.
        Journal::clearAll();
        Defaults::shared().setValue(QStringLiteral("language"), language);
        // The window is opened once, after the first language is set. The second pass changes the
        // language under the open window.
        if (!window)
            openJournal();
        settle();
        awaitRefresh();
        ASSERT_NE(view(), nullptr);
        savePicture(window, language, QStringLiteral("empty"));

        CleanHistory::save(records);
        JournalEntry::record(Lang::pick("关掉了启动项", "Turned off a startup item"), QStringLiteral("power"),
                             QStringLiteral("Foo Helper"), QStringLiteral("loginItems"), now.addSecs(-1200));
        awaitRefresh();
        // Today holds two clean-ups and the note, yesterday the three alike and the undone one.
        ASSERT_EQ(page()->days().size(), 2);
        savePicture(window, language, QStringLiteral("days"));

        click(window, SceneItems::named(view(), QStringLiteral("journalMergedHeader")), "merged row");
        awaitRefresh();
        savePicture(window, language, QStringLiteral("merged-open"));

        // The dialogs are opened by setting the view's properties, and nothing in them is
        // confirmed, so the records stay as they are. Each is closed before the next opens, or the
        // pictures would overlap.
        view()->setProperty("purgeID", idText(inTrash.id));
        savePicture(window, language, QStringLiteral("purge-dialog"));
        view()->setProperty("purgeID", QString());
        view()->setProperty("confirmClear", true);
        savePicture(window, language, QStringLiteral("clear-dialog"));
        view()->setProperty("confirmClear", false);
        view()->setProperty("showReport", true);
        savePicture(window, language, QStringLiteral("weekly-card-sheet"));
        view()->setProperty("showReport", false);

        QFile::remove(trashed); // emptied in the file manager
        // The file was removed behind the page's back, so it is told to look again. That was the
        // last record that could be undone: the others were permanent, already undone or without
        // their files.
        page()->reload();
        page()->setOnlyUndoable(true);
        awaitRefresh();
        EXPECT_TRUE(page()->showsNothing());
        savePicture(window, language, QStringLiteral("nothing-to-undo"));
        page()->setOnlyUndoable(false);
        // Puts the file back where the first record's undo pair expects it, for the next language.
        home.makeFile(QStringLiteral(".Trash/Caches"), 1);
    }
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}
