// The iCloud offload card and the free-up plan card, each drawn on its own
// in a window: the offload card before a check, with results and a search,
// and with its confirmation; the plan card with four steps, the permanent
// deletion's confirmation, running and finished. Checks what a user reads
// on them and keeps a picture of each state in both languages.
#include "app/AppEngine.h"
#include "foundation/Defaults.h"
#include "foundation/FileSnapshot.h"
#include "storage/DiskMapModel.h"
#include "storage/FreeUpPlan.h"
#include "storage/ICloudOffloadModel.h"
#include "support/Await.h"
#include "support/FakeCloudItems.h"
#include "support/FakeFreeUpHost.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Decimal units, as in the texts the cards show: 600 + 300 + 100 MB reads as "1 GB".
constexpr qint64 MB = 1'000'000;
constexpr qint64 GB = 1'000'000'000;

// Declared ahead because savePictures uses it before its definition. The default for the
// properties may stand only here; C++ doesn't allow it to be repeated at the definition.
std::unique_ptr<QObject> createWindow(QQmlEngine &engine, const QByteArray &qml, const QVariantMap &properties = {});

// Texts are chosen when a view is built, so each language gets a window of
// its own, built from `qml` with the view state in `properties` over the
// models as they stand; saved as <name>_en.png and <name>_zh.png.
void savePictures(QQmlEngine &engine, const QByteArray &qml, const QVariantMap &properties, const QString &folder,
                  const QString &name)
{
    for (const char *lang : {"en", "zh"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        std::unique_ptr<QObject> root = createWindow(engine, qml, properties);
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        SceneItems::savePicture(window, SceneItems::screensDir(folder), name + u'_' + QLatin1String(lang));
    }
    // The tests compare English texts after taking pictures, so the language goes back to English
    // before they continue.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    SceneItems::settle();
}

// The aliases put the card's search and confirmation on the window itself, so savePictures can set
// them as initial properties of a new window.
const QByteArray cloudWindow = R"(
    import QtQuick
    import Vesk.Design
    import Vesk.Storage
    Window {
        property alias card: card
        property alias query: card.query
        property alias confirm: card.confirmOffload
        width: 760; height: 620; visible: true
        color: Colors.windowBackground
        ICloudOffloadCard { id: card; x: 28; y: 28; width: 704 }
    })";

// The map is a required property, so it has to be among the initial properties or the window can't
// be created. The disk figures are constants, which keeps the picture independent of the machine's
// own disk.
const QByteArray mapWindow = R"(
    import QtQuick
    import Vesk.Design
    import Vesk.Storage
    Window {
        id: window
        required property DiskMapModel map
        width: 1160; height: 760; visible: true
        color: Theme.palette.background
        DiskMapView { anchors.fill: parent; map: window.map; diskTotal: 494384795648; diskFree: 161061273600 }
    })";

// The plan is required at creation. The list of open steps and the confirmation belong to the
// card, not the plan, so a second window over the same plan starts without them unless they are
// passed in through the aliases.
const QByteArray planWindow = R"(
    import QtQuick
    import Vesk.Design
    import Vesk.Storage
    Window {
        id: window
        required property FreeUpPlan plan
        property alias card: card
        property alias confirm: card.confirmPurge
        property alias openKinds: card.openKinds
        width: 620; height: 660; visible: true
        color: Colors.windowBackground
        FreeUpPlanCard { id: card; x: 30; y: 24; width: 560; plan: window.plan }
    })";

// Gives null when the window has no such item, which the tests also use to check that something
// isn't shown.
QQuickItem *item(QQuickWindow *window, const QString &key)
{
    return SceneItems::findItem(window->contentItem(), key);
}

// A missing item gives "<no key>" instead of a crash, so a failed comparison names the key. The
// same text serves to check that a button is gone.
QString text(QQuickWindow *window, const QString &key)
{
    QQuickItem *found = item(window, key);
    return found ? found->property("text").toString() : QStringLiteral("<no %1>").arg(key);
}

// The caller owns the object and must destroy it before the engine, so the tests declare the
// engine first. A QML error is reported here with its text, but the result is then null and the
// caller has to check it.
std::unique_ptr<QObject> createWindow(QQmlEngine &engine, const QByteArray &qml, const QVariantMap &properties)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl());
    std::unique_ptr<QObject> root(component.createWithInitialProperties(properties));
    EXPECT_NE(root, nullptr) << component.errorString().toStdString();
    return root;
}

// The memory backend comes first, so that the values set after it go there and not into the stored
// settings.
void prepareDefaults()
{
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("reducedEffects"), true);
}

