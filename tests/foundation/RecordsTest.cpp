/*
 * Pins the JSON and text forms of clean records, and the names, advice and sizes shown to the
 * user. A removal result is turned into a record, which is announced by a signal with the paths it
 * covers; the JSON tests write a record out, read it back, then spoil one key at a time. Texts
 * depend on the language held in the shared Defaults, so tests that switch it finish with
 * Defaults::useMemoryBackend(). Expected texts sit in tables, one row for each rule or edge case.
 */
#include "foundation/CleanRecord.h"
#include "foundation/CleanRecords.h"
#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "foundation/ItemKind.h"
#include "foundation/LaunchItem.h"
#include "foundation/RemoveResult.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Changes the shared setting, so it applies to texts made after the call, including those of
// objects that already exist.
void useLanguage(const char *language)
{
    Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
}

// Compares keys as a set, so their order does not matter but one key too many or too few fails.
QSet<QString> keysOf(const QJsonObject &o)
{
    const QStringList keys = o.keys();
    return QSet<QString>(keys.cbegin(), keys.cend());
}

// Every optional is filled, so each key must appear in the JSON. Both bytes and trashedBytes are
// larger than a signed 32-bit number can hold, which would expose a narrowing on the way.
CleanRecord fullRecord()
{
    CleanRecord r;
    r.id = QUuid::fromString(QStringLiteral("6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b"));
    // One and a half seconds after the start of 2001 in UTC; the half shows that milliseconds
    // survive.
    r.date = QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1, 500), Qt::UTC);
    r.title = QStringLiteral("Clean system junk");
    r.bytes = 5'000'000'000LL;
    r.count = 3;
    r.undo = QList<UndoPair>{{"/h/a", "/h/.Trash/a"}, {"/h/b", "/h/.Trash/b 2"}};
    // Set to false, not left unset: the key must still be written.
    r.undone = false;
    r.trashedBytes = 4'000'000'000LL;
    r.purgedBytes = 10;
    r.restoredBytes = 20;
    r.schema = 2;
    r.skipped = 1;
    r.failed = 2;
    return r;
}

} // namespace

TEST(CleanRecordJson, FullRecordWritesEveryKeyAndReadsBack)
{
    const CleanRecord r = fullRecord();
    const QJsonObject o = r.toJson();
    EXPECT_EQ(keysOf(o), (QSet<QString>{"id", "date", "title", "bytes", "count", "undo", "undone", "trashedBytes",
                                        "purgedBytes", "restoredBytes", "schema", "skipped", "failed"}));
    // The id is written in upper case and without braces, unlike QUuid's own text form.
    EXPECT_EQ(o.value("id").toString(), QStringLiteral("6F1C2A3B-4D5E-4F60-8A9B-0C1D2E3F4A5B"));
    EXPECT_DOUBLE_EQ(o.value("date").toDouble(), 1.5); // seconds since 2001-01-01 UTC
    EXPECT_EQ(keysOf(o.value("undo").toArray().at(0).toObject()), (QSet<QString>{"original", "trashed"}));

    // Through text, as the store keeps it.
    const QJsonObject reread = QJsonDocument::fromJson(QJsonDocument(o).toJson()).object();
    const std::optional<CleanRecord> back = CleanRecord::fromJson(reread);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, r.id);
    // The date travels as a floating-point number of seconds and must come back to the same
    // millisecond.
    EXPECT_EQ(back->date, r.date);
    EXPECT_EQ(back->title, r.title);
    EXPECT_EQ(back->bytes, r.bytes);
    EXPECT_EQ(back->count, r.count);
    EXPECT_EQ(back->undo, r.undo);
    EXPECT_EQ(back->undone, r.undone);
    EXPECT_EQ(back->trashedBytes, r.trashedBytes);
    EXPECT_EQ(back->purgedBytes, r.purgedBytes);
    EXPECT_EQ(back->restoredBytes, r.restoredBytes);
    EXPECT_EQ(back->schema, r.schema);
    EXPECT_EQ(back->skipped, r.skipped);
    EXPECT_EQ(back->failed, r.failed);
}

// An unset optional leaves its key out altogether; it is not written as null or 0.
TEST(CleanRecordJson, AbsentOptionalsWriteExactlyFiveKeys)
{
    CleanRecord r;
    r.date = QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
    r.title = QStringLiteral("x");
    EXPECT_EQ(keysOf(r.toJson()), (QSet<QString>{"id", "date", "title", "bytes", "count"}));
}

