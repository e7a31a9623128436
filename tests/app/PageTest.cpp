/*
 * Checks the table of pages and what is worked out from it: identifiers turned into pages and
 * back, old identifiers, titles, the children a section shows, and the list model and catalogue
 * that pass these on. Several tests write a language or the simple mode into the shared Defaults
 * and then read the same pages again, because the answers depend on the setting at the moment of
 * the call. Those settings outlive a single test, so the fixture clears both keys after each one.
 */
#include "app/Page.h"
#include "app/AppModules.h"
#include "app/PageCatalogue.h"
#include "app/PageListModel.h"
#include "foundation/Contributions.h"
#include "foundation/Defaults.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Keeps the order of the pages, so comparing two results checks the sequence as well as the
// members.
QStringList ids(const QList<Page> &pages)
{
    QStringList list;
    for (Page page : pages)
        list << page.rawValue();
    return list;
}

class PageTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Runs even when an ASSERT has ended the test body early. Removing the keys, rather than
        // writing a value, brings back whatever applies when nothing is stored.
        Defaults::shared().remove(QStringLiteral("simpleMode"));
        Defaults::shared().remove(QStringLiteral("language"));
    }
};

TEST_F(PageTest, EveryContributedPageIsAPlaceOfTheWindowWithAViewOfItsModule)
{
    // A page a module adds under a mistyped identifier would never be shown;
    // its view is a file of the module's own QML module, a section's page
    // has none (the section view shows it).
    QStringList views;
    for (const PageContribution &page : AppModules::contributions().pages()) {
        const std::optional<Page> place = Page::fromRawValue(page.id);
        // Ends the test here on an unknown identifier, since the next line dereferences the
        // optional.
        ASSERT_TRUE(place.has_value()) << page.id.toStdString();
        EXPECT_FALSE(place->isSection()) << page.id.toStdString();
        if (!page.view.isEmpty()) {
            EXPECT_TRUE(page.view.startsWith(QStringLiteral("qrc:/Vesk/"))) << page.view.toStdString();
            EXPECT_EQ(PageCatalogue::shared()->view(page.id), page.view);
            views << page.view;
        }
    }
    // Without this the test would pass with nothing checked if no module contributed a page with a
    // view.
    EXPECT_FALSE(views.isEmpty());
}

} // namespace

TEST_F(PageTest, CatalogueHoldsFortyFourPagesWithRoundTrippingIdentifiers)
{
    const QList<Page> &all = Page::allCases();
    // The count and the two ends pin the declared order: a page added, or moved to either end, has
    // to be changed here too.
    ASSERT_EQ(all.size(), 44);
    EXPECT_EQ(all.first(), Page::dashboard);
    EXPECT_EQ(all.last(), Page::finderMenu);
    for (Page page : all) {
        ASSERT_TRUE(Page::fromRawValue(page.rawValue()).has_value()) << page.rawValue().toStdString();
        EXPECT_EQ(*Page::fromRawValue(page.rawValue()), page);
        EXPECT_FALSE(page.symbol().isEmpty());
        EXPECT_TRUE(QStringList({"accent", "clean", "apps", "space", "care"}).contains(page.accent()));
        // Every child belongs to the section whose child list holds it.
        if (const auto section = page.section()) {
            EXPECT_TRUE(section->children().contains(page)) << page.rawValue().toStdString();
        }
    }
    // Identifiers are matched by case: "junk" is a page, "Junk" is none.
    EXPECT_FALSE(Page::fromRawValue(u"Junk").has_value());
}

TEST_F(PageTest, LegacyIdentifiersOpenTheirPages)
{
    // Several old identifiers may lead to one page, as the five that open the system page do. The
    // last two rows are current identifiers, which have to come through unchanged.
    const QList<std::pair<QString, Page>> cases = {
        {"duplicates", Page::largeFiles},
        {"aiSpace", Page::junk},
        {"phoneBackups", Page::junk},
        {"organizer", Page::desktopVesk},
        {"changeGuard", Page::security},
        {"efficiency", Page::system},
        {"shortcuts", Page::system},
        {"launcher", Page::system},
        {"scenes", Page::system},
        {"handoff", Page::system},
        {"junk", Page::junk},
        {"finderMenu", Page::finderMenu},
    };
    for (const auto &[legacy, page] : cases) {
        const auto found = Page::fromLegacyID(legacy);
        ASSERT_TRUE(found.has_value()) << legacy.toStdString();
        EXPECT_EQ(*found, page) << legacy.toStdString();
    }
    EXPECT_FALSE(Page::fromLegacyID(u"Duplicates").has_value());
}