// The size is the caller's figure, not read from disk, so a plan can list hundreds of megabytes
// without such files. Every file starts ticked; whether it counts then depends on its step.
FileItem file(const QString &url, qint64 size)
{
    FileItem item;
    item.url = url;
    item.snapshot = FileSnapshot::capture(url);
    item.size = size;
    item.selected = true;
    return item;
}

// Without an explicit size a step weighs the sum of its files. An explicit 0 is kept as given,
// since only a negative value asks for the sum; the step for an empty Trash relies on that. Only
// the purge step is marked permanent.
FreeUpPlan::Step step(FreeUpPlan::Kind kind, const QString &title, const QString &detail, const QString &symbol,
                      bool selected, const QList<FileItem> &items, qint64 bytes = -1)
{
    FreeUpPlan::Step s;
    s.kind = kind;
    s.title = title;
    s.detail = detail;
    s.symbol = symbol;
    s.selected = selected;
    s.permanent = kind == FreeUpPlan::Kind::purge;
    s.items = items;
    if (bytes >= 0)
        s.bytes = bytes;
    else
        for (const FileItem &item : items)
            s.bytes += item.size;
    return s;
}

} // namespace

TEST(FreeUpCards, ICloudOffloadCard)
{
    prepareDefaults();
    TempHome home;
    FakeCloudItems cloud;
    // The card takes no room without this folder, so it must exist before the window is built.
    const QString drive = home.makeDir(QStringLiteral("Library/Mobile Documents/com~apple~CloudDocs"));
    // The four files end up 60, 90, 260 and 60 days old.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-60);
    FakeCloudItems::makeFile(drive + QStringLiteral("/Movies/Iceland trip 2024 — full edit.mov"), 61 * MB, old);
    FakeCloudItems::makeFile(drive + QStringLiteral("/Movies/Clips/drone.mp4"), 34 * MB, old.addDays(-30));
    FakeCloudItems::makeFile(drive + QStringLiteral("/Archive/Photos 2019.zip"), 48 * MB, old.addDays(-200));
    // This one lies in another application's iCloud folder, outside the Drive folder, and must be
    // found too: the check below expects four files.
    FakeCloudItems::makeFile(
        home.filePath(QStringLiteral("Library/Mobile Documents/com~apple~Keynote/Documents/Quarterly review with a "
                                     "very long name that does not fit.key.zip")),
        27 * MB, old);

    // Stands before the engine so that warnings from the first QML load on are caught; the list is
    // checked at the very end.
    QmlWarnings warnings;
    QQmlEngine engine;
    AppEngine::configure(engine);
    std::unique_ptr<QObject> root = createWindow(engine, cloudWindow);
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto *card = root->property("card").value<QQuickItem *>();
    ASSERT_NE(card, nullptr);
    // The model is shared by the whole process. The windows made for pictures therefore show the
    // same results and ticks as this one, and only the view state has to be passed to them.
    ICloudOffloadModel &model = ICloudOffloadModel::shared();

    // Before the first check: the header and the explanation only.
    EXPECT_EQ(text(window, "iCloudCheck"), QStringLiteral("Check"));
    EXPECT_EQ(item(window, "iCloudSummary"), nullptr);
    savePictures(engine, cloudWindow, {}, QStringLiteral("cloud"), QStringLiteral("before-check"));

    SceneItems::click(window, window->contentItem(), QStringLiteral("iCloudCheck"));
    // Waiting for scanning to be false isn't enough, since that may also hold before the scan
    // begins; scannedOnce tells the two apart.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.scannedOnce() && !model.scanning(); }, 30000));
    SceneItems::settle();
    ASSERT_EQ(model.fileCount(), 4);
    EXPECT_EQ(text(window, "iCloudCheck"), QStringLiteral("Check Again"));
    EXPECT_EQ(text(window, "iCloudCount"), QStringLiteral("0 / 4 selected"));
    EXPECT_FALSE(item(window, "iCloudOffload")->isEnabled());

    // A search, its results selected, a second file ticked in the list.
    card->setProperty("query", QStringLiteral("movies"));
    SceneItems::settle();
    // The search ignores case and looks at the folders too: "drone.mp4" matches only through the
    // folder Movies.
    EXPECT_EQ(model.list()->count(), 2);
    SceneItems::click(window, window->contentItem(), QStringLiteral("iCloudSelectResults"));
    EXPECT_EQ(model.selectedCount(), 2);
    // The search is cleared and entered again to show that the ticks belong to the files and not
    // to the filtered rows.
    card->setProperty("query", QString());
    SceneItems::settle();
    card->setProperty("query", QStringLiteral("movies"));
    SceneItems::settle();
    // The total stays at all four files although the search shows only two.
    EXPECT_EQ(text(window, "iCloudCount"), QStringLiteral("2 / 4 selected"));
    EXPECT_TRUE(item(window, "iCloudOffload")->isEnabled());
    savePictures(engine, cloudWindow, {{"query", QStringLiteral("movies")}}, QStringLiteral("cloud"),
                 QStringLiteral("results-with-search"));

    // The card on the space map page, under the map's header.
    DiskMapModel map;
    // Loading runs in the background, so the picture has to wait for it or it would show an
    // unfinished map.
    map.openRoot(home.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !map.loading(); }, 30000));
    savePictures(engine, mapWindow, {{"map", QVariant::fromValue(&map)}}, QStringLiteral("cloud"),
                 QStringLiteral("map-page"));

    // The confirmation; cancelling changes nothing.
    SceneItems::click(window, window->contentItem(), QStringLiteral("iCloudOffload"));
    // The click only opens the confirmation; the files go once it is confirmed below.
    EXPECT_TRUE(card->property("confirmOffload").toBool());
    savePictures(engine, cloudWindow, {{"query", QStringLiteral("movies")}, {"confirm", true}}, QStringLiteral("cloud"),
                 QStringLiteral("confirm"));
    card->setProperty("confirmOffload", false);
    SceneItems::settle();

    // Hidden rows stay ticked and go too.
    model.setSelected(model.files().last().url, true);
    // Two ticks from the search and one set directly in the model make three, while the search
    // still hides the third. Acting on the visible rows alone would move only two.
    card->setProperty("confirmOffload", true);
    SceneItems::settle();
    SceneItems::click(window, window->contentItem(), QStringLiteral("Confirm"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.working(); }, 30000));
    SceneItems::settle();
    EXPECT_TRUE(model.resultText().startsWith(QStringLiteral("3 files moved back to iCloud")));
    // Four files less the three moved. The summary below must then use the singular, "1 file".
    EXPECT_EQ(model.fileCount(), 1);
    card->setProperty("query", QString());
    SceneItems::settle();
    EXPECT_TRUE(text(window, "iCloudTotal").startsWith(QStringLiteral("1 file, ")))
        << text(window, "iCloudTotal").toStdString();
    savePictures(engine, cloudWindow, {}, QStringLiteral("cloud"), QStringLiteral("offloaded"));
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// Without the iCloud Drive folder the card takes no room.
TEST(FreeUpCards, ICloudOffloadCardNeedsTheDrive)
{
    prepareDefaults();
    TempHome home;
    QmlWarnings warnings;
    QQmlEngine engine;
    AppEngine::configure(engine);
    // A plain Item is enough as the root, since only properties are read and nothing has to be
    // drawn.
    std::unique_ptr<QObject> root = createWindow(engine, R"(
        import QtQuick
        import Vesk.Storage
        Item { property alias card: card; ICloudOffloadCard { id: card; width: 600 } })");
    ASSERT_NE(root, nullptr);
    auto *card = root->property("card").value<QQuickItem *>();
    EXPECT_FALSE(card->isVisible());
    // Checked apart from visibility, because an invisible item keeps its height unless the card
    // sets it to 0.
    EXPECT_EQ(card->height(), 0);
}

