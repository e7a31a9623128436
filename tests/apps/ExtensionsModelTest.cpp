// The extensions page model over fixture extension folders: grouping, the
// running-browser guard, batch and single removal through the engine, and
// what counts as selected.
#include "apps/ExtensionsModel.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/FileSnapshot.h"
#include "support/Await.h"
#include "support/FakeRunningApps.h"
#include "support/FakeTools.h"
#include "support/FeedbackSpy.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <tuple>

using BrowserExtensions::Ext;

namespace {

// Runs the model over extensions each test lists itself, with folders in a temporary home. The
// scanner set here reads that list and checks the disk, so a folder the engine really removed is
// missing from the next reload. Tests add() their extensions first and then load(), since the
// model learns of them only through a scan.
class ExtensionsModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        // Extensions that can't be removed are returned without looking at the disk: their paths
        // are only made up by add(), so an existence check would drop them. Removable ones drop
        // out once their folder is gone.
        model.setScanner([this] {
            ++scans;
            QList<Ext> found;
            for (const Ext &ext : fixture)
                if (!ext.removable || QFileInfo::exists(ext.url)) {
                    Ext copy = ext;
                    copy.id = QUuid::createUuid(); // every scan makes new ids
                    if (copy.removable)            // and records what it found
                        copy.snapshot = FileSnapshot::capture(copy.url);
                    found.append(copy);
                }
            return found;
        });
    }

    // Puts an extension in the fixture list only. A removable one gets a real folder,
    // ext/<browser>/<name>, with a 1/manifest.json inside for the engine to remove.
    void add(const QString &browser, const QString &name, const QString &bundleID, bool removable = true)
    {
        Ext ext;
        ext.browser = browser;
        ext.name = name;
        ext.bundleID = bundleID;
        ext.removable = removable;
        ext.url = removable ? home.makeDir(QStringLiteral("ext/") + browser + u'/' + name)
                            : QStringLiteral("/Applications/X.app/Contents/PlugIns/") + name + QStringLiteral(".appex");
        if (removable)
            home.makeFile(QStringLiteral("ext/") + browser + u'/' + name + QStringLiteral("/1/manifest.json"), 10);
        fixture.append(ext);
    }
    void load() { awaitFinished(model.reload()); }
    // Looks in the model's current list, so the id holds only until the next reload, and a test
    // must ask again after one. An unknown name gives an empty string.
    QString idOf(const QString &name) const
    {
        for (const Ext &ext : model.exts())
            if (ext.name == name)
                return ext.id.toString(QUuid::WithoutBraces);
        return QString();
    }

    TempHome home;
    FakeRunningApps running;
    QList<Ext> fixture;
    // Lets a test show that an action did not lead to another scan.
    int scans = 0;
    // Declared last and so destroyed first: its scanner captures the fixture and uses the members
    // above.
    ExtensionsModel model;
};

} // namespace

// Groups and names are added out of order to show that the model sorts both. A profile's label
// makes a group of its own, though it shares Chrome's bundle ID.
TEST_F(ExtensionsModelTest, GroupsByBrowserAndNamesInPlainOrder)
{
    add("Google Chrome", "zeta", "com.google.Chrome");
    add("Google Chrome", "Alpha", "com.google.Chrome");
    add("Firefox", "Fox", "org.mozilla.firefox");
    add("Google Chrome · Profile 1", "One", "com.google.Chrome");
    add("Safari", "Blocker", "com.apple.Safari", false);
    load();
    QStringList order;
    for (const auto &[label, exts] : model.groups()) {
        QStringList names;
        for (const Ext &ext : exts)
            names.append(ext.name);
        order.append(label + u'=' + names.join(u','));
    }
    EXPECT_EQ(order, (QStringList{"Firefox=Fox", "Google Chrome=Alpha,zeta", "Google Chrome · Profile 1=One",
                                  "Safari=Blocker"}));
    // Five were added, and Safari's one can't be removed.
    EXPECT_EQ(model.removableNowCount(), 4);
}

TEST_F(ExtensionsModelTest, RunningBrowserKeepsItsExtensions)
{
    add("Google Chrome", "A", "com.google.Chrome");
    add("Google Chrome", "B", "com.google.Chrome");
    add("Brave", "C", "com.brave.Browser");
    load();
    model.setAllSelected(true);
    EXPECT_EQ(model.selectedNowCount(), 3);

    running.add("com.google.Chrome", "Google Chrome");
    // The counts below depend on the model having heard that Chrome started, so the test waits for
    // the news first.
    ASSERT_TRUE(running.waitUntilPublished());
    // Three removable less Chrome's two leaves Brave's one.
    EXPECT_EQ(model.removableNowCount(), 1);
    EXPECT_EQ(model.selectedNowCount(), 1); // ticked, but not counted while Chrome runs
    const QVariantList rows = model.groupRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(rows[0].toMap().value("blocked").toBool()); // Brave
    EXPECT_TRUE(rows[1].toMap().value("blocked").toBool());
    // A blocked row still shows its tick; only the counts and the removal pass over it.
    EXPECT_TRUE(rows[1].toMap().value("exts").toList().first().toMap().value("selected").toBool());

    FeedbackSpy reports(&model, Feedback::Kind::cleanup);
    awaitFinished(model.removeSelected());
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.first().first().value<RemoveResult>().removed.size(), 1);
    EXPECT_EQ(reports.first().at(1).toString(), QStringLiteral("Removed"));
    // Chrome's ticks are cleared with Brave's, although its extensions were not removed.
    EXPECT_TRUE(model.selected().isEmpty());
    EXPECT_EQ(model.count(), 2); // reloaded: Chrome's two stay

    // A single removal is refused while the browser runs.
    model.remove(idOf("A"));
    // Still the one report from the batch above.
    EXPECT_EQ(reports.count(), 1);
}

