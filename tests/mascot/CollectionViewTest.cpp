/*
 * Checks the profile card's texts, the model behind the flavour collection, and the QML views that
 * show them. Each test first writes a memory or a collection to the settings store, then builds
 * the object or window that reads it, so the stored data has to be in place before the window
 * opens. The view tests load a host page through a ViewHarness, look items up by name, and then
 * click them, measure them, save pictures or compare pixels of a grabbed frame. Language and text
 * size go through the same process-wide Defaults store, so a changed setting outlives the object
 * that reacted to it.
 */
#include "MascotFixture.h"
#include "mascot/PemmoAppearance.h"
#include "mascot/PemmoDex.h"
#include "mascot/PemmoDexModel.h"
#include "mascot/PemmoMemory.h"
#include "mascot/PemmoProfile.h"
#include "support/SceneItems.h"
#include "support/ViewHarness.h"

#include <QAbstractItemModelTester>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <string>
#include <utility>

namespace {

// The build passes this folder in as a macro; open() adds a slash and the name of the host page.
const QString kViews = QStringLiteral(VESK_MASCOT_TEST_VIEWS);

// Starts from a first meeting at `now`, so the days together count from the given clock and only
// affinity and growth differ from a newcomer's memory. A second call in the same test replaces the
// first, which is how a test moves affinity on after something has already read the old value.
void storeMemory(qint64 affinity, const QDateTime &now, bool pendingGrowth = false)
{
    PemmoMemory memory = PemmoMemory::firstMeeting(now);
    memory.affinity = affinity;
    memory.pendingGrowth = pendingGrowth;
    PemmoMemory::save(memory);
}

// A stored collection holding the first `count` flavours, each tasted
// `times` times (twice unless told) on the fixture's day.
void storeCollection(int count, const QDateTime &when, qint64 times = 2)
{
    PemmoDex dex;
    // The flag goes in with the entries because the tests expect the stored flavours and no
    // others, even when `count` is 0 and the list stays empty.
    dex.backfilled = true;
    const QList<PemmoFlavor> all = PemmoFlavor::allCases();
    // `count` is not checked against the list, so it must not exceed the number of flavours; 19 is
    // the largest the tests pass.
    for (int i = 0; i < count; ++i)
        dex.entries.insert(all[i].rawValue(), {when, times});
    PemmoDex::save(dex);
}

// Covers the main block of Chinese characters only. Digits, Latin letters and marks such as 「
// (U+300C) fall outside it, so a line break beside one of those never counts as a broken word.
bool isHan(QChar c)
{
    return c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff;
}

// Where a wrapping text item breaks a Chinese word across two lines ("before
// / after" for each): a break between two Chinese characters, except after
// the 与 ("and") that joins two words of a title.
QStringList wordsBroken(const QQuickItem &item)
{
    const QString text = item.property("text").toString();
    QStringList broken;
    // The running offset of the current break in the whole text, the sum of the line lengths so
    // far.
    int at = 0;
    const QList<int> lengths = SceneItems::lineLengths(item);
    // The last line is left out because no break follows it; a text on one line gives an empty
    // result.
    for (int line = 0; line + 1 < lengths.size(); ++line) {
        at += lengths[line];
        // U+2060 is the invisible word joiner. Left in, it could be the last character before a
        // break, and the test for two Chinese characters would miss a split word.
        const QString before = text.left(at).remove(QChar(0x2060)).trimmed();
        const QString after = text.mid(at).remove(QChar(0x2060)).trimmed();
        // The empty checks come first because back() and front() need a non-empty string. With
        // 日志与崩溃报告 laid out as 6 and 1 characters, `before` ends in 报 and `after` is 告, so the
        // break is reported; laid out as 3 and 4, `before` ends in 与 and the break is accepted.
        if (!before.isEmpty() && !after.isEmpty() && isHan(before.back()) && isHan(after.front())
            && before.back() != QChar(0x4e0e))
            broken << before + QStringLiteral(" / ") + after;
    }
    return broken;
}

class ProfileTest : public MascotFixture
{};

TEST_F(ProfileTest, GrowthDaysAndCollectionFromTheStoredMemory)
{
    // The totals are the span of the current stage: 30 points for a newcomer, then 70 for the cup
    // stage, from 30 to 100. In the pending row 104 lies past that span, so the bar stays full at
    // 70 of 70 while the text still asks for 1 more.
    const struct
    {
        const char *name;
        std::optional<qint64> affinity; // none: no stored memory
        bool pending;
        qint64 stageAffinity; // what the shared appearance was made from
        double value, total;
        const char *line;
        bool grownUp;
    } rows[] = {
        {"no memory", std::nullopt, false, 0, 0, 30, "Affinity 0 · 30 more to become Cup Pemmo", false},
        {"affinity 29", 29, false, 29, 29, 30, "Affinity 29 · 1 more to become Cup Pemmo", false},
        {"pending growth past 100 while cup", 104, true, 60, 70, 70, "Affinity 104 · 1 more to become Unmolding",
         false},
        {"done at 300", 300, false, 300, 0, 0, "Affinity 300 · all grown up", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts without a memory, so the row that stores none cannot pick up one from
        // before.
        Defaults::shared().remove(QLatin1String(PemmoMemory::key));
        if (row.affinity)
            storeMemory(row.stageAffinity, clock.now());
        // Built between the two stores on purpose: it takes its stage from `stageAffinity`, and
        // the row's own affinity is saved afterwards. In the pending row this leaves the
        // appearance at the stage for 60 while the profile reads 104.
        PemmoAppearance appearance(false);
        if (row.affinity)
            storeMemory(*row.affinity, clock.now(), row.pending);
        PemmoProfile profile;
        profile.setAppearance(&appearance);
        profile.reload();
        EXPECT_EQ(profile.hasMemory(), row.affinity.has_value());
        EXPECT_EQ(profile.grownUp(), row.grownUp);
        // A grown-up figure has no next stage, so the zeros in that row are fillers and are not
        // compared.
        if (!row.grownUp) {
            EXPECT_EQ(profile.progressValue(), row.value);
            EXPECT_EQ(profile.progressTotal(), row.total);
        }
        EXPECT_EQ(profile.affinityText(), QString::fromUtf8(row.line));
        // The memory begins at the clock's present moment, and the day of the first meeting
        // already counts as 1. Without a memory the text is empty rather than zero days.
        EXPECT_EQ(profile.daysText(), row.affinity ? QStringLiteral("1 day together") : QString());
        EXPECT_EQ(profile.flavorsText(), QStringLiteral("Flavors 0/19")) << "the button stays";
    }
}

TEST_F(ProfileTest, TheCountFollowsTheCollectionAndTheLanguage)
{
    storeCollection(4, clock.now());
    PemmoProfile profile;
    profile.reload();
    EXPECT_EQ(profile.flavorsText(), QStringLiteral("Flavors 4/19"));
    // From here on reload() is not called again: both the larger collection and the new language
    // have to reach the profile by themselves.
    storeCollection(19, clock.now());
    EXPECT_EQ(profile.collected(), 19);
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    EXPECT_EQ(profile.flavorsText(), QString::fromUtf8("图鉴 19/19"));
}

class DexModelTest : public MascotFixture
{};

TEST_F(DexModelTest, FiltersKeepTheFlavourOrder)
{
    // Tasted and not yet tasted split the full list, so the two always add up to 19, as 5 and 14
    // do in the middle row.
    const struct
    {
        int collected;
        int all, tasted, notYet;
    } rows[] = {{0, 19, 0, 19}, {5, 19, 5, 14}, {19, 19, 19, 0}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.collected);
        storeCollection(row.collected, clock.now());
        PemmoDexModel model;
        // Attached before the first filter change, so it watches the signals of each change and
        // ends the run if they do not match the rows.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(model.collected(), row.collected);
        const int counts[] = {row.all, row.tasted, row.notYet};
        // The filter numbers are 0 for all, 1 for tasted and 2 for not yet tasted, the order used
        // in `counts`.
        for (int filter = 0; filter < 3; ++filter) {
            model.setFilter(filter);
            ASSERT_EQ(model.rowCount(), counts[filter]) << "filter " << filter;
            for (int r = 0; r < model.rowCount(); ++r) {
                const QModelIndex at = model.index(r);
                const bool collected = model.data(at, PemmoDexModel::CollectedRole).toBool();
                // storeCollection() fills from the front of the flavour list, so under filter 0
                // the tasted cards are the first `row.collected` rows. Filter 1 must show tasted
                // cards only and filter 2 none.
                EXPECT_EQ(collected, filter == 1 || (filter == 0 && r < row.collected));
                EXPECT_EQ(model.data(at, PemmoDexModel::FirstTasteRole).toString().isEmpty(), !collected);
                // Comparing neighbours is enough to prove the whole order, and the strict
                // comparison also rules out a flavour listed twice.
                if (r > 0) {
                    const auto previous =
                        PemmoFlavor::fromRawValue(model.data(model.index(r - 1), PemmoDexModel::FlavorRole).toString());
                    const auto current =
                        PemmoFlavor::fromRawValue(model.data(at, PemmoDexModel::FlavorRole).toString());
                    // Both are optionals, empty for an unknown raw value, so they are checked
                    // before being dereferenced.
                    ASSERT_TRUE(previous && current);
                    EXPECT_LT(*previous, *current);
                }
            }
        }
    }
}

TEST_F(DexModelTest, ACardSaysWhatItIsAndWhereToFindIt)
{
    // Noon on the third day gives the date expected below, and the helper's default of two
    // tastings gives the count.
    storeCollection(1, localAt(3, QTime(12, 0)));
    PemmoDexModel model;
    const QModelIndex first = model.index(0);
    EXPECT_EQ(model.data(first, PemmoDexModel::TitleRole).toString(), QStringLiteral("App Caches"));
    EXPECT_EQ(model.data(first, PemmoDexModel::TintRole).toString(), QStringLiteral("orange"));
    EXPECT_EQ(model.data(first, PemmoDexModel::TimesRole).toString(), QString::fromUtf8("2×"));
    EXPECT_EQ(model.data(first, PemmoDexModel::FirstTasteRole).toString(), QStringLiteral("Dec 3, 2026"));
    // Row 5 is past the single stored flavour, so this is a locked card; its page role holds the
    // identifier of a page, not a title to show.
    const QModelIndex chat = model.index(5);
    EXPECT_EQ(model.data(chat, PemmoDexModel::PageRole).toString(), QStringLiteral("chatFiles"));
    EXPECT_EQ(PemmoDexModel::findItIn(QStringLiteral("Chat Files")), QStringLiteral("Find it in Chat Files"));
    // One signal has to cover the language change for the whole list. It also leaves `first`
    // usable afterwards, where a model reset would invalidate it.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.data(first, PemmoDexModel::TimesRole).toString(), QString::fromUtf8("吃过 2 次"));
    EXPECT_EQ(model.data(first, PemmoDexModel::FirstTasteRole).toString(), QString::fromUtf8("2026年12月3日"));
    EXPECT_EQ(PemmoDexModel::findItIn(QString::fromUtf8("聊天文件")), QString::fromUtf8("去「聊天文件」找找"));
}

// The sheet and the card, offscreen.
class CollectionViewTest : public MascotFixture
{
protected:
    // Returns null when loading fails. The check inside is an EXPECT because ASSERT cannot be used
    // in a function that returns a value, so each caller has to stop on null itself.
    QQuickWindow *open(const char *view)
    {
        // Replaces the harness of an earlier call, so windows and items obtained from that one
        // must not be used afterwards.
        harness = std::make_unique<ViewHarness>();
        QQuickWindow *window = harness->loadWindow(QUrl::fromLocalFile(kViews + u'/' + QString::fromLatin1(view)));
        EXPECT_NE(window, nullptr) << harness->errors().toStdString();
        if (window)
            SceneItems::settle();
        return window;
    }
    QQuickItem *named(QQuickWindow *window, const QString &name)
    {
        return SceneItems::named(window->contentItem(), name);
    }
    // Items of a popup live under the window's overlay, not its content.
    QQuickItem *inSheet(QQuickWindow *window, const QString &name)
    {
        // The search starts one level above the content item when it has a parent, and at the
        // content item itself when it has none, so the starting point is never null.
        QQuickItem *overlay = window->contentItem()->parentItem();
        return SceneItems::named(overlay ? overlay : window->contentItem(), name);
    }
    std::unique_ptr<ViewHarness> harness;
};

TEST_F(CollectionViewTest, FindItInOpensThePageAndClosesTheSheet)
{
    // The first three flavours are tasted and chat is the sixth, so its card is locked and offers
    // the link.
    storeCollection(3, clock.now());
    QQuickWindow *window = open("DexHost.qml");
    ASSERT_NE(window, nullptr);
    QQuickItem *find = inSheet(window, QStringLiteral("findIt_chat"));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->property("text").toString(), QStringLiteral("Find it in Chat Files"));
    SceneItems::click(window, *find);
    // The host page writes the requested page into `opened`, which stands in for real navigation
    // here.
    EXPECT_EQ(window->property("opened").toString(), QStringLiteral("chatFiles"));
    EXPECT_FALSE(window->property("showDex").toBool());
    // An error in a QML binding only logs a warning and leaves the view running, so it would go
    // unnoticed without this check.
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warnings().join('\n').toStdString();
}