// Unknown keys are ignored both in the record and inside an undo pair, a lower-case id is
// accepted, and missing optionals stay unset.
TEST(CleanRecordJson, OlderAndForeignRecordsDecode)
{
    // An older build's record with an extra key this build does not know.
    const QByteArray text = R"({"id":"6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b","date":700000000.25,"title":"t",
        "bytes":1500000,"count":3,"undone":true,"flavour":"salty","undo":[{"original":"/a","trashed":"/b","x":1}]})";
    const std::optional<CleanRecord> r = CleanRecord::fromJson(QJsonDocument::fromJson(text).object());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->undone, true);
    EXPECT_FALSE(r->trashedBytes.has_value());
    EXPECT_FALSE(r->schema.has_value());
    ASSERT_TRUE(r->undo);
    EXPECT_EQ(r->undo->size(), 1);
    // The first number is 2001-01-01 UTC in Unix milliseconds. The stored 700000000.25 seconds add
    // 700000000250 ms to it.
    EXPECT_EQ(r->date.toMSecsSinceEpoch(), 978307200000LL + 700000000250LL);
}

// Each try starts from a fresh copy of a good record, so the one key removed or replaced is the
// sole cause of the failure.
TEST(CleanRecordJson, MissingOrMistypedFieldsFail)
{
    const QJsonObject good = fullRecord().toJson();
    for (const char *key : {"id", "date", "title", "bytes", "count"}) {
        QJsonObject o = good;
        o.remove(QLatin1String(key));
        EXPECT_FALSE(CleanRecord::fromJson(o)) << key;
    }
    // An optional key may be absent, but once present a wrong type rejects the whole record.
    // Nothing is converted: 1.5 is not cut to 1, 1 is not taken for true, and an undo pair lacking
    // its trashed path fails too.
    const std::pair<const char *, QJsonValue> mistyped[] = {
        {"id", 5},
        {"id", "not-a-uuid"},
        {"date", "2020-01-01"},
        {"title", 3},
        {"bytes", "12"},
        {"count", 1.5},
        {"undo", "x"},
        {"undone", 1},
        {"schema", "2"},
        {"failed", true},
        {"undo", QJsonArray{QJsonObject{{"original", "/a"}}}},
    };
    for (const auto &[key, value] : mistyped) {
        QJsonObject o = good;
        o.insert(QLatin1String(key), value);
        EXPECT_FALSE(CleanRecord::fromJson(o)) << key;
    }
}

// An empty optional means "not recorded", which the text treats differently from a recorded 0.
struct StatusCase
{
    qint64 bytes;
    qint64 count;
    std::optional<qint64> trashedBytes, schema, skipped, failed;
    const char *en;
    const char *zh;
};

// With a schema the bytes are split: trashedBytes went to the Trash and the rest counts as
// deleted, so 3'000'000 less 1'000'000 gives 2 MB deleted. Parts that are zero are left out, down
// to a plain "0 items". Without a schema only the total is shown, even if trashedBytes is known.
TEST(CleanRecordText, StatusTextTable)
{
    const StatusCase cases[] = {
        {1'500'000, 3, {}, {}, {}, {}, "3 items · 1.5 MB", "3 项 · 1.5 MB"},
        {1'500'000, 3, 1'500'000, {}, {}, {}, "3 items · 1.5 MB", "3 项 · 1.5 MB"}, // no schema: no split
        {1'500'000, 1, 1'500'000, 2, {}, {}, "1 item · 1.5 MB to Trash", "1 项 · 移入废纸篓 1.5 MB"},
        {1'500'000, 2, 0, 2, {}, {}, "2 items · 1.5 MB deleted", "2 项 · 永久删除 1.5 MB"},
        {3'000'000, 4, 1'000'000, 2, 2, 1, "4 items · 1 MB to Trash · 2 MB deleted · 2 skipped · 1 failed",
         "4 项 · 移入废纸篓 1 MB · 永久删除 2 MB · 跳过 2 项 · 1 项失败"},
        {0, 0, 0, 2, 0, 0, "0 items", "0 项"},
    };
    for (const StatusCase &c : cases) {
        CleanRecord r;
        r.bytes = c.bytes;
        r.count = c.count;
        r.trashedBytes = c.trashedBytes;
        r.schema = c.schema;
        r.skipped = c.skipped;
        r.failed = c.failed;
        // Both languages are asked of the same record, so the text must be built at each call and
        // not kept.
        useLanguage("en");
        EXPECT_EQ(r.statusText(), QString::fromUtf8(c.en));
        useLanguage("zh");
        EXPECT_EQ(r.statusText(), QString::fromUtf8(c.zh));
    }
    Defaults::useMemoryBackend();
}

