/*
 * Checks a sidebar list model through its public surface: setters go in, and rows, roles and
 * signals come out. The first test compares the rows with what the layout function returns for the
 * same inputs, while the others compare against fixed values. Settings and change alerts live in
 * shared objects that outlive a single test, so the fixture selects the in-memory settings before
 * each body runs, and the alert test also reloads the guard before building its model. Several
 * tests attach a model tester, so a row change announced wrongly fails even where no expectation
 * looks at it.
 */
#include "app/SidebarModel.h"
#include "app/Page.h"
#include "foundation/Defaults.h"
#include "security/ChangeGuard.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class SidebarModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::useMemoryBackend();
        // Written after the backend is chosen, so the value lands in the memory store. The titles
        // compared below are English, and setting the language for every test keeps the switch to
        // "zh" in one of them from reaching the next.
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    }
    void TearDown() override { Defaults::useMemoryBackend(); }

    // The model's rows as "kind:page" (kind as the Kind value), to compare with tables.
    static QStringList rows(const SidebarModel &model)
    {
        QStringList list;
        for (int i = 0; i < model.rowCount(); ++i) {
            const QModelIndex index = model.index(i);
            list << QString::number(index.data(SidebarModel::KindRole).toInt()) + u':'
                        + index.data(SidebarModel::PageIDRole).toString();
        }
        return list;
    }

    // Builds the same strings straight from the layout, so a match shows that the model follows
    // the layout, not that the layout itself is right. Kinds are compared as numbers, so both
    // enums must agree in value. Entries other than rows end in a bare colon, which means the
    // model has to give an empty page id for them.
    static QStringList expected(bool simpleMode, bool compact, bool showMore, Page selected)
    {
        QStringList list;
        for (const SidebarLayout::Entry &entry : SidebarLayout::entries(simpleMode, compact, showMore, selected))
            list << QString::number(entry.kind) + u':'
                        + (entry.kind == SidebarLayout::Entry::Row ? entry.page.rawValue() : QString());
        return list;
    }
};

} // namespace

TEST_F(SidebarModelTest, RowsFollowTheSwitchesWithRowSignals)
{
    SidebarModel model;
    // The tester rechecks the model on its signals, and in Fatal mode the first inconsistency
    // aborts the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    struct Case
    {
        bool simpleMode;
        bool compact;
        bool showMore;
        Page selected;
    };
    // Walked in order: each step changes one input of the previous one.
    const Case steps[] = {
        {false, false, false, Page::clean},
        {false, true, false, Page::clean},
        {true, true, false, Page::clean},
        {true, true, false, Page::journal},  // the folded group's selected page shows below the menu
        {true, false, false, Page::journal}, // and opens the group in the wide form
        {true, false, false, Page::dashboard},
        {true, false, true, Page::dashboard},
        {false, false, true, Page::dashboard},
    };
    for (const Case &c : steps) {
        SCOPED_TRACE(c.selected.rawValue().toStdString());
        // The setters run one by one, but from the second step on only one of them brings a new
        // value, so each comparison covers a single transition, such as compact going from false
        // to true in step two.
        model.setSimpleMode(c.simpleMode);
        model.setCompact(c.compact);
        model.setShowMore(c.showMore);
        model.setSelected(c.selected.rawValue());
        EXPECT_EQ(rows(model), expected(c.simpleMode, c.compact, c.showMore, c.selected));
    }
    // Rows have to come and go through insert, remove or move signals. A reset would make an
    // attached view drop its current item and its delegates.
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(SidebarModelTest, OpeningTheMoreGroupInsertsOnlyItsRows)
{
    SidebarModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSimpleMode(true);
    model.setSelected(QStringLiteral("dashboard"));
    ASSERT_EQ(model.rowCount(), 5); // four pages and the More button

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.setShowMore(true);
    // An assertion rather than an expectation, because the next lines index the first recorded
    // signal.
    ASSERT_EQ(inserted.count(), 1);
    // The signal's arguments are parent, first and last. Five rows fill 0 to 4, so the three new
    // ones take 5 to 7, behind everything already there.
    EXPECT_EQ(inserted[0][1].toInt(), 5);
    EXPECT_EQ(inserted[0][2].toInt(), 7);
    EXPECT_EQ(removed.count(), 0);

    model.setShowMore(false);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 5);
    EXPECT_EQ(removed[0][2].toInt(), 7);
}

