/*
 * Checks the typed settings, first in memory and then through a JSON file. A getter answers only
 * for a value of its own type, except that an integer also reads as a double, and Setting turns an
 * empty answer into its default. The tests share one process-wide instance, so the fixture gives
 * it a fresh memory backend before and after each of them. File tests switch the backend to a path
 * and switch to it again to force a reload.
 */
#include "foundation/Defaults.h"
#include "foundation/CoreSettings.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

class DefaultsTest : public ::testing::Test
{
protected:
    void SetUp() override { Defaults::useMemoryBackend(); }
    void TearDown() override { Defaults::useMemoryBackend(); }
    // Bound once and used across backend switches, which change what the shared instance holds but
    // not the instance itself.
    Defaults &d = Defaults::shared();
};

TEST_F(DefaultsTest, AbsentIsNotAnotherType)
{
    EXPECT_FALSE(d.boolValue("flag").has_value());
    // A string under a flag's key counts as present, yet boolValue stays empty: no conversion is
    // tried.
    d.setValue("flag", QStringLiteral("yes"));
    EXPECT_FALSE(d.boolValue("flag").has_value());
    EXPECT_TRUE(d.contains("flag"));
    const Setting<bool> flag("flag", true);
    EXPECT_TRUE(flag.get()); // another type reads as the flag's default
    d.setValue("flag", false);
    EXPECT_FALSE(flag.get());
    d.setValue("count", 3);
    EXPECT_FALSE(d.doubleValue("missing").has_value());
    EXPECT_EQ(d.doubleValue("count"), 3.0); // integers are numbers too
    d.setValue("ratio", 1.5);
    // The widening goes one way: 3 reads as 3.0, but 1.5 is not cut down to 1.
    EXPECT_FALSE(d.intValue("ratio").has_value());
}

TEST_F(DefaultsTest, ChangeSignalOncePerRealChange)
{
    QSignalSpy spy(&d, &Defaults::changed);
    d.setValue("theme", QStringLiteral("dark"));
    d.setValue("theme", QStringLiteral("dark"));
    d.setValue("theme", QStringLiteral("light"));
    d.remove("theme");
    d.remove("theme");
    // Five calls, three signals: dark, light and the first remove. Setting dark again and removing
    // an absent key change nothing.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("theme"));
}

TEST_F(DefaultsTest, FileBackendKeepsTypesAcrossReload)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    Defaults::useFileBackend(path);
    const QDateTime when = QDateTime::fromString("2026-03-04T05:06:07.089Z", Qt::ISODateWithMs);
    d.setValue("b", true);
    // This is 2^53 + 1, which a double cannot hold; a trip through a JSON number read as double
    // would return 9007199254740992.
    d.setValue("i", QVariant::fromValue<qint64>(9007199254740993LL));
    // A whole number on purpose: it must come back as a double and not turn into an integer
    // because its fraction is zero.
    d.setValue("f", 2.0);
    d.setValue("s", QStringLiteral("文本"));
    d.setValue("t", when);
    // The length is given because the first byte is zero, where a C string would end.
    d.setValue("x", QByteArray("\x00\x01", 2));
    d.setValue("a", QVariantList{1, QStringLiteral("two"), false});
    d.setValue("m", QVariantMap{{"k", 1.25}});
    d.setValue("whitelist", QStringList{"/a", "/b"});

    Defaults::useFileBackend(path); // reload from disk
    EXPECT_EQ(d.boolValue("b"), true);
    EXPECT_EQ(d.intValue("i"), 9007199254740993LL);
    EXPECT_FALSE(d.intValue("f").has_value());
    EXPECT_EQ(d.doubleValue("f"), 2.0);
    EXPECT_EQ(d.stringValue("s"), QStringLiteral("文本"));
    EXPECT_EQ(d.dateValue("t"), when);
    EXPECT_EQ(d.dataValue("x"), QByteArray("\x00\x01", 2));
    ASSERT_TRUE(d.arrayValue("a").has_value());
    // A false that came back as the number 0 would still convert to false, so the type itself is
    // compared.
    EXPECT_EQ(d.arrayValue("a")->at(2).typeId(), QMetaType::Bool);
    EXPECT_EQ(d.dictionaryValue("m")->value("k").toDouble(), 1.25);
    EXPECT_EQ(CoreSettings::whitelist.get(), (QStringList{"/a", "/b"}));
}

// Whole numbers typed into the file by hand, as a JSON number or as text,
// read as themselves; a value that is no whole number leaves the setting at
// its default instead of reading as 0.
TEST_F(DefaultsTest, HandWrittenIntegersReadAsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each value sits in an object whose key names its type. The text "12" reads as 12, while 1.5,
    // "fifty" and the empty text give no integer.
    file.write(R"({"number": {"int": 50}, "text": {"int": "12"}, "negative": {"int": -3},
                   "fraction": {"int": 1.5}, "word": {"int": "fifty"}, "empty": {"int": ""}})");
    file.close();
    Defaults::useFileBackend(path);
    EXPECT_EQ(d.intValue("number"), 50);
    EXPECT_EQ(d.intValue("text"), 12);
    EXPECT_EQ(d.intValue("negative"), -3);
    for (const char *key : {"fraction", "word", "empty"}) {
        EXPECT_FALSE(d.intValue(key).has_value()) << key;
        // A default of 7 tells the fallback apart from a failed conversion that yields 0.
        EXPECT_EQ(Setting<int>(key, 7).get(), 7) << key;
    }
}

TEST_F(DefaultsTest, UnreadableFileIsKeptAside)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();
    Defaults::useFileBackend(path);
    EXPECT_TRUE(d.keys().isEmpty());
    // A change made after the failed load must not cost the old bytes, which are compared in the
    // aside file below.
    d.setValue("language", QStringLiteral("en"));
    QDir folder(dir.path());
    const QStringList aside = folder.entryList({"defaults.json.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(folder.filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("{ not json"));
}

// The shared settings give their default for a missing key and for a value
// of another type.
TEST_F(DefaultsTest, SharedSettingsAndTheirDefaults)
{
    struct Row
    {
        const char *name;
        std::function<void()> store;
        std::function<void()> expect;
    };
    const Row rows[] = {
        {"flag of a string \"false\" is true", [&] { d.setValue("networkFeatures", QStringLiteral("false")); },
         [] { EXPECT_TRUE(CoreSettings::networkFeatures.get()); }},
        {"flag of a stored false", [&] { d.setValue("networkFeatures", false); },
         [] { EXPECT_FALSE(CoreSettings::networkFeatures.get()); }},
        {"whitelist missing", [] {}, [] { EXPECT_TRUE(CoreSettings::whitelist.get().isEmpty()); }},
        {"whitelist stored as given",
         [] {
             // Order and the repeated "/b" must survive, so the list is neither sorted nor treated
             // as a set.
             CoreSettings::whitelist.set({"/b", "/a", "/b"});
         },
         [] {
             EXPECT_EQ(CoreSettings::whitelist.get(), QStringList({"/b", "/a", "/b"}));
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts empty; otherwise a value stored by an earlier row could answer for a
        // missing key.
        Defaults::useMemoryBackend();
        row.store();
        row.expect();
    }
}