// Deleted for good, an extension folder is held to what the scan read: one
// the browser wrote into since (an update, its own data) stays with what was
// written, a Chromium extension as a Firefox one.
TEST_F(ExtensionsModelTest, AnExtensionWrittenIntoSinceTheScanIsNotDeletedForGood)
{
    Defaults::shared().setValue(QStringLiteral("deleteMode"), QStringLiteral("permanent"));
    FakeTools tools; // no pluginkit: no Safari extensions
    const auto write = [this](const QString &relative, const QJsonObject &object) {
        QFile file(home.makeFile(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(object).toJson());
    };
    const QString chrome = home.filePath("Library/Application Support/Google/Chrome/Default/Extensions/abc");
    write("Library/Application Support/Google/Chrome/Default/Extensions/abc/1/manifest.json", {{"name", "Blocker"}});
    const QString profile = "Library/Application Support/Firefox/Profiles/p.default";
    const QString firefox = home.filePath(profile + "/extensions/fox@x");
    write(profile + "/extensions/fox@x/manifest.json", {{"name", "Fox"}});
    const QJsonObject addon{{"location", "app-profile"}, {"id", "fox@x"}, {"path", firefox}};
    write(profile + "/extensions.json", {{"addons", QJsonArray{addon}}});

    // Replaces the fixture's scanner with the real one, which reads the browser folders written
    // above.
    model.setScanner(&BrowserExtensions::scan);
    // Only the load runs on the clock set ten seconds back. The real one returns before the new
    // files are written, so these fall clearly after the scan's time and not in the same instant.
    ManualClock clock(QDateTime::currentDateTimeUtc().addSecs(-10)); // scanned a while ago
    Clock::install(&clock);
    load();
    Clock::install(nullptr);
    ASSERT_EQ(model.removableNowCount(), 2);
    // One file goes into Chrome's version subfolder and the other straight into Firefox's
    // extension folder, so a change at either depth has to be noticed.
    const QStringList written = {
        home.makeFile("Library/Application Support/Google/Chrome/Default/Extensions/abc/1/new", 10),
        home.makeFile("Library/Application Support/Firefox/Profiles/p.default/extensions/fox@x/new", 10)};

    model.setAllSelected(true);
    FeedbackSpy reports(&model, Feedback::Kind::cleanup);
    awaitFinished(model.removeSelected());
    ASSERT_EQ(reports.count(), 1);
    const RemoveResult result = reports.first().first().value<RemoveResult>();
    EXPECT_TRUE(result.removed.isEmpty());
    QStringList skipped;
    for (const auto &[path, reason] : result.skipped) {
        skipped.append(path);
        EXPECT_EQ(reason, QStringLiteral("Folder contents changed after scanning — rescan first"));
    }
    // The order of the skipped folders is not under test; sorted, Firefox's path comes before
    // Google's.
    skipped.sort();
    EXPECT_EQ(skipped, (QStringList{firefox, chrome}));
    for (const QString &path : written)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    // The settings are shared, not the fixture's own, so the mode is taken out again.
    Defaults::shared().remove(QStringLiteral("deleteMode"));
}

TEST_F(ExtensionsModelTest, NothingRemovableSelectedDoesNothing)
{
    add("Google Chrome", "A", "com.google.Chrome");
    add("Safari", "S", "com.apple.Safari", false);
    load();
    const int before = scans;
    // The tick is accepted and kept, but the extension can't be removed, and the removable "A" is
    // not ticked. The removal then ends with no report, no rescan and the selection as it was.
    model.setSelected(idOf("S"), true);
    FeedbackSpy reports(&model, Feedback::Kind::cleanup);
    awaitFinished(model.removeSelected());
    EXPECT_EQ(reports.count(), 0);
    EXPECT_EQ(scans, before);
    EXPECT_EQ(model.selected().size(), 1);
}

TEST_F(ExtensionsModelTest, StaleTicksAreNotCountedAndSingleRemovalKeepsTheSelection)
{
    add("Google Chrome", "A", "com.google.Chrome");
    add("Google Chrome", "B", "com.google.Chrome");
    add("Google Chrome", "C", "com.google.Chrome");
    load();
    model.setSelected(idOf("A"), true);
    model.setSelected(idOf("B"), true);
    load(); // new ids: the earlier ticks match nothing
    // The selection keeps ids it can no longer match; only the counts leave them out.
    EXPECT_EQ(model.selected().size(), 2);
    EXPECT_EQ(model.selectedNowCount(), 0);
    model.setSelected(idOf("C"), true);
    EXPECT_EQ(model.selectedNowCount(), 1);

    const QString path = fixture[0].url;
    FeedbackSpy reports(&model, Feedback::Kind::cleanup);
    // The first in name order is "A", whose folder is fixture[0]'s.
    awaitFinished(model.remove(model.exts().first()));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(reports.count(), 1);
    // Two stale ticks and C's: unlike the batch removal, a single one leaves the selection alone.
    EXPECT_EQ(model.selected().size(), 3);
    EXPECT_EQ(model.count(), 2);
}

// The language changes between rows with no model involved, so the title has to follow the setting
// at each call. English needs a singular and a plural.
TEST_F(ExtensionsModelTest, TheRemovalsTitleCountsInEachLanguage)
{
    const std::tuple<const char *, qsizetype, const char *> rows[] = {
        {"en", 1, "Remove 1 extension"},
        {"en", 3, "Remove 3 extensions"},
        {"zh", 1, "删除 1 个扩展"},
    };
    for (const auto &[language, count, title] : rows) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
        EXPECT_EQ(ExtensionsModel::removalTitle(count), QString::fromUtf8(title)) << language << " " << count;
    }
}