// Takes a non-empty undo list and an undone that is not true; unset and false count alike.
TEST(CleanRecordText, Undoable)
{
    CleanRecord r;
    EXPECT_FALSE(r.isUndoable());
    r.undo = QList<UndoPair>{};
    EXPECT_FALSE(r.isUndoable());
    r.undo = QList<UndoPair>{{"/a", "/t/a"}};
    EXPECT_TRUE(r.isUndoable());
    r.undone = false;
    EXPECT_TRUE(r.isUndoable());
    r.undone = true;
    EXPECT_FALSE(r.isUndoable());
}

// Three removed paths less one missing give a count of 2. The failed list repeats the skipped
// item, so three failures less one skip give 2 failed.
TEST(CleanRecordWriter, CountsOnlyItemsThatExistedAndAnnouncesTheRecord)
{
    QSignalSpy written(&CleanRecords::shared(), &CleanRecords::recordWritten);

    RemoveResult result;
    result.removed = {"/h/a", "/h/gone", "/h/b"};
    result.missing = {"/h/gone"};
    result.freed = 900;
    result.trashedBytes = 600;
    result.trashed = {{"/h/a", "/h/.Trash/a"}};
    result.skipped = {{"/h/c", "changed"}};
    result.failed = {{"/h/c", "changed"}, {"/h/d", "denied"}, {"/h/e", "denied"}};
    const std::optional<QUuid> id = CleanRecord::record(result, QStringLiteral("Clean system junk"));

    ASSERT_TRUE(id);
    // The signal has arrived by the time record() returns, as nothing here waits for it.
    ASSERT_EQ(written.size(), 1);
    const CleanRecord r = written.at(0).at(0).value<CleanRecord>();
    EXPECT_EQ(r.id, *id);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.bytes, 900);
    EXPECT_EQ(r.trashedBytes, 600);
    EXPECT_EQ(r.schema, 2);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(r.failed, 2);
    // Only /h/a has a place in the Trash to come back from; /h/b is counted but cannot be undone.
    EXPECT_EQ(r.undo->size(), 1);
    EXPECT_FALSE(r.undone.has_value());
    // The second argument lists the removed paths without the one that was already gone.
    EXPECT_EQ(written.at(0).at(1).toStringList(), (QStringList{"/h/a", "/h/b"}));

    // Nothing that still existed was removed: no record.
    RemoveResult onlyMissing;
    onlyMissing.removed = {"/h/gone"};
    onlyMissing.missing = {"/h/gone"};
    EXPECT_FALSE(CleanRecord::record(onlyMissing, QStringLiteral("t")));
    EXPECT_EQ(written.size(), 1);
}

// The last three fields are the expected displayName, appName and groupKey for the label and
// program above them.
struct LaunchCase
{
    const char *label;
    const char *program;
    const char *display;
    const char *app;
    const char *group;
};

// With nested bundles the inner one names the item and the outer one the app. A label ending in
// "agent" shows the part before it as well, and its group key drops that ending, so
// com.example.updater.agent groups under com.example.updater. The two-part Org.Vendor groups by
// the app's name in lower case, and an empty item gives empty texts.
TEST(LaunchItemText, NamesAndGroupKeys)
{
    const LaunchCase cases[] = {
        {"com.example.helper", "/Applications/Outer.app/Contents/Library/Helper.app/Contents/MacOS/h", "Helper",
         "Outer", "com.example.helper"},
        {"com.example.tool", "", "tool", "Tool", "com.example.tool"},
        {"agent", "", "agent", "agent", "agent"},
        {"com.example.updater.agent", "/usr/local/bin/up", "Updater · agent", "Updater", "com.example.updater"},
        {"Org.Vendor", "/Applications/Thing.app", "Thing", "Thing", "thing"},
        {"", "", "", "", ""},
    };
    for (const LaunchCase &c : cases) {
        LaunchItem item;
        item.label = QString::fromUtf8(c.label);
        item.program = QString::fromUtf8(c.program);
        EXPECT_EQ(item.displayName(), QString::fromUtf8(c.display)) << c.label;
        EXPECT_EQ(item.appName(), QString::fromUtf8(c.app)) << c.label;
        EXPECT_EQ(item.groupKey(), QString::fromUtf8(c.group)) << c.label;
    }
}

