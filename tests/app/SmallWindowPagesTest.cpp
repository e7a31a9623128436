// The pages in the smallest window (940 by 600) at the largest text size, in
// both languages: what they show reads whole, keeps inside its place or
// scrolls, and figures keep a size one can read.
#include "app/AppEngine.h"
#include "app/Navigation.h"
#include "app/Page.h"
#include "app/WindowState.h"
#include "foundation/Defaults.h"
#include "storage/BigFilesModel.h"
#include "storage/DiskMapModel.h"
#include "storage/StoragePages.h"
#include "support/FakeSystemStatus.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Compares only the start of the class name, because types defined in QML get a generated suffix
// after their own name. A short prefix therefore takes in more: "QQuickText" also matches
// QQuickTextInput and QQuickTextEdit.
bool isA(const QQuickItem &item, const char *type)
{
    return QLatin1String(item.metaObject()->className()).startsWith(QLatin1String(type));
}

// Scene coordinates make items with different parents comparable. They include the scroll offset,
// so a rectangle taken before a scroll is stale after it.
QRectF sceneRect(const QQuickItem &item)
{
    return item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
}

// Every visible item under `root` that `match` accepts.
QList<QQuickItem *> all(QQuickItem *root, const std::function<bool(const QQuickItem &)> &match)
{
    // The search stops at the first item its callback accepts, so the callback collects matches
    // and answers false to keep the walk going. The cast drops the const of the callback's
    // argument, because callers set properties on what they get.
    QList<QQuickItem *> found;
    SceneItems::find(root, [&](const QQuickItem &item) {
        if (match(item))
            found << const_cast<QQuickItem *>(&item);
        return false;
    });
    return found;
}

// The order is that of the walk; checkStartViews relies on it when it takes the last text as the
// lowest one.
QList<QQuickItem *> texts(QQuickItem *root)
{
    return all(root, [](const QQuickItem &item) { return isA(item, "QQuickText"); });
}

// The whole text must match, not a part of it. Callers check for null before they use the item.
QQuickItem *textItem(QQuickItem *root, const QString &text)
{
    return SceneItems::find(root, [&](const QQuickItem &item) {
        return isA(item, "QQuickText") && item.property("text").toString() == text;
    });
}

// Labels an item in failure messages; an item without a text property gives an empty string.
std::string name(const QQuickItem &item)
{
    return item.property("text").toString().toStdString();
}

// The page's title reads whole and keeps clear of the controls beside it.
void checkHeaders(QQuickItem *view)
{
    // A page without a PageHeader has nothing to check here and passes.
    for (QQuickItem *header : all(view, [](const QQuickItem &item) { return isA(item, "PageHeader"); })) {
        QQuickItem *title = textItem(header, header->property("title").toString());
        ASSERT_NE(title, nullptr);
        EXPECT_FALSE(title->property("truncated").toBool()) << name(*title);
        const QRectF titleRect = sceneRect(*title);
        // Half a pixel is allowed for rounding in the layout.
        EXPECT_LE(titleRect.right(), sceneRect(*header).right() + 0.5) << name(*title);
        for (QQuickItem *control : header->childItems()) {
            // Only rows that are direct children of the header count as controls; hidden or
            // zero-width ones take no room beside the title.
            if (!isA(*control, "QQuickRow") || !control->isVisible() || control->width() <= 0)
                continue;
            EXPECT_FALSE(titleRect.intersects(sceneRect(*control))) << name(*title);
        }
    }
}

