// The junk page end to end in the main window, on a generated home: start,
// scan, choose, review, confirm; the files land in the Trash with a clean
// record, the clean-up message names the size, the page rescans, and Restore
// on the status card brings everything back. Keeps a picture of each state.
#include "app/AppEngine.h"
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/Page.h"
#include "app/ShellWiring.h"
#include "app/WindowState.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/JunkModel.h"
#include "cleaning/JunkModelTestAccess.h"
#include "cleaning/JunkPage.h"
#include "cleaning/JunkReviewSession.h"
#include "cleaning/JunkStatusCard.h"
#include "fixtures/MacHomeGenerator.h"
#include "foundation/CleanHistory.h"
#include "foundation/CleanRecord.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "foundation/FileSnapshot.h"
#include "foundation/Format.h"
#include "foundation/UndoPair.h"
#include "foundation/UserTrash.h"
#include "support/FakeRunningApps.h"
#include "support/FakeSystemStatus.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QAccessible>
#include <QDir>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using SceneItems::click;
using SceneItems::findItem;

QString screensDir()
{
    return SceneItems::screensDir(QStringLiteral("junk"));
}

void savePicture(QQuickWindow *window, const QString &name)
{
    SceneItems::savePicture(window, screensDir(), name);
}

using SceneItems::settle;

QStringList urls(const QList<FileItem> &items)
{
    QStringList list;
    for (const FileItem &item : items)
        list.append(item.url);
    return list;
}

QStringList scannedUrls(const JunkModel &model)
{
    QStringList list;
    for (const JunkCategory &category : model.categories())
        list += urls(category.items);
    return list;
}

// The main window on screen, wired as at launch, with the junk page's model
// holding `categories` as a finished scan's; none when it did not show.
QQuickWindow *showScanned(QQmlApplicationEngine &engine, const QList<JunkCategory> &categories)
{
    if (!AppEngine::loadRoot(engine))
        return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (window == nullptr || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    ShellWiring::connectShared();
    WindowState::shared().setShowPermissions(false);
    JunkModel &model = *CleaningPages::shared().junk();
    JunkModelTestAccess::setCategories(model, categories);
    JunkModelTestAccess::setScannedOnce(model, true);
    return window;
}

} // namespace

