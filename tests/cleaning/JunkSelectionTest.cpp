/*
 * Drives the selection rules of junk categories through a real JunkModel and compares the outcome
 * as short strings. category() turns a pattern such as "GoX" into items, a table row adds the box
 * state expected first, the intent to call and the pattern expected afterwards, and selection()
 * reads the model back. Two signal spies tell a changed selection from a replaced list. The last
 * test needs no model and asks JunkSelection directly about suggestions.
 */
#include "cleaning/JunkSelection.h"
#include "JunkModelTestAccess.h"
#include "cleaning/JunkModel.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A category written one character per item:
// '.' plain, 'o' selected, 'g' suggested, 'G' suggested and selected,
// 'x' blocked, 'X' blocked and selected, 'h' suggested and blocked.
JunkCategory category(const QString &items, bool review = false)
{
    JunkCategory c;
    c.id = QStringLiteral("c");
    c.review = review;
    int n = 0;
    for (const QChar ch : items) {
        FileItem item;
        item.url = QStringLiteral("/x/%1").arg(n++);
        item.size = 1;
        // The three lookups are independent, so one letter can set several flags; a character
        // found in none of them gives a plain item.
        item.selected = QStringLiteral("oGX").contains(ch);
        item.suggested = QStringLiteral("gGh").contains(ch);
        if (QStringLiteral("xXh").contains(ch))
            item.blockReason = QStringLiteral("held");
        c.items << item;
    }
    return c;
}

// Which items are selected, '1' or '0' per item.
QString selection(const JunkCategory &c)
{
    QString out;
    for (const FileItem &item : c.items)
        out += item.selected ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

struct Row
{
    const char *name;
    const char *items;
    bool review;
    JunkSelection::Box box; // before the action
    std::function<void(JunkModel &)> action;
    const char *after;
};

} // namespace

// Every selection change goes through the model's intents, which keep the
// rules in one place and announce a category only when its selection changed.
TEST(JunkSelection, IntentsFollowTheRules)
{
    using Box = JunkSelection::Box;
    auto toggle = [](JunkModel &m) { m.toggleCategory(0); };
    // In "o.x" one of the two selectable items is selected, so the box is mixed and a toggle gives
    // "110", leaving the blocked one alone. In "ooX" both are selected, the box is on and the
    // toggle clears the blocked item as well.
    const Row rows[] = {
        {"toggle off box selects the selectable", "..x", false, Box::off, toggle, "110"},
        {"toggle mixed box selects the rest", "o.x", false, Box::mixed, toggle, "110"},
        {"toggle on box clears blocked too", "ooX", false, Box::on, toggle, "000"},
        {"a blocked selection alone is mixed", ".X", false, Box::mixed, toggle, "11"},
        {"nothing selectable stays as it is", "xX", false, Box::on, toggle, "01"},
        {"category on skips blocked", ".x", false, Box::off, [](JunkModel &m) { m.setCategorySelected(0, true); },
         "10"},
        {"category off clears all", "oX", false, Box::on, [](JunkModel &m) { m.setCategorySelected(0, false); }, "00"},
        {"item on", "..", false, Box::off, [](JunkModel &m) { m.setItemSelected(0, 1, true); }, "01"},
        {"item out of range", "o", false, Box::on, [](JunkModel &m) { m.setItemSelected(0, 3, false); }, "1"},
        {"suggested skips blocked", "g.h", false, Box::off, [](JunkModel &m) { m.selectSuggested(); }, "100"},
        {"suggested skips review", "g.", true, Box::off, [](JunkModel &m) { m.selectSuggested(); }, "00"},
        {"clear", "GoX", false, Box::on, [](JunkModel &m) { m.clearSelection(); }, "000"},
        {"clear of nothing", "..", false, Box::off, [](JunkModel &m) { m.clearSelection(); }, "00"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        JunkModel model;
        const JunkCategory before = category(QString::fromLatin1(row.items), row.review);
        JunkModelTestAccess::setCategories(model, {before});
        EXPECT_EQ(JunkSelection::box(JunkSelection::tally(before)), row.box);
        // The spies are attached after the categories are set, so they count just what the action
        // itself emits.
        QSignalSpy changed(&model, &JunkModel::selectionChanged);
        QSignalSpy replaced(&model, &JunkModel::categoriesChanged);
        row.action(model);
        const QString after = selection(model.categories().at(0));
        EXPECT_EQ(after, QString::fromLatin1(row.after));
        // "clear of nothing" leaves "00" as it was and expects no signal; "clear" turns "111" into
        // "000" and expects a single one for the whole category.
        EXPECT_EQ(changed.size(), after == selection(before) ? 0 : 1);
        EXPECT_EQ(replaced.size(), 0) << "a selection change keeps the category list";
    }
}

TEST(JunkSelection, UnselectedSuggestionsOutsideReviewOnly)
{
    // One unselected suggestion in an ordinary category is enough. It no longer counts when its
    // category is marked for review, or when the suggested item is blocked as in "h.".
    EXPECT_TRUE(JunkSelection::hasUnselectedSuggestions({category("G"), category("g")}));
    EXPECT_FALSE(JunkSelection::hasUnselectedSuggestions({category("G"), category("g", true)}));
    EXPECT_FALSE(JunkSelection::hasUnselectedSuggestions({category("h.")}));
}