TEST_F(CollectionViewTest, DoneAnswersReturnAndTheFilterStartsAtAll)
{
    storeCollection(3, clock.now());
    QQuickWindow *window = open("DexHost.qml");
    ASSERT_NE(window, nullptr);
    QObject *sheet = window->property("sheet").value<QObject *>();
    ASSERT_NE(sheet, nullptr);
    auto *model = sheet->property("model").value<PemmoDexModel *>();
    ASSERT_NE(model, nullptr);
    // Moves away from the starting filter, otherwise the 0 expected after reopening would prove
    // nothing.
    model->setFilter(2);
    QTest::keyClick(window, Qt::Key_Return);
    SceneItems::settle();
    EXPECT_FALSE(window->property("showDex").toBool());
    // The same sheet is shown again, not a new one, which is why the `model` pointer taken before
    // closing is still the one to ask.
    window->setProperty("showDex", true);
    SceneItems::settle();
    EXPECT_EQ(model->filter(), 0) << "All again on each opening";
    EXPECT_EQ(model->rowCount(), 19);
}

TEST_F(CollectionViewTest, TheCardOpensTheCollection)
{
    // Only a memory is stored, no collection, so the button counts 0 and the chat card inside the
    // sheet is locked.
    storeMemory(42, clock.now());
    QQuickWindow *window = open("ProfileHost.qml");
    ASSERT_NE(window, nullptr);
    QQuickItem *button = named(window, QStringLiteral("profileFlavors"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("Flavors 0/19"));
    SceneItems::click(window, *button);
    QQuickItem *find = inSheet(window, QStringLiteral("findIt_chat"));
    ASSERT_NE(find, nullptr) << "the sheet is open";
    SceneItems::click(window, *find);
    EXPECT_EQ(window->property("opened").toString(), QStringLiteral("chatFiles"));
    QObject *card = window->property("card").value<QObject *>();
    // Here the card holds the flag that opens the sheet, so the flag is read from the card and not
    // from the window as in the sheet's own host.
    EXPECT_FALSE(card->property("showDex").toBool());
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warnings().join('\n').toStdString();
}

// Each language yields four pictures of the card and nine of the sheet, three collections under
// three filters. Nothing is compared with a stored image; the test fails on a view that does not
// load or that logs a warning.
TEST_F(CollectionViewTest, PicturesOfTheCardAndTheSheet)
{
    for (const char *lang : {"en", "zh"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        const QString cards = SceneItems::screensDir(QStringLiteral("mascot/profile/") + QString::fromLatin1(lang));
        // One value from each stage of growth: a newcomer at 0 and 29, unmolding at 120 and grown
        // up at 300.
        for (qint64 affinity : {0, 29, 120, 300}) {
            // Without a memory the shared appearance keeps its stage: bring it
            // back to the newcomer's, as a new user sees the card.
            storeMemory(affinity, clock.now());
            PemmoAppearance::shared().refresh(clock.now());
            if (affinity == 0)
                Defaults::shared().remove(QLatin1String(PemmoMemory::key));
            QQuickWindow *window = open("ProfileHost.qml");
            ASSERT_NE(window, nullptr);
            SceneItems::savePicture(window, cards, QStringLiteral("affinity-%1").arg(affinity));
            EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warnings().join('\n').toStdString();
        }
        const QString sheets = SceneItems::screensDir(QStringLiteral("mascot/dex/") + QString::fromLatin1(lang));
        const struct
        {
            const char *name;
            int count;
        } collections[] = {{"none", 0}, {"some", 7}, {"all", 19}};
        for (const auto &collection : collections) {
            storeCollection(collection.count, clock.now());
            QQuickWindow *window = open("DexHost.qml");
            ASSERT_NE(window, nullptr);
            auto *model = window->property("sheet").value<QObject *>()->property("model").value<PemmoDexModel *>();
            ASSERT_NE(model, nullptr);
            const char *filters[] = {"all", "tasted", "notyet"};
            // One window serves the three filters, switched on the live model, so the names run
            // from `none-all` to `all-notyet`.
            for (int filter = 0; filter < 3; ++filter) {
                model->setFilter(filter);
                SceneItems::savePicture(window, sheets,
                                        QStringLiteral("%1-%2").arg(QString::fromLatin1(collection.name),
                                                                    QString::fromLatin1(filters[filter])));
            }
            EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warnings().join('\n').toStdString();
        }
    }
}

// At the largest text size a card's title, note and last line still fit in
// it, tasted or locked, in either language: the cells grow with the tallest
// card rather than cut its last line.
TEST_F(CollectionViewTest, EveryCardHoldsItsTextAtTheLargestTextSize)
{
    // Set before any window opens, so the cards are laid out at this size from the start.
    Defaults::shared().setValue(QStringLiteral("textScale"), 1.3);
    const QList<PemmoFlavor> flavors = PemmoFlavor::allCases();
    for (const char *lang : {"en", "zh"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        // With 0 each card is locked, with 19 each is tasted, so both layouts of a card are
        // measured.
        for (const int count : {0, 19}) {
            SCOPED_TRACE(std::string(lang) + (count ? " tasted" : " locked"));
            storeCollection(count, clock.now());
            QQuickWindow *window = open("DexHost.qml");
            ASSERT_NE(window, nullptr);
            QQuickItem *grid = inSheet(window, QStringLiteral("dexGrid"));
            ASSERT_NE(grid, nullptr);
            double tallest = 0;
            QList<double> heights;
            // A GridView only keeps cards near its visible area, so each one is scrolled into
            // place before it is looked up. Heights are stored as numbers because a card may be
            // gone once the grid has moved on.
            for (int i = 0; i < flavors.size(); ++i) {
                // GridView.Beginning: the card's row at the top of the grid.
                QMetaObject::invokeMethod(grid, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 1));
                SceneItems::settle();
                QQuickItem *card = inSheet(window, QStringLiteral("dexCard_") + flavors[i].rawValue());
                ASSERT_NE(card, nullptr) << flavors[i].rawValue().toStdString();
                // Half a pixel of slack absorbs rounding in the layout.
                EXPECT_GE(card->height() + 0.5, card->implicitHeight()) << flavors[i].rawValue().toStdString();
                // The upper limit needs the tallest card of the whole grid, so the heights are
                // compared with it only after the loop. If the tallest needs 190, a card may be up
                // to 190.5 high; if it needs 150, the usual 164 applies and the limit is 164.5.
                tallest = std::max(tallest, card->implicitHeight());
                heights << card->height();
            }
            // No taller than the tallest card needs (or the usual height).
            for (const double height : std::as_const(heights))
                EXPECT_LE(height, std::max(164.0, tallest) + 0.5);
            EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warnings().join('\n').toStdString();
        }
    }
    Defaults::shared().remove(QStringLiteral("textScale"));
    Defaults::shared().remove(QStringLiteral("language"));
}

// At the Extra Large text size in Chinese a card keeps its last lines inside
// it: a tasted card's date and count (2026年12月21日 · 吃过 12 次) put the
// count on a line of its own instead of running past the card's right edge,
// a locked card's shortcut breaks after the page's name, not inside a word
// (去「缓存与临时文件」找 / 找), and a title that wraps breaks after its 与
// (日志与 / 崩溃报告, not 日志与崩溃报 / 告).
TEST_F(CollectionViewTest, ACardsLastLinesStayInsideItAtExtraLargeText)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    const QList<PemmoFlavor> flavors = PemmoFlavor::allCases();
    // The standard size as well: there the date, the dot and the count share a line.
    for (const auto &[scale, count] : {std::pair{1.3, 0}, {1.3, 19}, {1.0, 19}}) {
        SCOPED_TRACE(std::to_string(scale) + (count ? " tasted" : " locked"));
        Defaults::shared().setValue(QStringLiteral("textScale"), scale);
        // Twelve tastings give a two-digit count, which makes the last line wider than the
        // helper's default would.
        storeCollection(count, clock.now(), 12);
        QQuickWindow *window = open("DexHost.qml");
        ASSERT_NE(window, nullptr);
        QObject *sheet = window->property("sheet").value<QObject *>();
        ASSERT_NE(sheet, nullptr);
        // A long page title is put in so that the shortcut of cards leading to that page has to
        // wrap. It is set on the loaded sheet, so the layout needs another settle before
        // measuring.
        sheet->setProperty("pageTitles", QVariantMap{{QStringLiteral("junk"), QString::fromUtf8("缓存与临时文件")}});
        SceneItems::settle();
        QQuickItem *grid = inSheet(window, QStringLiteral("dexGrid"));
        ASSERT_NE(grid, nullptr);
        for (int i = 0; i < flavors.size(); ++i) {
            const QString flavor = flavors[i].rawValue();
            SCOPED_TRACE(flavor.toStdString());
            QMetaObject::invokeMethod(grid, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 1));
            SceneItems::settle();
            QQuickItem *card = inSheet(window, QStringLiteral("dexCard_") + flavor);
            ASSERT_NE(card, nullptr);
            QQuickItem *title = inSheet(window, QStringLiteral("dexTitle_") + flavor);
            ASSERT_NE(title, nullptr);
            // The list of broken words is compared as text with an empty string, so a failure
            // prints the places where the breaks fell.
            EXPECT_EQ(wordsBroken(*title).join(u", ").toStdString(), "");
            if (count) {
                QQuickItem *tasted = inSheet(window, QStringLiteral("tasted_") + flavor);
                ASSERT_NE(tasted, nullptr);
                // The date, the dot and the count: the dot goes with one line.
                const QList<QQuickItem *> parts = tasted->childItems();
                // The checks below go by position: child 0 is the date, 1 the dot and 2 the count.
                // Another child in this row, or a new order, has to be followed here.
                ASSERT_EQ(parts.size(), 3);
                // Equal y means the date and the count share a line and the dot between them
                // shows; once the count wraps, the dot must hide.
                EXPECT_EQ(parts[1]->isVisible(), parts[0]->y() == parts[2]->y());
                for (QQuickItem *part : parts) {
                    if (!part->isVisible())
                        continue;
                    // Each part's own rectangle is moved into the card's coordinates, since its x
                    // and y are relative to the row it sits in.
                    const QRectF box = part->mapRectToItem(card, QRectF(0, 0, part->width(), part->height()));
                    // The text must end 14 pixels short of the card's right edge: on a card 200
                    // wide, at 186.5 or less with the slack.
                    EXPECT_LE(box.right(), card->width() - 14 + 0.5) << part->property("text").toString().toStdString();
                    EXPECT_LE(box.bottom(), card->height() + 0.5) << part->property("text").toString().toStdString();
                }
                // The shortcut is looked for on locked cards only.
                continue;
            }
            QQuickItem *hint = inSheet(window, QStringLiteral("findItText_") + flavor);
            ASSERT_NE(hint, nullptr);
            EXPECT_EQ(wordsBroken(*hint).join(u", ").toStdString(), "");
        }
        EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warnings().join('\n').toStdString();
    }
    Defaults::shared().remove(QStringLiteral("textScale"));
    Defaults::shared().remove(QStringLiteral("language"));
}