TEST(JunkPageFlow, ScanReviewCleanAndUndoInTheMainWindow)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    FakeRunningApps running;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);

    fixtures::MacHomeOptions options;
    options.files = 300;
    options.payloadBytes = 2 * 1024 * 1024;
    const fixtures::MacHomeManifest manifest = fixtures::generateMacHome(home.path(), options);
    CleanHistory::attachTo(CleanRecords::shared());

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    ASSERT_TRUE(AppEngine::loadRoot(engine));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ShellWiring::connectShared();
    Messages &messages = Messages::shared();
    Navigation &navigation = Navigation::shared();
    WindowState::shared().setShowPermissions(false);
    navigation.navigate(Page::junk);
    settle();

    QQuickItem *view = findItem(window->contentItem(), QStringLiteral("page_junk"));
    ASSERT_NE(view, nullptr);
    auto *page = view->property("page").value<JunkPage *>();
    ASSERT_NE(page, nullptr);
    JunkModel &model = *CleaningPages::shared().junk();
    ASSERT_EQ(page->junk(), &model);

    // Start.
    EXPECT_EQ(page->state(), JunkPage::Start);
    savePicture(window, QStringLiteral("start"));

    // Scanning: the picture is taken before the scan's results come back.
    click(window, view, QStringLiteral("Start Scan"));
    // The small home's scan may already be over when the click's events are
    // done: the scanning state is checked and pictured while it lasts.
    ASSERT_TRUE(model.scanning() || model.scannedOnce());
    if (model.scanning()) {
        EXPECT_EQ(page->state(), JunkPage::Scanning);
        // Hold a step of the way for the picture; the scan's own reports follow.
        JunkModelTestAccess::setProgress(model, 0.4, QStringLiteral("User Caches"));
        savePicture(window, QStringLiteral("scanning"));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.scannedOnce() && !model.scanning(); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->rowsReady(); }, 30000));
    EXPECT_EQ(page->state(), JunkPage::Result);
    ASSERT_GT(page->routine()->count(), 0);

    // Typing in the search narrows the cards to the matching rows (here by
    // the owner's name); clearing it brings every card back.
    const int routineCards = page->routine()->count();
    click(window, view, QStringLiteral("junkSearch"));
    for (const char key : std::string("Spotify"))
        QTest::keyClick(window, key);
    settle();
    EXPECT_EQ(page->query(), QStringLiteral("Spotify"));
    EXPECT_GT(page->routine()->count(), 0);
    EXPECT_LT(page->routine()->count(), routineCards);
    // A screen reader names the field as its hint reads, gone once typing starts.
    QAccessibleInterface *searchField = QAccessible::queryAccessibleInterface(window->activeFocusItem());
    ASSERT_NE(searchField, nullptr);
    EXPECT_EQ(searchField->text(QAccessible::Name), QStringLiteral("Search by name, app or path"));
    // Escape clears the search as the clear button does.
    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(page->query().isEmpty());
    EXPECT_EQ(page->routine()->count(), routineCards);
    for (const char key : std::string("Spotify"))
        QTest::keyClick(window, key);
    settle();
    ASSERT_EQ(page->query(), QStringLiteral("Spotify"));
    click(window, view, QStringLiteral("clearSearch"));
    EXPECT_TRUE(page->query().isEmpty());
    EXPECT_EQ(page->routine()->count(), routineCards);

    // Results: start from an empty choice, take the recommended items and
    // open the first card.
    if (page->hasSelection())
        click(window, view, QStringLiteral("Clear"));
    EXPECT_FALSE(page->hasSelection());
    EXPECT_FALSE(page->reviewEnabled());
    click(window, view, QStringLiteral("selectRecommended"));
    const int first = page->routine()->indices().first();
    page->toggleExpanded(first);
    const QList<FileItem> chosen = page->plan().unblockedAll();
    ASSERT_FALSE(chosen.isEmpty());
    EXPECT_TRUE(page->reviewEnabled());
    savePicture(window, QStringLiteral("results"));

    // Review sheet: the re-check runs, then the Trash section is opened.
    click(window, view, QStringLiteral("reviewAndClean"));
    JunkReviewSession *review = page->review();
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !review->checking(); }, 30000));
    review->toggleSection(JunkReviewSession::TrashSection);
    savePicture(window, QStringLiteral("review"));
    ASSERT_TRUE(review->confirmEnabled());
    const QString confirmTitle = review->confirmTitle();
    EXPECT_TRUE(confirmTitle.startsWith(QStringLiteral("Move "))) << confirmTitle.toStdString();
    click(window, window->contentItem(), confirmTitle);
    EXPECT_EQ(page->review(), nullptr);

    // The clean-up ends, the page rescans.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.lastCleanupResult().has_value(); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.cleaning() && !model.scanning(); }, 60000));
    settle();
    for (const FileItem &item : chosen)
        EXPECT_FALSE(QFileInfo::exists(item.url)) << item.url.toStdString();
    EXPECT_FALSE(QDir(UserTrash::folder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    const QStringList rescanned = scannedUrls(model);
    for (const QString &url : urls(chosen))
        EXPECT_FALSE(rescanned.contains(url)) << url.toStdString();

    // One clean record, undoable; the clean-up message names the size moved
    // to the Trash and offers undo.
    ASSERT_TRUE(model.lastRecordID().has_value());
    const QList<CleanRecord> records = CleanHistory::load();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().id, *model.lastRecordID());
    EXPECT_TRUE(records.first().isUndoable());
    const qint64 trashed = model.lastCleanupResult()->trashedBytes;
    EXPECT_GT(trashed, 0);
    ASSERT_TRUE(messages.cleanupFeedback().has_value());
    EXPECT_EQ(messages.cleanupFeedback()->title,
              QStringLiteral("Moved ") + formatBytes(trashed) + QStringLiteral(" to Trash"));
    EXPECT_EQ(messages.cleanupFeedback()->recordID, model.lastRecordID());

    // Result: the status card reports what went to the Trash.
    EXPECT_EQ(page->state(), JunkPage::Result);
    EXPECT_EQ(page->status()->title(), QStringLiteral("Cleanup Complete"));
    EXPECT_TRUE(
        page->status()->detail().endsWith(QStringLiteral(" · ") + formatBytes(trashed) + QStringLiteral(" in Trash")))
        << page->status()->detail().toStdString();
    EXPECT_TRUE(page->status()->canRestore());
    QQuickItem *statusCard = findItem(view, QStringLiteral("cleanupStatusCard"));
    ASSERT_NE(statusCard, nullptr);
    click(window, statusCard, QStringLiteral("Details"));
    savePicture(window, QStringLiteral("result"));

    // The rescan after the clean-up lists what went there under the Trash card.
    const QList<UndoPair> moved = *records.first().undo;
    const auto listsTrashed = [&] {
        const QStringList listed = scannedUrls(model);
        return std::any_of(moved.cbegin(), moved.cend(),
                           [&](const UndoPair &pair) { return listed.contains(pair.trashed); });
    };
    EXPECT_TRUE(listsTrashed());

    // Restore brings every file back, marks the record undone and closes the
    // result.
    click(window, statusCard, QStringLiteral("restoreButton"));
    // The files come back through the deletion engine's queue, off the GUI thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.lastRecordID().has_value(); }, 30000));
    for (const FileItem &item : chosen)
        EXPECT_TRUE(QFileInfo::exists(item.url)) << item.url.toStdString();
    EXPECT_FALSE(CleanHistory::load().first().isUndoable());
    EXPECT_FALSE(model.lastRecordID().has_value());
    EXPECT_FALSE(page->status()->canRestore());
    ASSERT_TRUE(messages.toast().has_value());
    EXPECT_EQ(messages.toast()->title, QStringLiteral("Undone — restored %1 items").arg(moved.size()));

    // Review after the restore: the page scans again by itself, so the list
    // matches the disk. No row points into the Trash at a restored item, the
    // restored files are listed where they are again, and choosing them offers
    // the Trash, not a permanent delete of files that are back in place.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.scanning() && page->rowsReady(); }, 60000));
    EXPECT_FALSE(listsTrashed());
    const QStringList afterRestore = scannedUrls(model);
    for (const QString &url : urls(chosen))
        EXPECT_TRUE(afterRestore.contains(url)) << url.toStdString();
    if (page->hasSelection())
        click(window, view, QStringLiteral("Clear"));
    click(window, view, QStringLiteral("selectRecommended"));
    EXPECT_FALSE(page->plan().unblockedAll().isEmpty());
    EXPECT_EQ(page->status()->visible(), page->status()->skips());
    savePicture(window, QStringLiteral("after-restore"));

    // Skips ahead: after a rescan, one chosen cache belongs to an application
    // that is running now. The status card names it, the review sheet lists
    // the cache under Skipped, and nothing is handed over for it.
    messages.setToast(std::nullopt);
    click(window, view, QStringLiteral("Rescan"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.scanning() && page->rowsReady(); }, 60000));
    if (!page->hasSelection())
        click(window, view, QStringLiteral("selectRecommended"));
    QString runningID;
    for (const FileItem &item : page->plan().unblockedAll()) {
        const QString id = QFileInfo(item.url).fileName();
        if (item.url == home.path() + QStringLiteral("/Library/Caches/") + id
            && manifest.installedBundleIDs.contains(id)) {
            runningID = id;
            break;
        }
    }
    ASSERT_FALSE(runningID.isEmpty());
    running.add(runningID, QStringLiteral("Sketchbook"));
    // The page follows the published list of running applications by itself.
    ASSERT_TRUE(running.waitUntilPublished());
    ASSERT_EQ(page->plan().blocked.size(), 1);
    EXPECT_EQ(page->status()->title(), QStringLiteral("Some Items Will Be Skipped"));
    EXPECT_EQ(page->status()->detail(),
              QStringLiteral("Sketchbook is running; skip 1 item and continue with the rest."));
    // The card stays open from the result above.
    EXPECT_NE(findItem(statusCard, QStringLiteral("Hide")), nullptr);
    savePicture(window, QStringLiteral("skips"));

    click(window, view, QStringLiteral("reviewAndClean"));
    review = page->review();
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !review->checking(); }, 30000));
    review->toggleSection(JunkReviewSession::SkippedSection);
    QQuickItem *skipped = findItem(window->contentItem(), QStringLiteral("reviewSection_skipped"));
    ASSERT_NE(skipped, nullptr);
    savePicture(window, QStringLiteral("review-skipped"));
    click(window, window->contentItem(), QStringLiteral("Back to Review"));
    EXPECT_EQ(page->review(), nullptr);
    EXPECT_EQ(CleanHistory::load().size(), 1);

    // The same page in Chinese after a rescan, with the review sheet open.
    defaults.setValue(QStringLiteral("language"), QStringLiteral("zh"));
    settle();
    view = findItem(window->contentItem(), QStringLiteral("page_junk"));
    ASSERT_NE(view, nullptr);
    page = view->property("page").value<JunkPage *>();
    ASSERT_NE(page, nullptr);
    click(window, view, QStringLiteral("重新扫描"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.scanning() && page->rowsReady(); }, 60000));
    savePicture(window, QStringLiteral("results-zh"));
    // A request to show the places that could not be read scrolls to them.
    model.requestFocus(QStringLiteral("unchecked"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.focus().isEmpty(); }, 30000));
    savePicture(window, QStringLiteral("unchecked-zh"));
    click(window, view, QStringLiteral("reviewAndClean"));
    review = page->review();
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !review->checking(); }, 30000));
    review->toggleSection(JunkReviewSession::TrashSection);
    savePicture(window, QStringLiteral("review-zh"));
    click(window, window->contentItem(), QStringLiteral("返回检查"));
    EXPECT_EQ(page->review(), nullptr);

    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
    navigation.navigate(Page::dashboard);
    CleanHistory::detachFrom(CleanRecords::shared());
    for (const char *key : {"language", "permissionsOnboarded", "reducedEffects"})
        defaults.remove(QString::fromLatin1(key));
}