TEST_F(PageTest, TitlesFollowTheLanguageOnEveryRead)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    EXPECT_EQ(Page(Page::journal).title(), QStringLiteral("What Pemmo Did"));
    EXPECT_EQ(Page(Page::junk).title(), QStringLiteral("Caches & Temporary Files"));
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    EXPECT_EQ(Page(Page::journal).title(), QStringLiteral("Pemmo做过的事"));
    EXPECT_EQ(Page(Page::finderMenu).title(), QStringLiteral("右键菜单"));
}

TEST_F(PageTest, SimpleModeShortensSectionsButKeepsThePageAsked)
{
    Defaults::shared().setValue(QStringLiteral("simpleMode"), true);
    const Page clean = Page::clean;
    EXPECT_EQ(ids(clean.visibleChildren()), QStringList({"junk", "chatFiles", "photos"}));
    // A page that simple mode hides is put back when it is the one asked for, at its place in the
    // full order: privacy comes last, while slimmer on the next line goes between junk and
    // chatFiles.
    EXPECT_EQ(ids(clean.visibleChildren(Page::privacy)), QStringList({"junk", "chatFiles", "photos", "privacy"}));
    EXPECT_EQ(ids(clean.visibleChildren(Page::slimmer)), QStringList({"junk", "slimmer", "chatFiles", "photos"}));
    EXPECT_EQ(ids(Page(Page::apps).visibleChildren()), QStringList({"uninstaller", "loginItems"}));
    EXPECT_EQ(ids(Page(Page::space).visibleChildren()), QStringList({"diskMap", "systemData", "largeFiles"}));
    EXPECT_EQ(Page(Page::system).visibleChildren().size(), 20);
    // The dashboard has no children, so a page asked for there is not added.
    EXPECT_TRUE(Page(Page::dashboard).visibleChildren(Page::junk).isEmpty());

    Defaults::shared().setValue(QStringLiteral("simpleMode"), false);
    // The same Page object now gives the full list, so the mode is read at each call and not kept
    // from when the page was made.
    EXPECT_EQ(ids(clean.visibleChildren()), QStringList({"junk", "slimmer", "chatFiles", "photos", "privacy"}));
    // The system section shows in its own order, not the declaration order.
    EXPECT_EQ(Page(Page::system).children().first(), Page::diagnose);
    EXPECT_EQ(Page(Page::system).children().last(), Page::lidDepth);
}

TEST_F(PageTest, ListModelFollowsItsPagesAndTheLanguage)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    PageListModel model;
    // Attached before the first setPages, so that it watches the rows come and go; in Fatal mode a
    // breach of the model's contract aborts the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setPages({"dashboard", "nope", "clean", "security"});
    // Four identifiers go in and three rows come out: "nope" is dropped without leaving a gap,
    // which puts "clean" at row 1 and "security" at row 2.
    ASSERT_EQ(model.rowCount(), 3);
    const QModelIndex first = model.index(0);
    EXPECT_EQ(first.data(PageListModel::PageIDRole).toString(), QStringLiteral("dashboard"));
    EXPECT_EQ(first.data(PageListModel::TitleRole).toString(), QStringLiteral("Overview"));
    EXPECT_EQ(model.index(1).data(PageListModel::IsSectionRole).toBool(), true);
    EXPECT_EQ(model.index(2).data(PageListModel::UnreadCountRole).toInt(), 0);
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    // Read through the index taken before the switch: row 0 has to give the new title without
    // another setPages.
    EXPECT_EQ(first.data(PageListModel::TitleRole).toString(), QStringLiteral("总览"));
    model.setPages({});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(PageTest, CatalogueAnnouncesItsTitlesWithTheLanguage)
{
    // Set before the spy is made, so this change is not counted and the later switch to "zh" is a
    // real one.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    PageCatalogue &catalogue = *PageCatalogue::shared();
    QSignalSpy announced(&catalogue, &PageCatalogue::titlesChanged);
    EXPECT_EQ(catalogue.titles().size(), Page::allCases().size());
    EXPECT_EQ(catalogue.titles().value(QStringLiteral("dashboard")).toString(), QStringLiteral("Overview"));
    Defaults::shared().setValue(QStringLiteral("simpleMode"), true);
    // A setting that leaves the titles alone must not announce them.
    EXPECT_EQ(announced.count(), 0);
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    // No event loop turns between the switch and this count, so the signal has to arrive within
    // setValue itself, and once only.
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(catalogue.titles().value(QStringLiteral("dashboard")).toString(), QStringLiteral("总览"));
}
