// Typed settings: what a reader gets for an absent key, a value of another
// type and a stored value; writes; and the change callback.
#include "foundation/Setting.h"
#include "support/Printers.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A choice type of the usual shape: raw values are the case names.
class Shade
{
public:
    enum Id { light, dark };
    // Not explicit, so a bare Shade::dark can be given where a Shade is wanted, as for the default
    // in the choice test.
    constexpr Shade(Id id = light)
        : m_id(id)
    {
    }
    // The match is exact and case-sensitive: "Light" gives nullopt, which is how unknown text is
    // told from a real choice.
    static std::optional<Shade> fromRawValue(const QString &raw)
    {
        if (raw == QLatin1String("light"))
            return Shade(light);
        if (raw == QLatin1String("dark"))
            return Shade(dark);
        return std::nullopt;
    }
    // Has to return the same texts that fromRawValue accepts, or a written choice would not read
    // back.
    QString rawValue() const { return m_id == light ? QStringLiteral("light") : QStringLiteral("dark"); }
    Id id() const { return m_id; }

private:
    Id m_id;
};

// Gives each test an empty in-memory store and leaves an empty one behind, so no key passes from
// one test to the next. The reference d is taken once and stays in use after the backend is
// switched, because the switch replaces the store behind the shared object and not the object
// itself.
class SettingTest : public ::testing::Test
{
protected:
    void SetUp() override { Defaults::useMemoryBackend(); }
    void TearDown() override { Defaults::useMemoryBackend(); }
    Defaults &d = Defaults::shared();
};

} // namespace