// Home's "categories for you to pick from" opens the page at its Needs Review
// section: the page is built when it opens, and the request to scroll reaches
// it before its list has been laid out.
TEST(JunkPageFlow, OpeningThePageAtASectionShowsThatSection)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    FakeRunningApps running;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);

    // Enough routine cards to push Needs Review below the fold.
    QList<JunkCategory> categories;
    for (int i = 0; i < 12; ++i) {
        JunkCategory category;
        category.id = QStringLiteral("routine%1").arg(i);
        category.title = category.id;
        FileItem item;
        item.url = home.makeFile(QStringLiteral(".cache/app-%1/blob").arg(i), 4096);
        item.snapshot = FileSnapshot::capture(item.url);
        item.size = 4096;
        item.selected = item.suggested = true;
        category.items << item;
        categories << category;
    }
    JunkCategory trash;
    trash.id = QStringLiteral("trash");
    trash.title = QStringLiteral("Trash");
    trash.review = trash.alwaysPermanent = true;
    FileItem old;
    old.url = home.makeFile(QStringLiteral(".Trash/old.txt"), 4096);
    old.snapshot = FileSnapshot::capture(old.url);
    old.size = 4096;
    trash.items << old;
    categories << trash;

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = showScanned(engine, categories);
    ASSERT_NE(window, nullptr);
    Navigation &navigation = Navigation::shared();
    JunkModel &model = *CleaningPages::shared().junk();
    navigation.navigate(Page::dashboard);
    settle();

    for (const char *lang : {"en", "zh"}) {
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        // What Home's card does: ask for the section, then open the page.
        model.requestFocus(QStringLiteral("review"));
        navigation.navigate(Page::junk);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.focus().isEmpty(); }, 30000));
        settle();
        settle();
        QQuickItem *view = findItem(window->contentItem(), QStringLiteral("page_junk"));
        ASSERT_NE(view, nullptr);
        QQuickItem *results = SceneItems::named(view, QStringLiteral("junkResults"));
        QQuickItem *section = SceneItems::named(view, QStringLiteral("anchor_review"));
        ASSERT_NE(results, nullptr);
        ASSERT_NE(section, nullptr);
        const qreal top = results->property("contentY").toReal();
        EXPECT_GT(top, 0) << lang;
        EXPECT_GE(section->y(), top) << lang;
        EXPECT_LT(section->y() + section->height(), top + results->height()) << lang << ": Needs Review is in view";
        savePicture(window, QStringLiteral("opened-at-review-") + QString::fromLatin1(lang));
        navigation.navigate(Page::dashboard);
        settle();
    }

    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
    for (const char *key : {"language", "permissionsOnboarded", "reducedEffects"})
        defaults.remove(QString::fromLatin1(key));
}