// A start view's symbol, texts and button stay inside it: none spills over
// what is above, and what does not fit below is reached by scrolling.
void checkStartViews(QQuickItem *view)
{
    for (QQuickItem *start : all(view, [](const QQuickItem &item) { return isA(item, "StartView"); })) {
        // Grown by half a pixel on each side, so rounding does not count as spilling. The view
        // itself stays put when its content scrolls, so this box serves both before and after.
        const QRectF box = sceneRect(*start).adjusted(-0.5, -0.5, 0.5, 0.5);
        const QList<QQuickItem *> parts = texts(start);
        ASSERT_FALSE(parts.isEmpty());
        // Top and sides are measured before any scrolling; the bottom has to wait until the
        // content is scrolled to its end.
        for (QQuickItem *part : parts) {
            EXPECT_GE(sceneRect(*part).top(), box.top()) << start->objectName().toStdString() << ": " << name(*part);
            EXPECT_GE(sceneRect(*part).left(), box.left()) << name(*part);
            EXPECT_LE(sceneRect(*part).right(), box.right()) << name(*part);
        }
        QQuickItem *scroller =
            SceneItems::find(start, [](const QQuickItem &item) { return isA(item, "QQuickFlickable"); });
        if (scroller) {
            // The furthest scroll is the content's height less the visible height, and never below
            // zero: 700 in a height of 520 scrolls to 180, while 400 fits and stays at 0.
            scroller->setProperty("contentY",
                                  std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height()));
            SceneItems::settle();
        }
        // Measured anew, since scrolling has moved the text. Without a scroller the last text has
        // to fit as it stands.
        EXPECT_LE(sceneRect(*parts.last()).bottom(), box.bottom())
            << start->objectName().toStdString() << ": " << name(*parts.last());
        // Put back to the top, so the page's own check does not start from a scrolled view.
        if (scroller)
            scroller->setProperty("contentY", 0);
    }
}

// A holder without texts fails instead of passing with nothing checked. An ASSERT returns only
// from the function it stands in, so a failure here still lets the loop go on to the next page.
void checkNotCut(QQuickItem *root, const QString &objectName)
{
    QQuickItem *holder = SceneItems::named(root, objectName);
    ASSERT_NE(holder, nullptr) << objectName.toStdString();
    const QList<QQuickItem *> parts = texts(holder);
    ASSERT_FALSE(parts.isEmpty()) << objectName.toStdString();
    for (QQuickItem *part : parts)
        EXPECT_FALSE(part->property("truncated").toBool()) << objectName.toStdString() << ": " << name(*part);
}

// The check may be empty; calling an empty std::function throws, so the loop tests it first.
struct PageCase
{
    Page page;
    // What else the page keeps in this window, past its title and start view.
    std::function<void(QQuickItem *view)> check;
};

} // namespace