TEST(FreeUpCards, PlanCard)
{
    prepareDefaults();
    TempHome home;
    FakeFreeUpHost host;
    host.junk = std::make_shared<FakeFreeUpHost::Junk>();
    // Holds the junk run open until the test supplies a result, so the running state lasts long
    // enough to be checked and pictured.
    host.junk->held.emplace();
    host.pairs = {{home.filePath("Library/Caches/com.apple.Safari"), home.filePath(".Trash/com.apple.Safari")},
                  {home.filePath("Library/Logs/DiagnosticReports"), home.filePath(".Trash/DiagnosticReports")}};
    using K = FreeUpPlan::Kind;
    const QString lib = home.filePath("Library/Caches/");
    // By size the steps are 1 GB, 109 MB, 52 MB and 200 MB. Only the junk step starts ticked, so
    // it alone makes up the first total.
    QList<FreeUpPlan::Step> steps{
        step(K::junk, "Caches & temp files", "3 items, moved to the Trash", "sparkles", true,
             {file(lib + "com.spotify.client", 600 * MB), file(lib + "Google/Chrome", 300 * MB),
              file(lib + "pip", 100 * MB)}),
        step(K::icloud, "Unopened files in iCloud Drive", "2 files kept in iCloud only — open one to download it again",
             "icloud.and.arrow.up", false,
             {file(home.filePath("Library/Mobile Documents/com~apple~CloudDocs/Movies/trip.mov"), 61 * MB),
              file(home.filePath("Library/Mobile Documents/com~apple~CloudDocs/Archive/2019.zip"), 48 * MB)}),
        step(K::installers, "Used installers in Downloads",
             "2 .dmg / .pkg files older than 3 days. Not selected — tick once installed", "shippingbox", false,
             {file(home.filePath("Downloads/Xcode_15.dmg"), 40 * MB),
              file(home.filePath("Downloads/Zoom.pkg"), 12 * MB)}),
        step(K::purge, "Empty what Pemmo put in the Trash",
             "Items from 2 earlier cleanups, plus this run's. Permanent — can't be undone. Without it, the items above "
             "only "
             "move to the Trash and the space comes back once it's emptied",
             "trash", false, {}, 200 * MB),
    };
    steps.last().records = {QUuid::createUuid(), QUuid::createUuid()};
    // The fake host and the step must describe the same files. All of this has to be in place
    // before the plan is built from the steps below.
    host.junk->list = steps.first().items;
    steps.first().junkPlan = host.junk;
    // The plan gets the address of the host, which is declared earlier and so outlives it.
    FreeUpPlan plan(30 * GB, steps, &host);

    QmlWarnings warnings;
    QQmlEngine engine;
    AppEngine::configure(engine);
    std::unique_ptr<QObject> root = createWindow(engine, planWindow, {{"plan", QVariant::fromValue(&plan)}});
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto *card = root->property("card").value<QQuickItem *>();

    // Four steps, the junk ticked, its file list open.
    EXPECT_EQ(text(window, "freeUpSelected"), QStringLiteral("1 GB selected"));
    // Without the Trash step the run frees nothing by itself, so the card gives advice here
    // instead of an estimate.
    EXPECT_EQ(text(window, "freeUpEstimate"), QStringLiteral("Moved to the Trash first; empty it once you're sure"));
    // The function is defined in QML and is called by name; its argument has to be a QVariant to
    // match.
    QMetaObject::invokeMethod(card, "toggleOpen", Q_ARG(QVariant, QStringLiteral("junk")));
    SceneItems::settle();
    // A new window doesn't know which lists are open in this one, so the open step is passed in.
    savePictures(engine, planWindow, {{"plan", QVariant::fromValue(&plan)}, {"openKinds", QVariantMap{{"junk", true}}}},
                 QStringLiteral("freeup"), QStringLiteral("four-steps"));
    QMetaObject::invokeMethod(card, "toggleOpen", Q_ARG(QVariant, QStringLiteral("junk")));

    // Junk 1 GB and the Trash 200 MB: 1.2 GB selected, all of it recovered.
    SceneItems::click(window, window->contentItem(), QStringLiteral("freeUpStepBox_purge"));
    EXPECT_TRUE(plan.purgeSelected());
    EXPECT_EQ(text(window, "freeUpSelected"), QStringLiteral("1.2 GB selected"));
    EXPECT_EQ(text(window, "freeUpEstimate"), QStringLiteral("1.2 GB estimated recovery (may be delayed)"));

    // Ticking files keeps the step's row (and its open, scrolled list) in place.
    QQuickItem *junkRow = item(window, "freeUpStep_junk");
    // Taking away the 600 MB file leaves 300 + 100 = 400 MB. The row is then compared by its
    // pointer, as a rebuilt row would be a different item and would lose its scroll position.
    plan.setFile("junk", steps.first().items.first().url, false);
    SceneItems::settle();
    EXPECT_EQ(item(window, "freeUpStep_junk"), junkRow);
    EXPECT_EQ(text(window, "freeUpStepSize_junk"), QStringLiteral("400 MB"));
    // Ticked again, so that the junk step is back at 1 GB for the rest of the test.
    plan.setFile("junk", steps.first().items.first().url, true);
    SceneItems::settle();

    // Unticking every installer: 0 KB, its box disabled though still ticked.
    SceneItems::click(window, window->contentItem(), QStringLiteral("freeUpStepBox_installers"));
    // Unticking files changes the size of the step but not its own tick: 40 + 12 MB go down to 0.
    plan.setFile("installers", home.filePath("Downloads/Xcode_15.dmg"), false);
    plan.setFile("installers", home.filePath("Downloads/Zoom.pkg"), false);
    SceneItems::settle();
    EXPECT_EQ(text(window, "freeUpStepSize_installers"), QStringLiteral("0 KB"));
    EXPECT_FALSE(item(window, "freeUpStepBox_installers")->isEnabled());
    EXPECT_TRUE(item(window, "freeUpStepBox_installers")->property("checked").toBool());

    // Start with the Trash ticked asks first; cancelling runs nothing.
    QMetaObject::invokeMethod(card, "toggleOpen", Q_ARG(QVariant, QStringLiteral("purge")));
    SceneItems::click(window, window->contentItem(), QStringLiteral("freeUpStart"));
    EXPECT_TRUE(card->property("confirmPurge").toBool());
    EXPECT_FALSE(plan.running());
    // The confirmation is set only as view state of the new windows, so taking the pictures
    // doesn't start the plan.
    savePictures(engine, planWindow,
                 {{"plan", QVariant::fromValue(&plan)}, {"openKinds", QVariantMap{{"purge", true}}}, {"confirm", true}},
                 QStringLiteral("freeup"), QStringLiteral("purge-confirm"));
    SceneItems::click(window, window->contentItem(), QStringLiteral("Cancel"));
    EXPECT_FALSE(card->property("confirmPurge").toBool());
    // The host counts its runs, so this shows that cancelling never reached it, beyond the dialog
    // being closed.
    EXPECT_EQ(host.junk->runs, 0);

    // Confirmed: running, with the step in progress.
    SceneItems::click(window, window->contentItem(), QStringLiteral("freeUpStart"));
    SceneItems::click(window, window->contentItem(), QStringLiteral("Start and Delete for Good"));
    // Certain to hold, because the junk run can't end before the test releases it below.
    ASSERT_TRUE(plan.running());
    // While the plan runs there is no Start button at all, not just a disabled one.
    EXPECT_EQ(text(window, "freeUpStart"), QStringLiteral("<no freeUpStart>"));
    savePictures(engine, planWindow, {{"plan", QVariant::fromValue(&plan)}}, QStringLiteral("freeup"),
                 QStringLiteral("running"));

    RemoveResult result;
    result.freed = 1 * GB;
    result.recordID = host.junk->recordID;
    // One earlier cleanup and this run's own are in the Trash, with 200 MB and 1 GB, which matches
    // the 1.2 GB estimated above. This has to be set before the junk run is released, because the
    // plan goes on from there.
    host.inTrash = {plan.steps().last().records.first(), host.junk->recordID};
    host.purgeBytes = {{plan.steps().last().records.first(), 200 * MB}, {host.junk->recordID, 1 * GB}};
    host.junk->held->addResult(std::optional<RemoveResult>(result));
    // The result has to be added before finishing, since a finished promise takes no more results.
    host.junk->held->finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return plan.finished(); }, 30000));
    SceneItems::settle();
    // Once the plan is finished its ticks are only a record and can't be changed.
    EXPECT_FALSE(item(window, "freeUpStepBox_junk")->isEnabled());
    savePictures(engine, planWindow, {{"plan", QVariant::fromValue(&plan)}}, QStringLiteral("freeup"),
                 QStringLiteral("finished"));
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// A plan whose only step is the Trash at 0 bytes: "incl. this run", and
// ticking it leaves Start disabled.
TEST(FreeUpCards, PlanCardWithOnlyAnEmptyTrashStep)
{
    prepareDefaults();
    FakeFreeUpHost host;
    // The explicit 0 gives the step a size although it has no files.
    FreeUpPlan plan(std::nullopt, {step(FreeUpPlan::Kind::purge, "Empty", "Permanent", "trash", false, {}, 0)}, &host);
    QmlWarnings warnings;
    QQmlEngine engine;
    AppEngine::configure(engine);
    std::unique_ptr<QObject> root = createWindow(engine, R"(
        import QtQuick
        import Vesk.Storage
        Window {
            id: window
            required property FreeUpPlan plan
            width: 600; height: 300; visible: true
            FreeUpPlanCard { width: 560; plan: window.plan }
        })",
                                                 {{"plan", QVariant::fromValue(&plan)}});
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(text(window, "freeUpStepSize_purge"), QStringLiteral("incl. this run"));
    SceneItems::click(window, window->contentItem(), QStringLiteral("freeUpStepBox_purge"));
    // The tick itself is accepted even at 0 bytes; it is the empty total that keeps Start
    // disabled.
    EXPECT_TRUE(plan.purgeSelected());
    EXPECT_EQ(text(window, "freeUpSelected"), QStringLiteral("0 KB selected"));
    EXPECT_FALSE(item(window, "freeUpStart")->isEnabled());
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}