// At the largest text size the review sheet's section captions read whole
// ("Recoverable from the Trash; space frees up when it's emptied"), on two
// lines where one is too short, in both languages.
TEST(JunkPageFlow, TheReviewSectionsReadWholeAtTheLargestTextSize)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    FakeRunningApps running;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    defaults.setValue(QStringLiteral("textScale"), 1.3);

    JunkCategory caches;
    caches.id = QStringLiteral("userCaches");
    caches.title = QStringLiteral("User Caches");
    FileItem blob;
    blob.url = home.makeFile(QStringLiteral(".cache/app/blob"), 4096);
    blob.snapshot = FileSnapshot::capture(blob.url);
    blob.size = 4096;
    blob.selected = blob.suggested = true;
    caches.items << blob;

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = showScanned(engine, {caches});
    ASSERT_NE(window, nullptr);
    Navigation &navigation = Navigation::shared();
    JunkModel &model = *CleaningPages::shared().junk();

    for (const char *lang : {"en", "zh"}) {
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        navigation.navigate(Page::junk);
        settle();
        QQuickItem *view = findItem(window->contentItem(), QStringLiteral("page_junk"));
        ASSERT_NE(view, nullptr);
        auto *page = view->property("page").value<JunkPage *>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->rowsReady(); }, 30000));
        ASSERT_TRUE(page->reviewEnabled()) << lang;
        page->openReview();
        ASSERT_NE(page->review(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->review()->checking(); }, 30000));
        settle();
        QQuickItem *caption = findItem(window->contentItem(), QStringLiteral("reviewCaption_trash"));
        ASSERT_NE(caption, nullptr) << lang;
        EXPECT_FALSE(caption->property("truncated").toBool())
            << lang << ": " << caption->property("text").toString().toStdString();
        savePicture(window, QStringLiteral("review-largest-text-") + QString::fromLatin1(lang));
        page->review()->cancel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->review() == nullptr; }, 10000));
        settle();
    }

    navigation.navigate(Page::dashboard);
    settle();
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
    for (const char *key : {"language", "permissionsOnboarded", "reducedEffects", "textScale"})
        defaults.remove(QString::fromLatin1(key));
}