// One window serves all cases: it is loaded once, then taken through each page in English and
// again in Chinese. Each stop gets the header and start-view checks, then the page's own check.
TEST(SmallWindowPages, ReadWholeAtTheLargestText)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    defaults.setValue(QStringLiteral("textScale"), 1.4);
    // Large meaning 1 MB and more, for the large-files page.
    defaults.setValue(QStringLiteral("bigFilesMinMB"), 1);
    // The smallest planted file is 1048576 bytes, so it reaches 1 MB whether that is counted in
    // thousands or in steps of 1024.
    home.makeFile(QStringLiteral("Movies/trip.mov"), 6 * 1024 * 1024);
    home.makeFile(QStringLiteral("Downloads/installer.dmg"), 3 * 1024 * 1024);
    home.makeFile(QStringLiteral("Documents/Reports/annual.pdf"), 1024 * 1024);

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    ASSERT_TRUE(AppEngine::loadRoot(engine));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    WindowState::shared().setShowPermissions(false);
    window->resize(940, 600);
    Navigation &navigation = Navigation::shared();
    DiskMapModel &diskMap = *StoragePages::shared().diskMap();
    // Loaded before the page loop, so the map page already has its content when its turn comes.
    diskMap.openRoot(home.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !diskMap.loading(); }, 60000));
    // The large-files model is made once per process: an earlier test's
    // window may have made it, with that test's folders and threshold, and
    // scanned them. It checks this home's planted folders, scanned anew.
    BigFilesModel &bigFiles = *StoragePages::shared().bigFiles();
    for (const QString &root : bigFiles.roots())
        bigFiles.toggleRoot(root, false);
    for (const char *folder : {"Downloads", "Documents", "Movies"})
        bigFiles.addRoot(home.filePath(QString::fromLatin1(folder)));
    // Set on the model as well as in the defaults, because a model made by an earlier test already
    // holds its own threshold.
    bigFiles.setMinSizeMB(1);
    // Not waited for here: the scan runs while other pages are checked, and the large-files case
    // waits for its result.
    bigFiles.startScan();

    const PageCase cases[] = {
        {Page::dashboard,
         [](QQuickItem *view) {
             // A status figure cut short ("Memory Nor…") reads whole on hover.
             for (QQuickItem *tile : all(view, [](const QQuickItem &item) {
                      return item.objectName().startsWith(QLatin1String("tile_"));
                  })) {
                 const QString value = tile->property("value").toString();
                 // Eliding changes only what is drawn, not the text property, so a shortened
                 // figure is still found by its full value.
                 QQuickItem *figure = textItem(tile, value);
                 ASSERT_NE(figure, nullptr) << value.toStdString();
                 if (figure->property("truncated").toBool()) {
                     EXPECT_TRUE(tile->property("tipText").toString().contains(value)) << value.toStdString();
                 }
             }
         }},
        {Page::journal, [](QQuickItem *view) { checkNotCut(view, QStringLiteral("journalTiles")); }},
        {Page::headGuard,
         [](QQuickItem *view) {
             QQuickItem *notice = SceneItems::named(view, QStringLiteral("unsupportedNotice"));
             ASSERT_NE(notice, nullptr);
             for (QQuickItem *part : texts(notice))
                 EXPECT_LE(sceneRect(*part).right(), sceneRect(*notice).right()) << name(*part);
         }},
        {Page::diskMap,
         [](QQuickItem *view) {
             // The least height of 300 is half of this window's 600.
             QQuickItem *map = SceneItems::named(view, QStringLiteral("diskMapContent"));
             ASSERT_NE(map, nullptr);
             EXPECT_GE(map->height(), 300);
         }},
        {Page::workbench, [](QQuickItem *view) { checkNotCut(view, QStringLiteral("operationPicker")); }},
        {Page::weeklyReport, [](QQuickItem *view) { checkNotCut(view, QStringLiteral("reportPeriod")); }},
        {Page::chatFiles, {}},
        {Page::loginItems, {}},
        {Page::largeFiles,
         [](QQuickItem *view) {
             // The order picker and select-all keep apart, once the scan has
             // found the planted files.
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] { return SceneItems::named(view, QStringLiteral("selectAllHere")) != nullptr; }, 30000));
             // Looked up only after the wait, when the scan's results have brought up the
             // controls. The null check comes before sceneRect, which takes references.
             QQuickItem *picker = SceneItems::named(view, QStringLiteral("sortPicker"));
             QQuickItem *selectAll = SceneItems::named(view, QStringLiteral("selectAllHere"));
             ASSERT_TRUE(picker && selectAll);
             // Rectangles that only touch at an edge do not intersect, so the two may stand
             // directly side by side.
             EXPECT_FALSE(sceneRect(*picker).intersects(sceneRect(*selectAll)));
             // The lists keep a height one can use.
             QQuickItem *lists = SceneItems::named(view, QStringLiteral("bigFilesResults"));
             ASSERT_NE(lists, nullptr);
             EXPECT_GE(lists->height(), 300);
         }},
        {Page::security, {}},
        {Page::screenshots, {}},
    };
    // The language changes while the window stays open, so texts must follow the setting without a
    // reload.
    for (const char *lang : {"en", "zh"}) {
        defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        for (const PageCase &c : cases) {
            SCOPED_TRACE(std::string(lang) + " " + c.page.rawValue().toStdString());
            // Pages that belong to a section go through navigate; one without a section is set
            // directly.
            if (c.page.section())
                navigation.navigate(c.page);
            else
                navigation.setPage(c.page);
            SceneItems::settle();
            // Host and view are looked up again at each stop, because the shown view changes with
            // the page. Unlike those in the helpers, a failed ASSERT here ends the whole test.
            QQuickItem *host = SceneItems::named(window->contentItem(), QStringLiteral("pageHost"));
            ASSERT_NE(host, nullptr);
            QQuickItem *view = SceneItems::shownView(host);
            ASSERT_NE(view, nullptr);
            checkHeaders(view);
            checkStartViews(view);
            if (c.check)
                c.check(view);
            EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
            // Emptied after each stop, so a warning is reported under the language and page that
            // caused it and not again under later ones.
            warnings.clear();
        }
    }
    // Navigation and defaults are shared by the process, so the page and these settings are put
    // back for the tests that follow.
    navigation.navigate(Page::dashboard);
    defaults.remove(QStringLiteral("textScale"));
    defaults.remove(QStringLiteral("bigFilesMinMB"));
    defaults.remove(QStringLiteral("language"));
    defaults.remove(QStringLiteral("reducedEffects"));
}
