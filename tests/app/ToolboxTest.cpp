/*
 * Checks how a set of cards is split into rows, how a search narrows the toolbox and names the
 * term that matched, and how the finished page reads in the real window. The row checks are plain
 * arithmetic on card counts and widths. The search checks drive a ToolboxModel and flatten its
 * nested lists with shown() and matched() so that whole results can be compared. Language and the
 * open or closed group live in the shared Defaults, so tests that change them also have to put
 * them back.
 */
#include "app/Toolbox.h"
#include "app/BalancedGridRows.h"
#include "app/Navigation.h"
#include "app/ToolboxModel.h"
#include "foundation/Defaults.h"
#include "support/FakeSystemStatus.h"
#include "support/OpenMainWindow.h"
#include "support/Printers.h"
#include "support/QmlWarnings.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

namespace {

// The ids of the tools of each shown section, then of the "more tools" group.
QList<QStringList> shown(const ToolboxModel &model)
{
    QList<QStringList> out;
    const auto ids = [](const QVariantList &tools) {
        QStringList list;
        for (const QVariant &tool : tools)
            list << tool.toMap().value(QStringLiteral("id")).toString();
        return list;
    };
    for (const QVariant &section : model.sections())
        out << ids(section.toMap().value(QStringLiteral("tools")).toList());
    // The group is added even when it is empty, so the last list is the group's in each result,
    // while a section without a match is absent. "gatekeeper" thus gives one section and then an
    // empty list.
    out << ids(model.moreTools());
    return out;
}

// Gives the matched term of the tool `id`, looking through the sections first and then the group.
// A tool that is listed without a term gives an empty string, so absence needs the separate "<not
// shown>" marker.
QString matched(const ToolboxModel &model, const QString &id)
{
    const auto find = [&](const QVariantList &tools) -> QString {
        for (const QVariant &tool : tools) {
            const QVariantMap map = tool.toMap();
            if (map.value(QStringLiteral("id")) == id)
                return map.value(QStringLiteral("matched")).toString();
        }
        return QStringLiteral("<not shown>");
    };
    for (const QVariant &section : model.sections()) {
        const QString term = find(section.toMap().value(QStringLiteral("tools")).toList());
        if (term != QLatin1String("<not shown>"))
            return term;
    }
    return find(model.moreTools());
}

// The search test flips the stored group setting and the Chinese test replaces the language;
// TearDown removes both keys so that neither reaches the next test.
class ToolboxTest : public ::testing::Test
{
protected:
    void SetUp() override { Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en")); }
    void TearDown() override
    {
        Defaults::shared().remove(QStringLiteral("language"));
        Defaults::shared().remove(QStringLiteral("toolboxMoreExpanded"));
    }
};

} // namespace

TEST(BalancedGridTest, RowsAreBalancedWithTheLongerRowsFirst)
{
    struct Row
    {
        int cards;
        std::optional<double> width;
        QList<int> rows;
    };
    // With cards at least 200 wide and gaps of 12, n columns need 200n + 12(n - 1): 624 for three,
    // 836 for four, 1048 for five. Six cards at 1048 still make two rows, and balancing gives 3
    // and 3 instead of 5 and 1.
    const Row rows[] = {
        {6, 836, {3, 3}},                                                     // 4 columns
        {6, 1047, {3, 3}},                                                    // still 4
        {6, 1048, {3, 3}},                                                    // 5 columns
        {4, 624, {2, 2}},                                                     // 3 columns
        {8, 624, {3, 3, 2}}, {8, 835, {3, 3, 2}},       {10, 836, {4, 3, 3}}, // not 4, 4, 2
        {3, 150, {1, 1, 1}},                                                  // narrower than a column: one column
        {0, 836, {}},        {8, std::nullopt, {4, 4}},                       // no width offered: four columns
    };
    for (const Row &row : rows)
        EXPECT_EQ(BalancedGridRows::rows(row.cards, row.width, 200, 12), row.rows)
            << row.cards << " cards at " << row.width.value_or(-1);

    // Widths on both sides of each step: 835 is one short of four columns and gives 3. Even a
    // width of 0 gives one column.
    const struct
    {
        double width;
        int columns;
    } columns[] = {{835, 3}, {836, 4}, {1047, 4}, {1048, 5}, {624, 3}, {623, 2}, {199, 1}, {0, 1}};
    for (const auto &c : columns)
        EXPECT_EQ(BalancedGridRows::columns(c.width, 200, 12), c.columns) << c.width;

    // With no width offered, the result is exactly four columns: 4 * 200 + 3 * 12 = 836.
    EXPECT_EQ(BalancedGridRows::width(std::nullopt, 200, 12), 836);
    EXPECT_EQ(BalancedGridRows::width(500.0, 200, 12), 500);
    // Three cards have two gaps between them, so 24 comes off before dividing. A single card has
    // no gap and takes the full 150, though that is under the minimum of 200.
    EXPECT_DOUBLE_EQ(BalancedGridRows::cardWidth(836, 3, 12), (836 - 24) / 3.0);
    EXPECT_DOUBLE_EQ(BalancedGridRows::cardWidth(150, 1, 12), 150);
}

TEST_F(ToolboxTest, SearchKeepsMatchingToolsAndNamesTheMatchedTerm)
{
    ToolboxModel model;
    const QList<QStringList> everything = shown(model);
    ASSERT_EQ(everything.size(), 3);
    EXPECT_EQ(everything[0],
              QStringList({"diagnose", "openFixer", "monitor", "diskHealth", "security", "maintenance"}));
    EXPECT_EQ(everything[1], QStringList({"batteryCare", "desktopVesk", "photoPrivacy", "weeklyReport"}));
    EXPECT_EQ(everything[2].size(), 8);

    // `shown` ends with the group's list, as shown() builds it. A null `tool` marks a search that
    // must match nothing.
    struct Row
    {
        const char *search;
        QList<QStringList> shown;
        const char *tool;
        const char *matched;
    };
    const Row rows[] = {
        // Through their keywords; the group has no match and goes.
        {"battery", {{"diagnose", "monitor"}, {"batteryCare"}, {}}, "diagnose", "battery"},
        {"gatekeeper", {{"openFixer"}, {}}, "openFixer", "gatekeeper"},
        // The subtitle comes before the keywords.
        {"PDF", {{"workbench"}}, "workbench", "Process images, PDFs and files"},
        {"  Clipboard\n", {{"clipboard"}}, "clipboard", "Clipboard"},
        {"zzzz", {{}}, nullptr, nullptr},
    };
    for (const Row &row : rows) {
        model.setSearch(QString::fromLatin1(row.search));
        EXPECT_TRUE(model.searching());
        EXPECT_EQ(shown(model), row.shown) << row.search;
        EXPECT_EQ(model.noMatch(), row.tool == nullptr) << row.search;
        // While searching the group is shown open, whatever the setting.
        EXPECT_TRUE(model.moreShownExpanded());
        if (row.tool) {
            EXPECT_EQ(matched(model, QString::fromLatin1(row.tool)), QString::fromUtf8(row.matched)) << row.search;
        }
    }

    // Only blanks is no search: every tool, no matched terms, the group as set.
    model.setSearch(QStringLiteral("   "));
    EXPECT_FALSE(model.searching());
    EXPECT_FALSE(model.noMatch());
    EXPECT_EQ(shown(model), everything);
    EXPECT_EQ(matched(model, QStringLiteral("diagnose")), QString());
    // The searches above showed the group open without storing that, so it is closed again here.
    EXPECT_FALSE(model.moreShownExpanded());
    model.toggleMore();
    EXPECT_TRUE(model.moreShownExpanded());
    EXPECT_TRUE(Defaults::shared().boolOr(QStringLiteral("toolboxMoreExpanded"), false));
}

TEST_F(ToolboxTest, ChineseSearchMatchesChineseTitlesAndWords)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    EXPECT_EQ(Toolbox::matchedTerm(Page::diagnose, QStringLiteral("风扇")), QStringLiteral("风扇"));
    // A match on part of a term gives back the whole term, and the next line shows that letter
    // case does not matter.
    EXPECT_EQ(Toolbox::matchedTerm(Page::batteryCare, QStringLiteral("养护")), QStringLiteral("充电养护"));
    EXPECT_EQ(Toolbox::matchedTerm(Page::workbench, QStringLiteral("pdf")), QStringLiteral("处理图片、PDF 和文件"));
    EXPECT_TRUE(Toolbox::subtitle(Page::junk).isEmpty());
}