TEST_F(SidebarModelTest, RolesCarryWhatARowShows)
{
    SidebarModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSelected(QStringLiteral("journal"));

    // Plain indexes stay usable only while no rows are added or removed. This test changes just
    // the selection and the language, so they can be read again after each change.
    const QModelIndex header = model.index(0);
    EXPECT_EQ(header.data(SidebarModel::KindRole).toInt(), SidebarModel::Header);
    EXPECT_EQ(header.data(SidebarModel::TitleRole).toString(), QStringLiteral("With Pemmo"));
    EXPECT_FALSE(header.data(SidebarModel::SelectedRole).toBool());

    const QModelIndex home = model.index(1);
    EXPECT_EQ(home.data(SidebarModel::PageIDRole).toString(), QStringLiteral("dashboard"));
    EXPECT_EQ(home.data(SidebarModel::TitleRole).toString(), QStringLiteral("Home"));
    EXPECT_EQ(home.data(SidebarModel::SymbolRole).toString(), QStringLiteral("house"));
    EXPECT_EQ(home.data(SidebarModel::TintRole).toString(), QStringLiteral("accent"));
    EXPECT_EQ(home.data(SidebarModel::RevealIndexRole).toInt(), 1);
    EXPECT_FALSE(home.data(SidebarModel::SelectedRole).toBool());
    EXPECT_EQ(home.data(SidebarModel::BadgeRole).toString(), QString());

    const QModelIndex journal = model.index(3);
    EXPECT_EQ(journal.data(SidebarModel::PageIDRole).toString(), QStringLiteral("journal"));
    EXPECT_EQ(journal.data(SidebarModel::TintRole).toString(), QStringLiteral("soft"));
    EXPECT_TRUE(journal.data(SidebarModel::SelectedRole).toBool());

    // Moving the selection announces the rows' new values instead of rebuilding the list.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setSelected(QStringLiteral("dashboard"));
    // A lower bound, since the model may announce the old and the new row separately or as one
    // range.
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(home.data(SidebarModel::SelectedRole).toBool());
    EXPECT_FALSE(journal.data(SidebarModel::SelectedRole).toBool());

    changed.clear();
    // No model setter is called here: the model has to notice the changed setting by itself and
    // announce the new titles.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(home.data(SidebarModel::TitleRole).toString(), QStringLiteral("首页"));
    EXPECT_EQ(header.data(SidebarModel::TitleRole).toString(), QStringLiteral("Pemmo陪你"));
}

TEST_F(SidebarModelTest, ArrowKeysMoveFromTheSelection)
{
    SidebarModel model;
    const struct
    {
        const char *selected;
        bool up;
        const char *next;
    } cases[] = {
        {"dashboard", false, "assistant"}, {"dashboard", true, "dashboard"},
        {"system", false, "system"},       {"settings", true, "system"}, // outside the keyboard order
        {"nope", false, "dashboard"},
    };
    for (const auto &c : cases) {
        model.setSelected(QString::fromLatin1(c.selected));
        // Movement stops at the ends instead of wrapping: up from "dashboard" stays there, and so
        // does down from "system". An unknown id leads to "dashboard".
        EXPECT_EQ(model.pageForArrow(c.up), QString::fromLatin1(c.next)) << c.selected;
    }
    EXPECT_EQ(model.moreMenuPages(), QStringList({"space", "system", "journal"}));
}

TEST_F(SidebarModelTest, TheCompanionShowsBesideOtherPagesInTheFullLayout)
{
    // Shown only when the companion is on, both simple and compact are off, and the selection is a
    // known page other than "dashboard" or "assistant".
    const struct
    {
        bool companion, simpleMode, compact;
        const char *selected;
        bool shown;
    } cases[] = {
        {true, false, false, "junk", true},       {true, false, false, "settings", true},
        {true, false, false, "journal", true},    {true, false, false, "dashboard", false},
        {true, false, false, "assistant", false}, {false, false, false, "junk", false},
        {true, true, false, "junk", false},       {true, false, true, "junk", false},
        {true, false, false, "nope", false},
    };
    for (const auto &c : cases) {
        // A new model for each case, with the spy attached after the switches, so only the
        // selection's effect is counted. The count of 1 relies on the companion being hidden
        // before a page is selected.
        SidebarModel model;
        model.setCompanion(c.companion);
        model.setSimpleMode(c.simpleMode);
        model.setCompact(c.compact);
        QSignalSpy changed(&model, &SidebarModel::companionVisibleChanged);
        model.setSelected(QString::fromLatin1(c.selected));
        EXPECT_EQ(model.companionVisible(), c.shown) << c.selected;
        // One announcement per change of the answer, none otherwise.
        model.setSelected(QString::fromLatin1(c.selected));
        EXPECT_EQ(changed.count(), c.shown ? 1 : 0) << c.selected;
    }
}

// Alerts the user has not reviewed are the security page's count, summed by
// the system section, and its sidebar row shows them as they come and go.
TEST_F(SidebarModelTest, UnreviewedChangeAlertsBadgeTheSecurityPageAndItsSection)
{
    ChangeGuard &guard = ChangeGuard::shared();
    guard.reload(); // the memory store of this test: no alerts yet
    SidebarModel model;
    int systemRow = -1;
    for (int i = 0; i < model.rowCount(); ++i) {
        if (model.index(i).data(SidebarModel::PageIDRole).toString() == QLatin1String("system"))
            systemRow = i;
    }
    // Without a match the row stays -1, which would give an invalid index and make the reads below
    // meaningless.
    ASSERT_GE(systemRow, 0);
    EXPECT_EQ(model.index(systemRow).data(SidebarModel::UnreadCountRole).toInt(), 0);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The first observation only sets the baseline: its one agent raises no alert. The second
    // lists four agents, one already known, which leaves 4 - 1 = 3 alerts.
    guard.observe({{QStringLiteral("com.a.agent")}, std::nullopt, {}});
    guard.observe({{QStringLiteral("com.a.agent"), QStringLiteral("com.b.agent"), QStringLiteral("com.c.agent"),
                    QStringLiteral("com.d.agent")},
                   std::nullopt,
                   {}});
    EXPECT_EQ(Page(Page::security).unreadCount(), 3);
    EXPECT_EQ(Page(Page::system).unreadCount(), 3);
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_EQ(model.index(systemRow).data(SidebarModel::UnreadCountRole).toInt(), 3);
    EXPECT_EQ(model.index(systemRow).data(SidebarModel::BadgeRole).toString(), QStringLiteral("3"));

    guard.markAllReviewed();
    EXPECT_EQ(Page(Page::system).unreadCount(), 0);
    EXPECT_EQ(model.index(systemRow).data(SidebarModel::UnreadCountRole).toInt(), 0);
    guard.reload();
}
