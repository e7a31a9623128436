// The command registry's rules: ids are unique, lookups are exact, the order
// is the order added, titles follow the language of the moment.
#include "foundation/CommandRegistry.h"
#include "foundation/Defaults.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

// Both titles are built from the id with a different word in front, so a test can tell which
// language was read. Leaving out `invoke` gives a command that does no work.
Command command(const char *id, std::optional<HotkeyAction> hotkey = std::nullopt, Command::Invoke invoke = {})
{
    return {QString::fromLatin1(id),
            QStringLiteral("中文 ") + QString::fromLatin1(id),
            QStringLiteral("English ") + QString::fromLatin1(id),
            QStringLiteral("sparkles"),
            hotkey,
            std::move(invoke)};
}

QStringList ids(const CommandRegistry &registry)
{
    QStringList out;
    for (const Command &c : registry.commands())
        out << c.id;
    return out;
}

class CommandRegistryTest : public ::testing::Test
{
protected:
    // This runs even when a test stops at a failed ASSERT, so a language set by one test does not
    // reach the next.
    void TearDown() override { Defaults::shared().remove(QStringLiteral("language")); }
};

TEST_F(CommandRegistryTest, RefusesATakenOrEmptyIdAndKeepsTheFirst)
{
    CommandRegistry registry;
    // Each callback notes its own word, which shows whose work was kept when two commands claim
    // the same id.
    QStringList ran;
    EXPECT_TRUE(registry.add(command("a.clean", std::nullopt, [&](const QVariant &) { ran << "first"; })));
    EXPECT_TRUE(registry.add(command("b.other")));
    EXPECT_FALSE(registry.add(command("a.clean", std::nullopt, [&](const QVariant &) { ran << "second"; })));
    EXPECT_FALSE(registry.add(command("")));
    EXPECT_EQ(ids(registry), QStringList({"a.clean", "b.other"}));
    // Refused ids are kept in the order they were tried, and the empty one is listed like any
    // other.
    EXPECT_EQ(registry.refused(), QStringList({"a.clean", ""}));
    EXPECT_TRUE(registry.run(QStringLiteral("a.clean")));
    EXPECT_EQ(ran, QStringList{"first"});
}

TEST_F(CommandRegistryTest, FindsByExactIdAndKeepsTheOrderAdded)
{
    CommandRegistry registry;
    // The ids are neither in alphabetical order nor grouped by prefix, so a registry that sorted
    // them would fail here.
    for (const char *id : {"p.junk", "a.capture", "t.darkMode", "a.clean"})
        ASSERT_TRUE(registry.add(command(id)));
    EXPECT_EQ(ids(registry), QStringList({"p.junk", "a.capture", "t.darkMode", "a.clean"}));
    struct Row
    {
        const char *id;
        bool found;
    };
    // The near misses differ in case, by a missing last letter and by a trailing space. None may
    // match, since lookups neither fold case, complete nor trim.
    const Row rows[] = {
        {"a.capture", true}, {"A.capture", false}, {"a.captur", false}, {"a.capture ", false}, {"", false}};
    for (const Row &row : rows) {
        const Command *found = registry.find(QString::fromLatin1(row.id));
        EXPECT_EQ(found != nullptr, row.found) << row.id;
        if (found) {
            EXPECT_EQ(found->id, QString::fromLatin1(row.id));
        }
        // An unknown id runs nothing and says so.
        EXPECT_EQ(registry.run(QString::fromLatin1(row.id)), row.found) << row.id;
    }
}

TEST_F(CommandRegistryTest, ArgumentReachesTheCommandAndACommandWithoutWorkDoesNothing)
{
    CommandRegistry registry;
    QVariant received;
    ASSERT_TRUE(registry.add(command("storage.openMap", std::nullopt, [&](const QVariant &a) { received = a; })));
    ASSERT_TRUE(registry.add(command("t.lockScreen")));
    // The second argument of run is handed to the callback as a QVariant, and a string comes out
    // unchanged.
    EXPECT_TRUE(registry.run(QStringLiteral("storage.openMap"), QStringLiteral("/Users/me/Downloads")));
    EXPECT_EQ(received.toString(), QStringLiteral("/Users/me/Downloads"));
    // True means that the command was found, not that it did something. A command without work
    // therefore still answers true, while an unknown id answers false.
    EXPECT_TRUE(registry.run(QStringLiteral("t.lockScreen")));
}

TEST_F(CommandRegistryTest, TitlesFollowTheLanguageWhenRead)
{
    CommandRegistry registry;
    ASSERT_TRUE(registry.add(command("a.clean")));
    // The pointer is fetched before a language is set and used for both checks. The title must
    // therefore be chosen at each call to title(), not when the command is added or looked up.
    const Command *clean = registry.find(QStringLiteral("a.clean"));
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    EXPECT_EQ(clean->title(), QStringLiteral("English a.clean"));
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    EXPECT_EQ(clean->title(), QStringLiteral("中文 a.clean"));
}

TEST_F(CommandRegistryTest, HotkeyActionsFindTheirCommandAndDefaultShortcut)
{
    CommandRegistry registry;
    ASSERT_TRUE(registry.add(command("a.open", HotkeyAction::openVesk)));
    ASSERT_TRUE(registry.add(command("a.clean", HotkeyAction::quickClean)));
    // This command has no hotkey action, so no action may lead to it.
    ASSERT_TRUE(registry.add(command("p.junk")));
    struct Row
    {
        HotkeyAction action;
        const char *command;  // empty: none bound
        const char *shortcut; // empty: none by default
    };
    // The rows cover three situations: a bound action with a default shortcut, a bound action
    // without one, and an action that no command uses.
    const Row rows[] = {
        {HotkeyAction::openVesk, "a.open", "⌥⌘T"},
        {HotkeyAction::quickClean, "a.clean", ""},
        {HotkeyAction::palette, "", ""},
    };
    for (const Row &row : rows) {
        const Command *found = registry.forHotkey(row.action);
        // A null QString equals an empty one, so "" in the table can stand for no command here and
        // for no shortcut below.
        EXPECT_EQ(found ? found->id : QString(), QString::fromLatin1(row.command))
            << row.action.rawValue().toStdString();
        // Without a command there is nothing to ask for a shortcut, and the check above has
        // already settled that this was expected.
        if (!found)
            continue;
        // The command itself was given no shortcut, only an action, so the default must come from
        // that action. It can be missing even when an action is bound, as for quickClean.
        const std::optional<KeyCombo> combo = found->defaultShortcut();
        EXPECT_EQ(combo ? combo->display : QString(), QString::fromUtf8(row.shortcut)) << row.command;
    }
    // A command without an action has no default shortcut either; asking gives an empty optional.
    EXPECT_FALSE(registry.find(QStringLiteral("p.junk"))->defaultShortcut().has_value());
}

} // namespace