// In the window, every card's subtitle reads whole in both languages, at
// every text size, in the narrowest window and the default one.
TEST(ToolboxViewTest, EveryCardReadsWholeAtEveryTextSize)
{
    TempHome home;
    FakeVolumes volumes;
    FakeMemoryStats memory;
    Defaults::useMemoryBackend();
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("permissionsOnboarded"), true);
    defaults.setValue(QStringLiteral("reducedEffects"), true);
    // The group's cards are counted below too, so it has to be open.
    defaults.setValue(QStringLiteral("toolboxMoreExpanded"), true);

    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    QQuickWindow *window = openMainWindow(engine);
    ASSERT_NE(window, nullptr);
    Navigation::shared().navigate(QStringLiteral("system"));
    for (const QSize size : {QSize(940, 600), QSize(1160, 760)}) {
        window->resize(size);
        for (const char *lang : {"en", "zh"}) {
            for (const double scale : {1.0, 1.15, 1.3}) {
                SCOPED_TRACE(QStringLiteral("%1 x%2 %3 wide")
                                 .arg(QLatin1String(lang))
                                 .arg(scale)
                                 .arg(size.width())
                                 .toStdString());
                defaults.setValue(QStringLiteral("language"), QString::fromLatin1(lang));
                defaults.setValue(QStringLiteral("textScale"), scale);
                SceneItems::settle();
                // The picture is dropped; grabbing renders a frame, so the layout read next
                // belongs to the new size, language and scale.
                window->grabWindow();
                int cards = 0;
                // The callback returns false for each item, which turns the search into a walk
                // over the whole tree.
                SceneItems::find(window->contentItem(), [&cards](const QQuickItem &item) {
                    if (item.objectName() == QLatin1String("toolSubtitle") && item.isVisible()) {
                        ++cards;
                        EXPECT_FALSE(item.property("truncated").toBool())
                            << item.property("text").toString().toStdString();
                    }
                    return false;
                });
                // 6 and 4 cards in the two sections and 8 in the group. Without this count, a page
                // showing no cards would pass.
                EXPECT_EQ(cards, 18);
            }
        }
    }
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();

    Navigation::shared().navigate(QStringLiteral("dashboard"));
    SceneItems::settle();
    Defaults::useMemoryBackend();
}
