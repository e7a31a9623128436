/*
 * Checks the command palette from the search text of one entry up to running the selected one. The
 * built-in list from CommandPalette::items() depends on the "language" setting, so the tests that
 * read it set a language first. The filter and selection tests use small hand-made lists instead,
 * so their expected rows do not change with the built-in entries. Setting and language override
 * are shared by the whole process, and TearDown removes both so that no test sees what another
 * left.
 */
#include "app/CommandPalette.h"
#include "app/WindowState.h"
#include "foundation/Defaults.h"
#include "platform/system/SystemLocale.h"
#include "support/Printers.h"

#include <QAbstractItemModelTester>
#include <QSet>
#include <gtest/gtest.h>

namespace {

class CommandPaletteTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Defaults::shared().remove(QStringLiteral("language"));
        platform::clearPreferredLanguagesOverride();
    }
    static void setLanguage(const char *value)
    {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(value));
    }
};

// The pointer leads into the given list and is good only while that list lives unchanged. An id
// that is not there gives null, so a test may dereference the result only for an id known to be
// present.
const PaletteItem *find(const QList<PaletteItem> &items, const QString &id)
{
    for (const PaletteItem &item : items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

QStringList ids(const QList<PaletteItem> &items)
{
    QStringList out;
    for (const PaletteItem &item : items)
        out << item.id;
    return out;
}

// Apart from id, title and callback, all entries made here are alike, and no query below occurs in
// "Action" or "sparkles", so matches come from the titles alone. Without run the entry holds an
// empty function, which is enough where entries are only filtered.
PaletteItem item(const char *id, const char *title, std::function<void()> run = {})
{
    return PaletteItem(QString::fromLatin1(id), QString::fromUtf8(title), QStringLiteral("Action"),
                       QStringLiteral("sparkles"), QString(), std::move(run));
}

} // namespace

TEST_F(CommandPaletteTest, SearchTextHoldsTitleSubtitlePinyinAndInitials)
{
    // All parts are lowercased and joined by blanks: title, subtitle, the title without its blanks
    // (quickclean), its initials (qc) and last the extra words (clean).
    EXPECT_EQ(PaletteItem::searchText(QStringLiteral("Quick Clean"), QStringLiteral("Move to Trash, undoable"),
                                      QStringLiteral("clean")),
              QStringLiteral("quick clean move to trash, undoable quickclean qc clean"));

    // A Latin word counts as one syllable for the initials: "检测 AI 服务连通" reads jian ce ai fu wu
    // lian tong and gives jcafwlt, with a single a for AI.
    struct Row
    {
        const char *title;
        const char *compact;
        const char *initials;
    };
    // One initial per syllable, also where the transform joins syllables into one word.
    const Row rows[] = {
        {"一键清理缓存", "yijianqinglihuancun", "yjqlhc"},
        {"截取区域", "jieququyu", "jqqy"},
        {"刘海文件架", "liuhaiwenjianjia", "lhwjj"},
        {"问Pemmo", "wenpemmo", "wp"},
        {"检测 AI 服务连通", "jianceaifuwuliantong", "jcafwlt"},
    };
    for (const Row &row : rows) {
        const QString text = PaletteItem::searchText(QString::fromUtf8(row.title), QString(), QString());
        // Splitting at blanks makes sure that each form stands as a word of its own and is not
        // just found inside a longer one.
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        EXPECT_TRUE(words.contains(QLatin1String(row.compact))) << row.title << " -> " << text.toStdString();
        EXPECT_TRUE(words.contains(QLatin1String(row.initials))) << row.title << " -> " << text.toStdString();
    }
}

TEST_F(CommandPaletteTest, ListHoldsActionsPagesAndToolsWithLowercaseSearchText)
{
    for (const char *lang : {"en", "zh"}) {
        setLanguage(lang);
        const QList<PaletteItem> &items = CommandPalette::items();
        // 64 is the sum of the 8 actions, 40 pages and 16 tools checked below, so an entry added
        // to the list changes this number and one of the others.
        ASSERT_EQ(items.size(), 64);
        EXPECT_EQ(ids(items.mid(0, 8)), QStringList({"a.capture", "a.clean", "a.scan", "a.notch", "a.shelf",
                                                     "a.release", "a.aireach", "a.perm"}));
        int pages = 0, tools = 0;
        QSet<QString> seen;
        for (const PaletteItem &entry : items) {
            pages += entry.id.startsWith(QLatin1String("p."));
            tools += entry.id.startsWith(QLatin1String("t."));
            // Ids must be unique, because find() stops at the first match and would hide a second
            // entry with the same id.
            EXPECT_FALSE(seen.contains(entry.id)) << entry.id.toStdString();
            seen.insert(entry.id);
            EXPECT_EQ(entry.keywords, entry.keywords.toLower()) << entry.id.toStdString();
            EXPECT_TRUE(entry.keywords.contains(entry.title.toLower())) << entry.id.toStdString();
            EXPECT_TRUE(entry.keywords.contains(entry.subtitle.toLower())) << entry.id.toStdString();
            EXPECT_TRUE(entry.run) << entry.id.toStdString();
        }
        EXPECT_EQ(pages, 40);
        EXPECT_EQ(tools, 16);
        for (const char *section : {"p.clean", "p.apps", "p.space", "p.system"})
            EXPECT_EQ(find(items, QString::fromLatin1(section)), nullptr) << section;
        for (const char *present :
             {"p.settings", "p.junk", "p.diskMap", "p.finderMenu", "t.cleanKeyboard", "t.fileExtensions"})
            EXPECT_NE(find(items, QString::fromLatin1(present)), nullptr) << present;
    }
    // The loop ends in Chinese, so English has to be set again before the subtitles are compared.
    setLanguage("en");
    const QList<PaletteItem> &items = CommandPalette::items();
    EXPECT_EQ(find(items, QStringLiteral("p.diskMap"))->subtitle, QStringLiteral("Storage › Page"));
    EXPECT_EQ(find(items, QStringLiteral("p.settings"))->subtitle, QStringLiteral("Page"));
    EXPECT_EQ(find(items, QStringLiteral("t.darkMode"))->subtitle, QStringLiteral("Quick Tool"));
    // The last word comes from the extra words: here the id without "t.", in lowercase.
    EXPECT_TRUE(find(items, QStringLiteral("t.darkMode"))->keywords.endsWith(QLatin1String(" darkmode")));
}

TEST_F(CommandPaletteTest, ListIsRebuiltOnlyWhenTheLanguageSettingChanges)
{
    setLanguage("en");
    const QList<PaletteItem> &first = CommandPalette::items();
    EXPECT_EQ(first.at(1).title, QStringLiteral("Quick Clean"));
    // The address of the first entry stands for the whole list: if a later call gives the same
    // address, the cached list was served and not a new one.
    const PaletteItem *cached = CommandPalette::items().constData();
    EXPECT_EQ(CommandPalette::items().constData(), cached);

    setLanguage("zh");
    EXPECT_EQ(CommandPalette::items().at(1).title, QStringLiteral("一键清理缓存"));
    EXPECT_EQ(find(CommandPalette::items(), QStringLiteral("p.diskMap"))->subtitle, QStringLiteral("储存空间 › 页面"));

    // Under "system", a change of the system's language keeps the list.
    platform::setPreferredLanguagesOverride({QStringLiteral("en-US")});
    // The override has to be in place before the next items() call, because that call builds the
    // list and fixes its language.
    setLanguage("system");
    EXPECT_EQ(CommandPalette::items().at(1).title, QStringLiteral("Quick Clean"));
    const PaletteItem *underSystem = CommandPalette::items().constData();
    platform::setPreferredLanguagesOverride({QStringLiteral("zh-Hans-CN")});
    EXPECT_EQ(CommandPalette::items().constData(), underSystem);
    EXPECT_EQ(CommandPalette::items().at(1).title, QStringLiteral("Quick Clean"));
}

TEST_F(CommandPaletteTest, FilterKeepsEntriesHoldingEveryWordTitleMatchesFirst)
{
    // Ten entries, two more than a blank query returns, so i and j show the limit of eight.
    const QList<PaletteItem> all = {
        item("a", "Open Settings"),
        item("b", "Clean Junk Files"),
        item("c", "Junk Review"),
        item("d", "Clean Mail"),
        item("e", "Junk Clean"),
        item("f", "Photos"),
        item("g", "Clean junk later"),
        item("h", "Lock"),
        item("i", "Ninth"),
        item("j", "Tenth"),
    };
    struct Row
    {
        const char *query;
        QStringList expected;
    };
    // For "clean junk", b and g start with the query, and e follows because it holds both words in
    // the other order. With three inner blanks no title starts with the query, so b, e and g stay
    // in list order. For "junk", c and e start with it and come before b and g.
    const Row rows[] = {
        {"", {"a", "b", "c", "d", "e", "f", "g", "h"}},
        {"   ", {"a", "b", "c", "d", "e", "f", "g", "h"}},
        {"\t", {"a", "b", "c", "d", "e", "f", "g", "h"}},
        // Both words somewhere; titles starting with the whole query first, each group in list order.
        {"clean junk", {"b", "g", "e"}},
        // The title test takes the whole trimmed query, inner blanks included.
        {"  CLEAN   junk ", {"b", "e", "g"}},
        {"junk", {"c", "e", "b", "g"}},
        {"zzz", {}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ids(CommandPalette::filter(all, QString::fromLatin1(row.query))), row.expected) << row.query;
}

TEST_F(CommandPaletteTest, SelectionWrapsResetsOnTypingAndRunClosesFirst)
{
    WindowState window;
    // Starts as true, so the false expected at the end can only come from a callback that ran
    // after the palette was closed.
    bool openWhenRun = true;
    QString ran;
    const QList<PaletteItem> all = {
        item("one", "Clean One",
             [&] {
                 ran = QStringLiteral("one");
                 openWhenRun = window.paletteOpen();
             }),
        item("two", "Clean Two", [&] { ran = QStringLiteral("two"); }),
        item("three", "Clean Three", [&] { ran = QStringLiteral("three"); }),
        item("other", "Other", [&] { ran = QStringLiteral("other"); }),
    };
    CommandPalette palette(all, window);
    // Checks the model's signals and row counts at every change while it lives; in Fatal mode a
    // breach aborts the test run at once.
    QAbstractItemModelTester tester(&palette, QAbstractItemModelTester::FailureReportingMode::Fatal);
    window.setPaletteOpen(true);

    palette.setQuery(QStringLiteral("clean"));
    ASSERT_EQ(palette.count(), 3);
    // With three rows the index goes 0, 1, 2, then wraps to 0, and one step back from there wraps
    // to 2.
    palette.move(1);
    palette.move(1);
    EXPECT_EQ(palette.index(), 2);
    palette.move(1);
    EXPECT_EQ(palette.index(), 0);
    palette.move(-1);
    EXPECT_EQ(palette.index(), 2);

    // Typing puts the selection back on the first row.
    palette.setQuery(QStringLiteral("clean "));
    // "clean " finds the same three rows as "clean", so the index falls from 2 to 0 because of the
    // edit, not because the rows changed.
    EXPECT_EQ(palette.index(), 0);

    // No match: the arrows and Return do nothing.
    palette.setQuery(QStringLiteral("nothing here"));
    EXPECT_EQ(palette.count(), 0);
    palette.move(1);
    palette.move(-1);
    // An empty result also has index 0, so the index alone does not prove that a row is there;
    // count() does.
    EXPECT_EQ(palette.index(), 0);
    palette.runSelected();
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_TRUE(window.paletteOpen());

    palette.setQuery(QStringLiteral("clean"));
    // Row 7 lies outside the three rows and is ignored: no callback runs.
    palette.run(7);
    EXPECT_TRUE(ran.isEmpty());
    palette.runSelected();
    EXPECT_EQ(ran, QStringLiteral("one"));
    EXPECT_FALSE(openWhenRun);
    EXPECT_FALSE(window.paletteOpen());
}