// Below the sheet the window shows only the dimmed page: no card of the grid,
// not even one made ahead below the grid's visible rows (with a short header
// a whole row of locked cards lies there), draws outside the grid.
TEST_F(CollectionViewTest, NoCardShowsOutsideTheSheet)
{
    for (const char *lang : {"en", "zh"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        storeCollection(0, clock.now());
        QQuickWindow *window = open("DexHost.qml");
        ASSERT_NE(window, nullptr);
        // Makes the window tall enough to leave a strip of page under the sheet; the assertion on
        // `below` confirms that the strip exists.
        window->resize(1160, 760);
        SceneItems::settle();
        QObject *sheet = window->property("sheet").value<QObject *>();
        ASSERT_NE(sheet, nullptr);
        const QImage frame = window->grabWindow();
        // Rounds the sheet's lower edge up and skips two more rows, so a blended edge is not taken
        // for a card. With y 80.5 and height 520 the scan starts at row 603. Window coordinates
        // serve as pixel positions here, which holds at a device pixel ratio of 1.
        const int below = int(std::ceil(sheet->property("y").toDouble() + sheet->property("height").toDouble())) + 2;
        ASSERT_LT(below, frame.height() - 20) << lang;
        // A pixel near the bottom left corner gives the grey of the dimmed page that the rest of
        // the strip is held against.
        const QRgb page = frame.pixel(2, frame.height() - 2);
        // Counts pixels more than 3 grey levels away from the page, a margin for small differences
        // in blending.
        int marked = 0;
        for (int y = below; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                marked += std::abs(qGray(frame.pixel(x, y)) - qGray(page)) > 3;
        EXPECT_EQ(marked, 0) << lang;
        EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warnings().join('\n').toStdString();
    }
    Defaults::shared().remove(QStringLiteral("language"));
}

// The sheet's bottom corners are round: the footer's ground stays inside the
// rounding instead of filling the corners square over the dimmed page.
TEST_F(CollectionViewTest, TheFooterKeepsTheSheetsCornersRound)
{
    storeCollection(3, clock.now());
    QQuickWindow *window = open("DexHost.qml");
    ASSERT_NE(window, nullptr);
    SceneItems::settle();
    QObject *sheet = window->property("sheet").value<QObject *>();
    ASSERT_NE(sheet, nullptr);
    const QImage frame = window->grabWindow();
    // The edges are rounded inwards to whole pixels that belong to the sheet. With x 100.5 and
    // width 400, `left` is 101 and `right` is 499.
    const int left = int(std::ceil(sheet->property("x").toDouble()));
    const int right = int(std::floor(sheet->property("x").toDouble() + sheet->property("width").toDouble())) - 1;
    const int bottom = int(std::floor(sheet->property("y").toDouble() + sheet->property("height").toDouble())) - 1;
    // Guarantees page on both sides of the sheet and keeps the sample at `left - 3` inside the
    // picture.
    ASSERT_GT(left, 3);
    ASSERT_LT(right, frame.width() - 4);
    // Taken beside the sheet on its bottom row, so it shows the dimmed page at the same height as
    // the corners.
    const QRgb page = frame.pixel(left - 3, bottom);
    // One pixel in from each bottom corner lies inside the sheet's rectangle but outside its
    // rounding, so the page has to show there; a square footer would paint over it.
    const QPoint corners[] = {{left + 1, bottom - 1}, {right - 1, bottom - 1}};
    for (const QPoint &corner : corners) {
        const QRgb seen = frame.pixel(corner);
        EXPECT_LE(std::abs(qGray(seen) - qGray(page)), 3)
            << corner.x() << "," << corner.y() << ": " << QColor(seen).name().toStdString() << " over "
            << QColor(page).name().toStdString();
    }
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warnings().join('\n').toStdString();
}

} // namespace
