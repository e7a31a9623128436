/*
 * Turns clean-ups into flavours and collects them. Tasting takes a record's paths and title and
 * depends on whether a Mac or a Linux home is in force. The collection, PemmoDex, lives in the
 * stored defaults: recordTastes and load both work on that one copy, fill it once from the
 * clean-up history, and queue newly found flavours for the mascot to announce. A new flavour also
 * raises the affinity in PemmoMemory, so the tests read both stores.
 */
#include "MascotFixture.h"
#include "foundation/CleanRecord.h"
#include "foundation/Defaults.h"
#include "mascot/PemmoDex.h"
#include "mascot/PemmoMemory.h"
#include "support/TempHome.h"

namespace {

QStringList names(const QList<PemmoFlavor> &flavors)
{
    // The order is kept, so a comparison of these lists checks the order of the flavours as well
    // as their presence.
    QStringList list;
    for (const PemmoFlavor &f : flavors)
        list.append(f.rawValue());
    return list;
}

TEST(PemmoFlavorTest, CleanUpsTasteOfTheirTitleOrTheirItems)
{
    // Not read again, but it must live through the loop: the home in force decides how the paths
    // are tasted.
    const TempHome macHome;
    const QString home = QStringLiteral("/Users/me");
    // Some titles settle the taste alone: the log file under the big-files title does not taste of
    // logs, and the chat title needs no paths. Otherwise location and type decide, so a browser's
    // cache counts and its history does not. Results do not follow the order of the paths: a log,
    // a Trash item and a cache come back as appCache, logs, trash.
    const struct
    {
        const char *title;
        QStringList paths;
        QStringList expected;
    } cases[] = {
        {"Uninstall Foo",
         {home + "/Applications/Foo.app", home + "/Library/Preferences/com.foo.plist"},
         {"uninstall", "leftovers"}},
        {"Apps", {home + "/Applications/Foo.app"}, {"uninstall"}},
        {"Large & Duplicate files", {home + "/Library/Logs/x.log"}, {"bigFiles"}},
        {"聊天文件清理", {}, {"chat"}},
        {"Junk", {home + "/Library/Caches/com.google.Chrome/Default/Cache/data_1"}, {"browser"}},
        {"Junk", {home + "/Library/Application Support/Google/Chrome/Default/History"}, {}},
        {"Junk", {home + "/.cache/huggingface/x"}, {"aiModel"}},
        {"Junk", {home + "/.cache/other/x"}, {"devCache"}},
        {"Junk", {home + "/Desktop/Screenshot 1.png"}, {"photos"}},
        {"Junk", {home + "/Desktop/Screenshot 1.jpg"}, {}},
        {"Junk",
         {home + "/Library/Logs/a.txt", home + "/.Trash/b", home + "/Library/Caches/c"},
         {"appCache", "logs", "trash"}},
        {"Junk", {home + "/Library/Containers/com.apple.mail/Data/Library/Mail Downloads/x.pdf"}, {"mail"}},
        {"Reset Foo", {home + "/Library/Preferences/x.lproj"}, {"langPack"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(names(PemmoFlavor::tastes(c.paths, QString::fromUtf8(c.title))), c.expected) << c.title;
}

// On a Linux home the application is its desktop entry, its start-up entry
// sits in the autostart folder, and ~/.cache holds every application's caches.
TEST(PemmoFlavorTest, ALinuxHomesItemsTasteOfWhatTheyAreThere)
{
    const TempHome linuxHome{TempHome::LinuxLayout{}};
    const QString home = linuxHome.path();
    // In the first row four paths give four flavours, with the third path, the cache, coming
    // first. A desktop entry in Documents tastes of nothing, so the folder matters and not the
    // suffix alone.
    const struct
    {
        const char *title;
        QStringList paths;
        QStringList expected;
    } cases[] = {
        {"Uninstall Foo",
         {home + "/.local/share/applications/foo.desktop", home + "/.config/foo", home + "/.cache/foo",
          home + "/.config/autostart/foo.desktop"},
         {"appCache", "uninstall", "leftovers", "launchItem"}},
        {"Apps", {"/usr/share/applications/foo.desktop"}, {"uninstall"}},
        {"Junk", {home + "/Documents/notes.desktop"}, {}},
        {"Junk", {home + "/.cache/pip/http/x", home + "/.cache/huggingface/x"}, {"devCache", "aiModel"}},
        {"Junk", {home + "/.cache/mozilla/firefox/p/cache2/x"}, {"browser"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(names(PemmoFlavor::tastes(c.paths, QString::fromUtf8(c.title))), c.expected) << c.title;
}

TEST(PemmoFlavorTest, RawValuesAreTheCaseNames)
{
    const QList<PemmoFlavor> all = PemmoFlavor::allCases();
    ASSERT_EQ(all.size(), PemmoFlavor::count);
    EXPECT_EQ(all.first().rawValue(), QStringLiteral("appCache"));
    EXPECT_EQ(all.last().rawValue(), QStringLiteral("mail"));
    for (const PemmoFlavor &f : all)
        EXPECT_EQ(PemmoFlavor::fromRawValue(f.rawValue()), f);
    // The lookup is case-sensitive: logs is a raw value, Logs is not.
    EXPECT_FALSE(PemmoFlavor::fromRawValue(QStringLiteral("Logs")));
}

class PemmoDexTest : public MascotFixture
{
protected:
    static CleanRecord record(const QString &title, const QStringList &originals, bool undone = false)
    {
        CleanRecord r;
        r.title = title;
        // Without originals undo stays unset instead of holding an empty list, as for a record
        // that moved nothing and has just its title to taste.
        if (!originals.isEmpty()) {
            QList<UndoPair> pairs;
            for (const QString &o : originals) {
                UndoPair p;
                p.original = o;
                p.trashed = o + QStringLiteral(".trashed");
                pairs.append(p);
            }
            r.undo = pairs;
        }
        if (undone)
            r.undone = true;
        return r;
    }
    std::function<QList<CleanRecord>()> historyOf(QList<CleanRecord> records)
    {
        // The records are copied into the function but the counter is reached through the fixture,
        // so the function must not outlive the test.
        return [this, records] {
            ++historyReads;
            return records;
        };
    }
    int historyReads = 0;
};

TEST_F(PemmoDexTest, NewFlavoursAreQueuedOnceAndRaiseAffinity)
{
    const auto empty = historyOf({});
    const QStringList logs{QStringLiteral("/Users/me/Library/Logs/a.log")};
    // The same log is recorded twice: the first call reports a new flavour, the second reports
    // none but still counts, giving times 2, one pending entry and an affinity of 3.
    EXPECT_EQ(names(PemmoDex::recordTastes(logs, QStringLiteral("Junk"), clock.now(), empty)), QStringList{"logs"});
    EXPECT_EQ(names(PemmoDex::recordTastes(logs, QStringLiteral("Junk"), clock.now(), empty)), QStringList{});
    PemmoDex dex = PemmoDex::load(empty);
    EXPECT_EQ(dex.entries.value("logs").times, 2);
    EXPECT_EQ(dex.pending, QStringList{"logs"});
    EXPECT_EQ(PemmoMemory::load()->affinity, 3);

    const QStringList three{QStringLiteral("/Users/me/.Trash/x"), QStringLiteral("/Users/me/Downloads/a.dmg"),
                            QStringLiteral("/Users/me/Library/Caches/y")};
    // Three new flavours at 3 points each: 3 + 9 = 12.
    EXPECT_EQ(PemmoDex::recordTastes(three, QStringLiteral("Junk"), clock.now(), empty).size(), 3);
    EXPECT_EQ(PemmoMemory::load()->affinity, 12);
    EXPECT_EQ(historyReads, 1) << "the history is read for the one backfill only";
}

TEST_F(PemmoDexTest, BackfillTastesTheHistoryOnceWithoutAnnouncing)
{
    // The first record gives logs, the undone one must not give trash, and the last has no paths
    // and gives privacy by its title.
    const QList<CleanRecord> history{
        record(QStringLiteral("Junk"), {QStringLiteral("/Users/me/Library/Logs/a.log")}),
        record(QStringLiteral("Junk"), {QStringLiteral("/Users/me/.Trash/a")}, true),
        record(QStringLiteral("Privacy"), {}),
    };
    PemmoDex older;
    // A collection stored before any backfill, with an announcement still waiting: the backfill
    // must keep mail pending and add nothing to it.
    older.pending = {QStringLiteral("mail")};
    Defaults::shared().setValue(QLatin1String(PemmoDex::key), older.toJson());
    const PemmoDex dex = PemmoDex::load(historyOf(history));
    EXPECT_TRUE(dex.backfilled);
    EXPECT_EQ(dex.entries.keys(), (QStringList{"logs", "privacy"}));
    EXPECT_EQ(dex.pending, QStringList{"mail"});
    // A second load returns the stored result, and the counter shows that the history was not
    // asked again.
    EXPECT_EQ(PemmoDex::load(historyOf(history)), dex);
    EXPECT_EQ(historyReads, 1);

    // An empty history still counts as backfilled.
    Defaults::shared().remove(QLatin1String(PemmoDex::key));
    EXPECT_TRUE(PemmoDex::load(historyOf({})).backfilled);
    // Reads the stored bytes directly, proving that load saved the flag and did not just return
    // it.
    EXPECT_TRUE(PemmoDex::fromJson(Defaults::shared().dataValue(QLatin1String(PemmoDex::key)).value())->backfilled);
}

TEST_F(PemmoDexTest, AnUnreadableCollectionIsKeptAsideAndRebuilt)
{
    // Well-formed JSON with fields absent counts as unreadable too. The original bytes move to the
    // aside key unchanged before the collection is rebuilt from the history.
    const QByteArray broken = R"({"entries":{}})";
    Defaults::shared().setValue(QLatin1String(PemmoDex::key), broken);
    const PemmoDex dex = PemmoDex::load(historyOf({record(QStringLiteral("Junk"), {QStringLiteral("/x/y.dmg")})}));
    EXPECT_EQ(dex.entries.keys(), QStringList{"installers"});
    EXPECT_EQ(Defaults::shared().dataValue(QLatin1String(PemmoDex::asideKey)), broken);
}

} // namespace