// The order of the lists matters: the first call also passes an updater label, yet gets the remote
// control advice. A name alone is enough to match, and an item on no list gets the general
// sentence.
TEST(LaunchItemText, AdviceFollowsTheFirstMatchingList)
{
    useLanguage("en");
    EXPECT_EQ(LaunchItem::advice("TeamViewer", {"com.teamviewer.updater"}),
              QStringLiteral("Remote control: turn off when you're not using it — safer"));
    EXPECT_EQ(LaunchItem::advice("Chrome", {"com.google.keystone.agent"}),
              QStringLiteral("Auto-updater: safe to turn off; the app just won't update itself"));
    EXPECT_EQ(LaunchItem::advice("Logi Options", {}),
              QStringLiteral("Device driver: may be needed for your hardware — leave on if unsure"));
    EXPECT_EQ(LaunchItem::advice("Thing", {"com.thing.agent"}),
              QStringLiteral("Starts automatically. Turn off if you rarely use the app"));
    useLanguage("zh");
    EXPECT_EQ(LaunchItem::advice("ClashX", {}), QStringLiteral("网络代理：关掉后这个软件可能连不上网"));
    EXPECT_EQ(LaunchItem::detail(LaunchItem::Domain::daemon), QStringLiteral("开机就在后台"));
    Defaults::useMemoryBackend();
}

TEST(ItemKindTest, RawValuesRoundTripAndUnknownFails)
{
    for (const ItemKind kind : ItemKind::allCases())
        EXPECT_EQ(ItemKind::fromRawValue(kind.rawValue()), kind);
    // The round trip above would still pass if a raw value were renamed, so one is pinned by its
    // spelling.
    EXPECT_EQ(ItemKind(ItemKind::groupContainer).rawValue(), QStringLiteral("groupContainer"));
    EXPECT_FALSE(ItemKind::fromRawValue(QStringLiteral("Cache")));
    useLanguage("en");
    EXPECT_EQ(ItemKind(ItemKind::webData).title(), QStringLiteral("Web Data / Cookies"));
    Defaults::useMemoryBackend();
}

// Units step by 1000. KB is shown whole, MB with up to one decimal and GB with up to two, without
// trailing zeros. Halves round up in size, so 2'500 gives 3 KB, and rounding can carry into the
// next unit: 999'999 becomes 1 MB, not 1000 KB. Zero is "0 KB", not "0 bytes".
TEST(FormatBytes, DecimalUnits)
{
    useLanguage("en");
    const std::pair<qint64, const char *> cases[] = {
        {0, "0 KB"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1'500'000, "1.5 MB"},
        {2'000'000, "2 MB"},
        {999'999, "1 MB"},
        {1'234'567'890, "1.23 GB"},
        {-1'500'000, "-1.5 MB"},
        {1500, "2 KB"},
        {1'234'567, "1.2 MB"},
        {2'500, "3 KB"},
        {1'000'000'000'000, "1 TB"},
        {std::numeric_limits<qint64>::max(), "9.22 EB"},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(formatBytes(bytes), QString::fromUtf8(text)) << bytes;
    // The parts follow the same rules as the joined text, including the KB for zero.
    EXPECT_EQ(formatBytesParts(0), (std::pair<QString, QString>{"0", "KB"}));

    // Only the word for bytes is the language's; the units are the same in both.
    useLanguage("zh");
    const std::pair<qint64, const char *> chinese[] = {{1, "1 字节"}, {999, "999 字节"}, {1'500'000, "1.5 MB"}};
    for (const auto &[bytes, text] : chinese)
        EXPECT_EQ(formatBytes(bytes), QString::fromUtf8(text)) << bytes;
    EXPECT_EQ(formatBytesParts(512), (std::pair<QString, QString>{"512", QString::fromUtf8("字节")}));
    Defaults::useMemoryBackend();
}