TEST_F(SettingTest, ReadsTheStoredValueOnlyWhenItHasTheType)
{
    // The defaults differ from the values the rows store, so the result shows whether the stored
    // value was read or the default stepped in: a count of 4 is the fallback, 6 is the stored one.
    const Setting<bool> flag("test.flag", true);
    const Setting<int> count("test.count", 4);
    const Setting<double> ratio("test.ratio", 1.0);
    const Setting<QString> name("test.name", QStringLiteral("system"));
    const Setting<QStringList> list("test.list", {QStringLiteral("a")});
    struct Row
    {
        const char *name;
        QString key;
        QVariant stored; // invalid: absent
        // A closure, because the setting has to be read after the loop has filled the store, not
        // while the table is being built.
        std::function<QVariant()> read;
        QVariant expected;
    };
    // Conversion goes one way: the integer 2 is accepted as the double 2.0, but 6.0 is not
    // accepted as an int. 1LL << 33 is 8589934592, above the int maximum of 2147483647, and yields
    // the default instead of a truncated number. One element of the wrong type rejects the whole
    // list, while an empty string or an empty list counts as a stored value.
    const Row rows[] = {
        {"bool absent", flag.key(), QVariant(), [&] { return QVariant(flag.get()); }, true},
        {"bool of a string", flag.key(), QStringLiteral("false"), [&] { return QVariant(flag.get()); }, true},
        {"bool of an integer", flag.key(), 0, [&] { return QVariant(flag.get()); }, true},
        {"bool stored", flag.key(), false, [&] { return QVariant(flag.get()); }, false},
        {"int absent", count.key(), QVariant(), [&] { return QVariant(count.get()); }, 4},
        {"int of a double", count.key(), 6.0, [&] { return QVariant(count.get()); }, 4},
        {"int of a string", count.key(), QStringLiteral("6"), [&] { return QVariant(count.get()); }, 4},
        {"int beyond an int", count.key(), QVariant::fromValue<qint64>(1LL << 33),
         [&] { return QVariant(count.get()); }, 4},
        {"int stored", count.key(), 6, [&] { return QVariant(count.get()); }, 6},
        {"double of an integer", ratio.key(), 2, [&] { return QVariant(ratio.get()); }, 2.0},
        {"double of a bool", ratio.key(), true, [&] { return QVariant(ratio.get()); }, 1.0},
        {"double stored", ratio.key(), 1.15, [&] { return QVariant(ratio.get()); }, 1.15},
        {"string absent", name.key(), QVariant(), [&] { return QVariant(name.get()); }, QStringLiteral("system")},
        {"string of a bool", name.key(), true, [&] { return QVariant(name.get()); }, QStringLiteral("system")},
        {"string stored empty", name.key(), QString(""), [&] { return QVariant(name.get()); }, QString("")},
        {"list of mixed elements", list.key(), QVariantList{QStringLiteral("x"), 3},
         [&] { return QVariant(list.get()); }, QStringList{QStringLiteral("a")}},
        {"list stored empty", list.key(), QStringList(), [&] { return QVariant(list.get()); }, QStringList()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Several rows share a key, so the store is emptied to keep an earlier row's value from
        // answering for this one.
        Defaults::useMemoryBackend();
        // An invalid variant stands for an absent key, so nothing is written for it.
        if (row.stored.isValid())
            d.setValue(row.key, row.stored);
        EXPECT_EQ(row.read(), row.expected);
    }
}

TEST_F(SettingTest, StoredTellsAbsentFromDefault)
{
    const Setting<QDateTime> when("test.when", {});
    EXPECT_FALSE(when.stored().has_value());
    // Text that looks like a date is still a string; stored() does not parse it and answers as if
    // the key were absent.
    d.setValue(when.key(), QStringLiteral("2026-01-01"));
    EXPECT_FALSE(when.stored().has_value());
    const QDateTime at(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC);
    when.set(at);
    EXPECT_EQ(when.stored(), at);
    // Resetting removes the key instead of writing the default into it.
    when.reset();
    EXPECT_FALSE(d.contains(when.key()));
}

TEST_F(SettingTest, SetStoresTheTypeAsGiven)
{
    const Setting<bool> flag("test.flag", true);
    const Setting<int> count("test.count", 4);
    const Setting<QStringList> list("test.list", {});
    flag.set(false);
    count.set(6);
    // Neither sorted nor freed of duplicates: the order /b, /a, /b has to come back as it was. The
    // checks read through Defaults, not through the settings, to show what type really reached the
    // store.
    list.set({QStringLiteral("/b"), QStringLiteral("/a"), QStringLiteral("/b")});
    EXPECT_EQ(d.boolValue(flag.key()), false);
    EXPECT_EQ(d.intValue(count.key()), 6);
    EXPECT_EQ(d.stringArray(list.key()), QStringList({"/b", "/a", "/b"}));
}

TEST_F(SettingTest, ChangeCallbackOncePerChangeOfItsOwnKey)
{
    const Setting<int> count("test.count", 4);
    const Setting<int> other("test.other", 0);
    QObject context;
    int calls = 0;
    count.onChanged(&context, [&] { ++calls; });
    // The steps build on each other, and callsAfter is the running total, so a step can't be moved
    // or removed without recounting those after it.
    struct Step
    {
        const char *name;
        std::function<void()> act;
        int callsAfter;
    } steps[] = {
        {"first value", [&] { count.set(6); }, 1},
        {"same value again", [&] { count.set(6); }, 1},
        {"another key", [&] { other.set(2); }, 1},
        {"new value", [&] { count.set(2); }, 2},
        {"written by someone else", [&] { Defaults::shared().setValue(count.key(), 4); }, 3},
        {"removed", [&] { count.reset(); }, 4},
        {"removed again", [&] { count.reset(); }, 4},
        {"store switched while set",
         [&] {
             count.set(6);
             Defaults::useMemoryBackend();
         },
         6},
    };
    for (const Step &step : steps) {
        step.act();
        EXPECT_EQ(calls, step.callsAfter) << step.name;
    }
}

TEST_F(SettingTest, ChoiceFallsBackForUnknownText)
{
    const ChoiceSetting<Shade> shade("test.shade", Shade::dark);
    struct Row
    {
        const char *name;
        QVariant stored;
        Shade::Id expected;
    } rows[] = {
        {"absent", QVariant(), Shade::dark},
        {"unknown text", QStringLiteral("Light"), Shade::dark},
        {"another type", 1, Shade::dark},
        {"a choice", QStringLiteral("light"), Shade::light},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Defaults::useMemoryBackend();
        // Unlike the typed rows above, the "absent" row does write its invalid variant, and the
        // setting must still fall back to dark.
        d.setValue(shade.key(), row.stored);
        EXPECT_EQ(shade.get().id(), row.expected);
    }
    // Relies on the last row having left "light" in the store: the refused text must not disturb
    // it.
    EXPECT_FALSE(shade.setRaw(QStringLiteral("dusk")));
    EXPECT_EQ(shade.storedRaw(), QStringLiteral("light"));
    EXPECT_TRUE(shade.setRaw(QStringLiteral("dark")));
    EXPECT_EQ(d.stringValue(shade.key()), QStringLiteral("dark"));
}
