/*
 * Loads the panel's view into a test window and checks which items it builds, shows and keeps
 * inside their boxes as the state and the view's properties change. The fixture's tests drive a
 * bare NotchState: load() makes the view, open() expands it, and settling lets the scene catch up
 * before items are looked up by object name. The state outlives a reload, and Defaults,
 * NotchSettings and FileShelf::shared() are shared as well, so loops set or reset what the next
 * pass depends on. The last two tests run a NotchController on fake windows instead, to check when
 * the view is made, how its buttons reach the state and when it is removed.
 */
#include "foundation/Defaults.h"
#include "foundation/Notifier.h"
#include "notch/FocusTimer.h"
#include "notch/NotchController.h"
#include "notch/NotchSettings.h"
#include "notch/NotchState.h"
#include "platform/desktop/NotificationCenter.h"
#include "support/FakeNotchSurface.h"
#include "support/SceneItems.h"
#include "support/TempHome.h"
#include "support/ViewHarness.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

Toast message(const QString &title, const QString &symbol)
{
    Toast toast;
    toast.title = title;
    toast.symbol = symbol;
    return toast;
}

// The panel's view on a state the test drives, in a 600 × 440 window.
class NotchViewSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
        // With no housing a resting notch draws nothing, which the collapsed test relies on. Both
        // settings are in place before the first load().
        state.setHasNotch(false);
    }

    // Loads the view on the fixture's state. The notch property is inserted last, so it replaces
    // one passed by a caller. As the function returns a value, ASSERT_NE cannot be used in it; a
    // failed load is reported here and returned as null, and callers that go on to use the view
    // must check for it.
    QQuickItem *load(const QVariantMap &properties = {})
    {
        QVariantMap all = properties;
        all.insert(QStringLiteral("notch"), QVariant::fromValue(static_cast<QObject *>(&state)));
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Notch"), QStringLiteral("NotchView"), all, {600, 440});
        EXPECT_NE(view, nullptr) << harness.errors().toStdString();
        SceneItems::settle();
        return view;
    }

    // Acts on the state alone; the loaded view follows it. The preview flag is written every time,
    // so a plain open() also ends a preview left by an earlier case.
    void open(bool preview = false)
    {
        state.setExpanded(true);
        state.setPreview(preview);
        state.setContentVisible(true);
        SceneItems::settle();
    }

    // The harness is declared after the state so that it is destroyed first, while the state its
    // view is bound to still exists.
    TempHome home;
    NotchState state;
    ViewHarness harness;
};

TEST_F(NotchViewSceneTest, ShowsEachStateWithoutWarnings)
{
    // The properties go to the view as it is loaded, and drive changes the state just before that.
    // The preview flag counts only when opened is true, since otherwise open() is not called.
    struct Case
    {
        const char *name;
        QVariantMap properties;
        std::function<void(NotchState &)> drive;
        bool opened;
        bool preview;
    };
    // Byte counts are given as qint64 because a value such as 287'400'000'000 does not fit in an
    // int. The two system cases also differ in charging and in their transfer rates, so running
    // and idle figures are both drawn.
    const Case cases[] = {
        {"collapsed", {{"batteryLevel", 64}}, [](NotchState &s) { s.setHovering(true); }, false, false},
        {"preview", {}, [](NotchState &) {}, true, true},
        {"home", {{"batteryLevel", 88}}, [](NotchState &s) { s.setPage(NotchPage::home); }, true, false},
        {"classic",
         {{"classic", true}, {"batteryLevel", 40}},
         [](NotchState &) { NotchSettings::notchClassicLayout.set(true); },
         true,
         false},
        {"glass", {{"frostedGlass", true}}, [](NotchState &s) { s.setPinned(true); }, true, false},
        {"peek-success",
         {},
         [](NotchState &s) {
             s.setMessage(message(QStringLiteral("Cleaned 1.2 GB"), QStringLiteral("checkmark.circle.fill")));
         },
         false,
         false},
        {"peek-warning",
         {},
         [](NotchState &s) {
             s.setMessage(
                 message(QStringLiteral("No screenshots to file"), QStringLiteral("exclamationmark.triangle")));
         },
         false,
         false},
        {"cleaning", {{"junkCleaning", true}, {"progress", 0.42}}, [](NotchState &) {}, false, false},
        {"shelf", {}, [](NotchState &s) { s.setPage(NotchPage::shelf); }, true, false},
        {"system",
         {{"monitor", QVariantMap{{"diskUsed", 0.425},
                                  {"diskFree", qint64(287'400'000'000)},
                                  {"battery", 88},
                                  {"charging", true},
                                  {"down", qint64(1'250'000)},
                                  {"up", qint64(35'000)}}},
          {"localModels",
           QVariantMap{{"loaded", QVariantList{QVariantMap{{"name", "qwen2.5:7b"}, {"sizeText", "4.7 GB"}}}}}}},
         [](NotchState &s) { s.setPage(NotchPage::system); },
         true,
         false},
        {"system-feedback",
         {{"monitor", QVariantMap{{"diskUsed", 0.425},
                                  {"diskFree", qint64(287'400'000'000)},
                                  {"battery", 88},
                                  {"charging", false},
                                  {"down", qint64(0)},
                                  {"up", qint64(0)}}},
          {"cleanupFeedback",
           QVariantMap{{"id", "1"}, {"title", "Cleaned 1.2 GB"}, {"detail", ""}, {"symbol", "checkmark.circle.fill"}}}},
         [](NotchState &s) { s.setPage(NotchPage::system); },
         true,
         false},
    };
    // The shared shelf the page shows: two files, one of them gone since.
    FileShelf::shared().clear();
    // The file has to exist when it is dropped and is deleted afterwards, which leaves a shelf
    // entry whose original is missing.
    const QString gone = home.makeFile(QStringLiteral("Desktop/Old notes.txt"));
    NotchController::acceptShelfDrop(
        {QUrl::fromLocalFile(home.makeFile(QStringLiteral("Documents/Report.pdf"))), QUrl::fromLocalFile(gone)},
        FileShelf::shared());
    QFile::remove(gone);
    // Clears any notice the drop left, so that it does not appear in the pictures.
    FileShelf::shared().setNotice(std::nullopt);
    const QString folder = SceneItems::screensDir(QStringLiteral("notch"));
    for (const char *language : {"en", "zh"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
        for (const Case &c : cases) {
            // The state is the same object for all the cases, so what the last one set is undone
            // first. drive() has to follow these resets, or they would wipe out what it sets up.
            state.setMessage(std::nullopt);
            state.setExpanded(false);
            state.setContentVisible(false);
            state.setHovering(false);
            state.setPinned(false);
            NotchSettings::notchClassicLayout.set(false);
            c.drive(state);
            // Cleared before the load, so that warnings raised while the view is being built count
            // for this case and not for the one before.
            harness.clearWarnings();
            load(c.properties);
            if (c.opened)
                open(c.preview);
            // The case names repeat for each language, so the language becomes a folder of its
            // own: the peek-success picture goes under "en" and again under "zh".
            SceneItems::savePicture(harness.window(), folder + '/' + QString::fromLatin1(language),
                                    QString::fromLatin1(c.name));
            // Cases such as "glass" set no page and rely on finding home here. The warnings are
            // read after this step, so a warning raised by the page change counts too.
            state.setPage(NotchPage::home);
            EXPECT_TRUE(harness.warnings().isEmpty()) << c.name << ": " << harness.warnings().join('\n').toStdString();
        }
    }
}

TEST_F(NotchViewSceneTest, CleanupFeedbackTakesThePlaceOfTheShareInUse)
{
    state.setPage(NotchPage::system);
    QQuickItem *view =
        load({{"monitor", QVariantMap{{"diskUsed", 0.425}, {"charging", false}, {"down", 0}, {"up", 0}}}});
    ASSERT_NE(view, nullptr);
    open();
    // An item that was not built and one that is merely hidden both count as not shown, so the
    // test does not depend on which way the view takes.
    const auto shown = [view](const char *name) {
        const QQuickItem *item = SceneItems::named(view, QString::fromLatin1(name));
        return item && item->isVisible();
    };
    EXPECT_TRUE(shown("systemDiskUsed"));
    EXPECT_FALSE(shown("systemCleanupBadge"));
    // Written to the live view without a reload: the badge has to take the place of the figure on
    // a page that is already open.
    view->setProperty("cleanupFeedback", QVariantMap{{QStringLiteral("title"), QStringLiteral("Cleaned 1.2 GB")},
                                                     {QStringLiteral("symbol"), QStringLiteral("checkmark")}});
    SceneItems::settle();
    EXPECT_FALSE(shown("systemDiskUsed"));
    ASSERT_TRUE(shown("systemCleanupBadge"));
    EXPECT_LE(SceneItems::named(view, QStringLiteral("systemCleanupBadge"))->width(), 120.0);
    // The feedback cleared: the share in use again.
    view->setProperty("cleanupFeedback", QVariant());
    // The invalid QVariant written above reaches QML as undefined, which stands for no feedback at
    // all, unlike a map with an empty title.
    SceneItems::settle();
    EXPECT_TRUE(shown("systemDiskUsed"));
    EXPECT_FALSE(shown("systemCleanupBadge"));
}

// The longest clean-up outcomes read whole under the ring, in both
// languages: the freed amount is not cut away.
TEST_F(NotchViewSceneTest, CleanupFeedbackReadsWholeUnderTheRing)
{
    state.setPage(NotchPage::system);
    QQuickItem *view = load({{"monitor", QVariantMap{{"diskUsed", 0.425},
                                                     {"diskFree", qint64(287'400'000'000)},
                                                     {"charging", false},
                                                     {"down", 0},
                                                     {"up", 0}}}});
    ASSERT_NE(view, nullptr);
    open();
    // The titles are handed to the view ready-made, so both languages can be measured without
    // switching the language setting. The first field ends the picture's name, as in
    // "system-feedback-trashed-en".
    const struct
    {
        const char *picture;
        const char *title;
    } outcomes[] = {{"incomplete-en", "Cleanup incomplete — freed 999.9 MB"},
                    {"incomplete-zh", "清理未完成，已腾出 999.9 MB"},
                    {"trashed-en", "Moved 999.9 MB to Trash"},
                    {"trashed-zh", "已移到废纸篓 999.9 MB"}};
    for (const auto &[picture, title] : outcomes) {
        SCOPED_TRACE(title);
        // fromUtf8 is needed for the Chinese titles; read as Latin-1, each of their bytes would
        // become a character of its own and the measured width would mean nothing.
        view->setProperty("cleanupFeedback",
                          QVariantMap{{QStringLiteral("title"), QString::fromUtf8(title)},
                                      {QStringLiteral("symbol"), QStringLiteral("exclamationmark.circle.fill")}});
        SceneItems::settle();
        QQuickItem *badge = SceneItems::named(view, QStringLiteral("systemCleanupBadge"));
        ASSERT_NE(badge, nullptr);
        // Takes the first text item in the badge that has something to say; inherits() also
        // accepts types derived from QQuickText.
        const QQuickItem *text = SceneItems::find(badge, [](const QQuickItem &item) {
            return item.inherits("QQuickText") && !item.property("text").toString().isEmpty();
        });
        ASSERT_NE(text, nullptr);
        // The two checks work together: the title must not be elided, and the badge must not buy
        // the room for it by growing past 120.
        EXPECT_FALSE(text->property("truncated").toBool());
        EXPECT_LE(badge->width(), 120.0);
        SceneItems::savePicture(harness.window(), SceneItems::screensDir(QStringLiteral("notch")),
                                QStringLiteral("system-feedback-") + QString::fromLatin1(picture));
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The bars of the system page show the monitor's meters, not placeholders.
TEST_F(NotchViewSceneTest, SystemPageBarsShowTheMonitorsMeters)
{
    state.setPage(NotchPage::system);
    // A const char * given to QVariant is read as UTF-8, so the degree sign in "47°" arrives as
    // one character.
    const auto meter = [](const char *key, const char *value, double fraction) {
        return QVariantMap{{"key", key}, {"value", value}, {"fraction", fraction}};
    };
    // The gpu's own value is "--", the same as the placeholder, so that row would pass even if its
    // meter were ignored. The cpu, memory and temperature rows are the ones that show the values
    // come from the monitor.
    QQuickItem *view = load(
        {{"monitor",
          QVariantMap{{"diskUsed", 0.425},
                      {"diskFree", qint64(287'400'000'000)},
                      {"charging", false},
                      {"down", 0},
                      {"up", 0},
                      {"meters", QVariantList{meter("cpu", "12%", 0.12), meter("gpu", "--", 0),
                                              meter("memory", "64%", 0.64), meter("temperature", "47°", 0.275)}}}}});
    ASSERT_NE(view, nullptr);
    open();
    const struct
    {
        const char *key;
        const char *text;
    } cases[] = {{"cpu", "12%"}, {"gpu", "--"}, {"memory", "64%"}, {"temperature", "47°"}};
    for (const auto &c : cases) {
        QQuickItem *row = SceneItems::named(view, QStringLiteral("systemMeter-") + QString::fromLatin1(c.key));
        ASSERT_NE(row, nullptr) << c.key;
        // The value is looked up inside its row because the rows use the same object name for it;
        // a search from the view could not tell which meter it had found.
        QQuickItem *value = SceneItems::named(row, QStringLiteral("systemMeterValue"));
        ASSERT_NE(value, nullptr) << c.key;
        EXPECT_EQ(value->property("text").toString(), QString::fromUtf8(c.text)) << c.key;
    }
    // A monitor without meters yet: the placeholders.
    view->setProperty(
        "monitor",
        QVariantMap{
            {"diskUsed", 0.425}, {"diskFree", qint64(287'400'000'000)}, {"charging", false}, {"down", 0}, {"up", 0}});
    // The new map has no "meters" key at all. The cpu row must stay and fall from "12%" back to
    // "--" instead of keeping the last value.
    SceneItems::settle();
    // Looked up again and not carried over, since a new monitor may cause the rows to be built
    // anew.
    QQuickItem *cpu = SceneItems::named(view, QStringLiteral("systemMeter-cpu"));
    ASSERT_NE(cpu, nullptr);
    EXPECT_EQ(SceneItems::named(cpu, QStringLiteral("systemMeterValue"))->property("text").toString(),
              QStringLiteral("--"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The system page's quick actions lie inside the open panel in both
// languages and at both ends of the text scale: when the lines above push
// them down (the Chinese ones are taller), the panel grows to them, and no
// further.
TEST_F(NotchViewSceneTest, SystemPageQuickActionsLieInsideThePanel)
{
    const struct
    {
        const char *language;
        double textScale;
    } cases[] = {{"en", 1.0}, {"en", 1.4}, {"zh", 1.0}, {"zh", 1.4}};
    state.setPage(NotchPage::system);
    for (const auto &c : cases) {
        // Language and text scale are written before the load, so the view is laid out with them
        // from the start.
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.language));
        Defaults::shared().setValue(QStringLiteral("textScale"), c.textScale);
        QQuickItem *view = load({{"monitor", QVariantMap{{"diskUsed", 0.425},
                                                         {"diskFree", qint64(287'400'000'000)},
                                                         {"charging", false},
                                                         {"down", qint64(1'250'000)},
                                                         {"up", qint64(35'000)}}}});
        ASSERT_NE(view, nullptr);
        open();
        QQuickItem *area = SceneItems::named(view, QStringLiteral("notchPageArea"));
        QQuickItem *actions = SceneItems::named(view, QStringLiteral("systemActions"));
        ASSERT_NE(area, nullptr);
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->isVisible()) << c.language;
        // The row's own rectangle is expressed in the page area's coordinates, so 0 and the area's
        // height are the limits whatever items lie between the two.
        const QRectF inArea = actions->mapRectToItem(area, QRectF(0, 0, actions->width(), actions->height()));
        EXPECT_GE(inArea.top(), 0.0) << c.language << " " << c.textScale;
        // The condition further down separates two cases. With a notch 32 high, a panel of up to
        // 222 (32 + 190) has its ordinary height and may have room to spare under the row. A
        // taller one has grown for the row, so the row's bottom must meet the area's bottom to
        // within half a point; a larger gap would mean it grew too far.
        EXPECT_LE(inArea.bottom(), area->height()) << c.language << " " << c.textScale;
        // Grown no further than the row needs.
        if (state.panelSize().height() > state.notchSize().height() + 190)
            EXPECT_NEAR(inArea.bottom(), area->height(), 0.5) << c.language << " " << c.textScale;
    }
    Defaults::shared().remove(QStringLiteral("textScale"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The empty shelf's picture and lines stay inside their box in both layouts
// and languages; the lines are never the part left out.
TEST_F(NotchViewSceneTest, EmptyShelfContentStaysInsideItsBox)
{
    FileShelf::shared().clear();
    FileShelf::shared().setNotice(std::nullopt);
    for (const char *language : {"en", "zh"}) {
        for (bool classic : {false, true}) {
            Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
            // The layout is given twice: this setting is what NotchState sizes the panel by, and
            // the "classic" property below tells the view. No controller runs in this fixture to
            // carry the one over to the other.
            NotchSettings::notchClassicLayout.set(classic);
            state.setPage(NotchPage::shelf);
            QQuickItem *view = load({{"classic", classic}});
            ASSERT_NE(view, nullptr);
            open();
            const std::string name = std::string(language) + (classic ? " classic" : " standard");
            QQuickItem *box = SceneItems::named(view, QStringLiteral("shelfEmpty"));
            QQuickItem *content = SceneItems::named(view, QStringLiteral("shelfEmptyContent"));
            ASSERT_TRUE(box && content) << name;
            ASSERT_TRUE(box->isVisible()) << name;
            // Counts what is really visible. Hidden children are skipped by the bounds check, so
            // content that fits only because it was hidden would pass unless the count is checked
            // at the end.
            int shown = 0;
            for (QQuickItem *child : content->childItems()) {
                if (!child->isVisible())
                    continue;
                ++shown;
                // Measured against the outer box and not against the content item, so content that
                // is itself taller than the box is caught too.
                const QRectF inBox = child->mapRectToItem(box, child->boundingRect());
                EXPECT_GE(inBox.top(), 0.0) << name;
                EXPECT_LE(inBox.bottom(), box->height()) << name;
            }
            EXPECT_GE(shown, 2) << name;
            // Closed before the next view is loaded, so that the next open() is a change from
            // closed to open.
            state.setExpanded(false);
            state.setContentVisible(false);
        }
    }
    NotchSettings::notchClassicLayout.set(false);
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
}

// A shelf of several files with a notice shows its first two rows whole
// inside the list and the open panel, under a housing of the Mac's height
// and under the 24-point strip of a display without one, in both languages.
TEST_F(NotchViewSceneTest, ShelfRowsShowWholeInTheOpenPanel)
{
    FileShelf::shared().clear();
    QList<QUrl> urls;
    // Each file is created in the temporary home, so the dropped URLs point at files that exist.
    for (const char *name : {"Documents/Report.pdf", "Desktop/Plan.key", "Downloads/Photos.zip"})
        urls << QUrl::fromLocalFile(home.makeFile(QString::fromLatin1(name)));
    NotchController::acceptShelfDrop(urls, FileShelf::shared());
    NotchController::acceptShelfDrop({urls.first()}, FileShelf::shared()); // notice: "1 already on shelf"
    // Makes sure the notice is there: it takes up room above or below the rows, and without it the
    // layout would be easier than the one meant here.
    ASSERT_FALSE(FileShelf::shared().noticeText().isEmpty());
    for (const char *language : {"en", "zh"}) {
        for (double housing : {32.0, 24.0}) {
            Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
            // The notch's height has to be set before the view is loaded and opened, since the
            // panel is laid out around it. The pass is called "en 32" or "zh 24" in failures.
            state.setNotchSize(QSizeF(180, housing));
            state.setPage(NotchPage::shelf);
            QQuickItem *view = load();
            ASSERT_NE(view, nullptr);
            open();
            const std::string name = std::string(language) + " " + std::to_string(int(housing));
            QQuickItem *area = SceneItems::named(view, QStringLiteral("notchPageArea"));
            QQuickItem *list = SceneItems::named(view, QStringLiteral("shelfList"));
            ASSERT_TRUE(area && list) << name;
            // First the list is placed in the page area, then the rows in the list. Both are
            // needed: a row can be whole within a list that itself runs out of the panel.
            const QRectF listInArea = list->mapRectToItem(area, list->boundingRect());
            EXPECT_GE(listInArea.top(), 0.0) << name;
            EXPECT_LE(listInArea.bottom(), area->height() + 0.5) << name;
            QList<QQuickItem *> rows;
            // Answering false keeps the search going through all the rows. The search hands out
            // const references, hence the cast; the items themselves are not const.
            SceneItems::find(list, [&rows](const QQuickItem &item) {
                if (item.objectName() == QLatin1String("shelfRow"))
                    rows << const_cast<QQuickItem *>(&item);
                return false;
            });
            // The order in which the search meets the rows need not be their order on screen.
            // Sorting by y puts the topmost first, which holds because y is relative to the parent
            // and the rows are siblings.
            std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
            ASSERT_GE(rows.size(), 2) << name;
            for (int i = 0; i < 2; ++i) {
                // The top must not lie above the list nor the bottom more than half a point below
                // it, so a row cut by either edge fails.
                const QRectF inList = rows[i]->mapRectToItem(list, rows[i]->boundingRect());
                EXPECT_GE(inList.top(), 0.0) << name << " row " << i;
                EXPECT_LE(inList.bottom(), list->height() + 0.5) << name << " row " << i;
            }
            state.setExpanded(false);
            state.setContentVisible(false);
        }
    }
    // Back to 180 × 32, the size a new state has.
    state.setNotchSize(QSizeF(180, 32));
    FileShelf::shared().clear();
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// An original deleted while it waits on the shelf reads as gone when the
// panel opens on the page again; the entry stays.
TEST_F(NotchViewSceneTest, AShelvedOriginalDeletedMeanwhileShowsAsGoneOnOpening)
{
    FileShelf::shared().clear();
    const QString kept = home.makeFile(QStringLiteral("Documents/Report.pdf"));
    const QString gone = home.makeFile(QStringLiteral("Desktop/Old notes.txt"));
    NotchController::acceptShelfDrop({QUrl::fromLocalFile(kept), QUrl::fromLocalFile(gone)}, FileShelf::shared());
    state.setPage(NotchPage::shelf);
    QQuickItem *view = load();
    ASSERT_NE(view, nullptr);
    // Reads the detail line of every row afresh on each call, so the same question can be put
    // before and after the deletion.
    const auto details = [view] {
        QStringList texts;
        SceneItems::find(view, [&texts](const QQuickItem &item) {
            if (item.objectName() == QLatin1String("shelfRowDetail"))
                texts << item.property("text").toString();
            return false;
        });
        return texts;
    };
    open();
    // With both files in place no row may say so; this makes the count of one further down mean
    // something.
    EXPECT_FALSE(details().contains(QStringLiteral("Original moved or unavailable")));
    // The file is deleted while the panel is closed, and settling lets the closing take effect, so
    // the next open() really is a new opening. The view is not loaded again: the check has to come
    // from the opening and not from building the page.
    state.setExpanded(false);
    state.setContentVisible(false);
    SceneItems::settle();

    ASSERT_TRUE(QFile::remove(gone));
    open();
    const QStringList shown = details();
    // Exactly one: the deleted file's row says it and the kept file's row does not.
    EXPECT_EQ(shown.count(QStringLiteral("Original moved or unavailable")), 1) << shown.join('|').toStdString();
    EXPECT_EQ(FileShelf::shared().count(), 2);
    FileShelf::shared().clear();
}

TEST_F(NotchViewSceneTest, CollapsedActivitiesAndShapeFollowTheState)
{
    // open() is not called, so this is the collapsed notch, where an activity is what there is to
    // show.
    QQuickItem *view = load({{"junkCleaning", true}});
    ASSERT_NE(view, nullptr);
    // Cleaning alone shows the cleaning activity; a peek then wins over it.
    EXPECT_EQ(view->property("activity").toString(), QStringLiteral("cleaning"));
    EXPECT_NE(SceneItems::named(view, QStringLiteral("notchCleaning")), nullptr);
    state.setMessage(message(QStringLiteral("Freed 1,234.5 MB"), QStringLiteral("checkmark")));
    SceneItems::settle();
    EXPECT_EQ(view->property("activity").toString(), QStringLiteral("peek"));
    EXPECT_NE(SceneItems::named(view, QStringLiteral("notchPeek")), nullptr);
    // junkCleaning is still true here, so the peek wins by precedence and not because the cleaning
    // ended. The cleaning item must be gone from the tree, not just covered.
    EXPECT_EQ(SceneItems::named(view, QStringLiteral("notchCleaning")), nullptr);
    // With nothing going on and no housing, nothing is drawn.
    state.setMessage(std::nullopt);
    view->setProperty("junkCleaning", false);
    SceneItems::settle();
    // Needs all three: no message, no cleaning, and the missing housing set in SetUp.
    EXPECT_FALSE(view->property("shapeVisible").toBool());
}

TEST_F(NotchViewSceneTest, GlassOnlyWhereItCanShow)
{
    struct Case
    {
        const char *name;
        QVariantMap properties;
        bool glass;
    };
    // reduceTransparency is how the view is told that there is no compositor. The second and third
    // cases ask for frosted glass as well, so it is the other property that has to turn it down.
    const Case cases[] = {
        {"glass", {{"frostedGlass", true}}, true},
        {"glass with classic", {{"frostedGlass", true}, {"classic", true}}, false},
        {"glass without compositor", {{"frostedGlass", true}, {"reduceTransparency", true}}, false},
    };
    for (const Case &c : cases) {
        QQuickItem *view = load(c.properties);
        ASSERT_NE(view, nullptr);
        open();
        // Compared with null and not by visibility: where glass cannot show, neither it nor its
        // rim may be built.
        EXPECT_EQ(SceneItems::named(view, QStringLiteral("notchGlass")) != nullptr, c.glass) << c.name;
        EXPECT_EQ(SceneItems::named(view, QStringLiteral("notchRim")) != nullptr, c.glass) << c.name;
        QQuickItem *backdrop = SceneItems::named(view, QStringLiteral("notchBackdrop"));
        ASSERT_NE(backdrop, nullptr) << c.name;
        // The backdrop exists in every case and gives way to the glass through its opacity. One of
        // the two has to fill the shape, so they must switch together.
        EXPECT_EQ(backdrop->opacity(), c.glass ? 0.0 : 1.0) << c.name;
        state.setExpanded(false);
    }
}

// The panel's view is kept between openings: the page on show, and the
// hover preview, are made again in a new language rather than keeping the
// words they were made with.
TEST_F(NotchViewSceneTest, TheShownPageFollowsTheLanguage)
{
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    QQuickItem *view = load();
    ASSERT_NE(view, nullptr);
    state.setPage(NotchPage::tools);
    // An item without a text property gives an empty string here, which matches none of the words
    // searched for, so items of any type can be asked.
    const auto shows = [&](const QString &text) {
        return SceneItems::find(
                   view,
                   [&](const QQuickItem &item) { return item.isVisible() && item.property("text").toString() == text; })
               != nullptr;
    };
    // A case opens the page or the preview first and then switches to lang; shown must be visible
    // afterwards and gone must not.
    struct Case
    {
        const char *name;
        bool preview;
        const char *lang;
        QString shown;
        QString gone;
    };
    const QString everyday = "Everyday";
    const QString everydayZh = QString::fromUtf8("常用");
    // This name hides the fixture's open() inside the test, which is why the loop calls it through
    // this->.
    const QString open = "Open Control Center";
    const QString openZh = QString::fromUtf8("打开控制中心");
    // The order matters. The first case changes nothing and is the starting point; from there the
    // language goes to Chinese and back, and the preview does the same. Every case after the first
    // therefore starts with the words of the other language on screen.
    const Case cases[] = {
        {"tools page", false, "en", everyday, everydayZh},
        {"tools page", false, "zh", everydayZh, everyday},
        {"tools page", false, "en", everyday, everydayZh},
        {"preview", true, "zh", openZh, open},
        {"preview", true, "en", open, openZh},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.lang);
        // Opened before the language changes, so the page has already been made with the old words
        // and has to replace them.
        this->open(c.preview);
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(c.lang));
        SceneItems::settle();
        EXPECT_TRUE(shows(c.shown));
        EXPECT_FALSE(shows(c.gone));
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(NotchViewSceneTest, TabsSwitchPagesAndButtonsAskTheController)
{
    QQuickItem *view = load();
    ASSERT_NE(view, nullptr);
    open();
    // The new state is on home. The system tab lies to its right, so the page moves forward; music
    // lies to the left of system, so the next click moves back.
    SceneItems::click(harness.window(), view, QStringLiteral("notchTab_system"));
    EXPECT_EQ(state.page(), NotchPage::system);
    EXPECT_TRUE(state.forward());
    SceneItems::click(harness.window(), view, QStringLiteral("notchTab_music"));
    EXPECT_EQ(state.page(), NotchPage::music);
    EXPECT_FALSE(state.forward());

    // Signals declared in QML have no C++ member to point at, so the spies are given their
    // signatures as strings.
    QSignalSpy pins(view, SIGNAL(pinToggled()));
    QSignalSpy collapses(view, SIGNAL(collapseRequested()));
    // The view only asks: pinning and collapsing are left to whoever listens to these signals.
    // Here nobody but the spies does, so the emissions are what is counted.
    SceneItems::click(harness.window(), view, QStringLiteral("notchPin"));
    SceneItems::click(harness.window(), view, QStringLiteral("notchCollapse"));
    EXPECT_EQ(pins.count(), 1);
    EXPECT_EQ(collapses.count(), 1);
}

TEST(NotchPanelSceneTest, TheStartedNotchShowsItsViewInThePanelAndHearsItsButtons)
{
    TempHome home;
    QmlWarnings warnings;
    QQuickWindow window;
    window.resize(600, 440);
    // Both fakes are handed to the controller and not deleted by the test. The pointer to the
    // windows is kept just to fill in the scene and the screen. The window is declared before the
    // controller, so it outlives the controller that places a view in it.
    auto *windows = new FakeNotchWindows;
    windows->scene = &window;
    windows->screenList = {ScreenInfo{QRectF(0, 0, 1280, 800), QRectF(0, 0, 1280, 800)}};
    FileShelf shelf;
    NotchController notch{windows, new FakePointer, shelf};
    notch.start();
    notch.expand(false);
    // Set directly, so the test need not wait for the controller to bring the content in.
    notch.state()->setContentVisible(true);
    window.show();
    // The clicks further down need a window that is on show and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    SceneItems::settle();

    QQuickItem *root = window.contentItem();
    ASSERT_NE(SceneItems::named(root, QStringLiteral("notchBackdrop")), nullptr);
    SceneItems::click(&window, root, QStringLiteral("notchPin"));
    // The same button as in the fixture's test, but with a controller listening: the click now
    // changes the state.
    EXPECT_TRUE(notch.state()->pinned());
    SceneItems::click(&window, root, QStringLiteral("notchCollapse"));
    EXPECT_FALSE(notch.state()->expanded());
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
    // The layout setting reaches the view; with no compositor (no X server
    // here) the glass is never built.
    QQuickItem *view = notch.panelView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->property("reduceTransparency").toBool());
    EXPECT_FALSE(view->property("classic").toBool());
    // Written while the view exists. The property is read straight afterwards, without settling,
    // so the setting has to be passed on at once.
    NotchSettings::notchClassicLayout.set(true);
    EXPECT_TRUE(view->property("classic").toBool());
    // Stopping the notch takes its view away.
    notch.stop();
    // The content item belongs to the window and stays; what must be gone is the view the
    // controller put in it.
    EXPECT_TRUE(root->childItems().isEmpty());
}

// A display without a housing shows nothing of a resting notch, so its view
// is made only once there is something to show; with a housing at once.
TEST(NotchPanelSceneTest, TheViewIsMadeOnceThePanelHasSomethingToShow)
{
    TempHome home;
    QQuickWindow window;
    window.resize(600, 440);
    // The bus address leads nowhere, so the notifier the timer needs cannot reach a real desktop's
    // notifications.
    platform::NotificationCenter center{QStringLiteral("unix:path=/nonexistent/bus")};
    Notifier notifier{center, false};
    const ScreenInfo plain{QRectF(0, 0, 1280, 800), QRectF(0, 0, 1280, 800)};
    // A copy of the plain screen with a gap at the top: the free areas run from 0 to 550 and from
    // 730 to 1280, which leaves 180 between them, and the inset makes it 32 high.
    ScreenInfo housing = plain;
    housing.topSafeInset = 32;
    housing.auxiliaryTopLeft = QRectF(0, 0, 550, 32);
    housing.auxiliaryTopRight = QRectF(730, 0, 550, 32);
    struct Case
    {
        const char *name;
        ScreenInfo screen;
        std::function<void(NotchController &, FocusTimer &)> act;
    };
    // The first four act on a plain screen and each gives a reason of its own to show something.
    // The last does nothing, because with a housing starting is reason enough.
    const Case cases[] = {
        {"a hover", plain, [](NotchController &notch, FocusTimer &) { notch.beginHover(); }},
        {"an opening", plain, [](NotchController &notch, FocusTimer &) { notch.expand(false); }},
        {"a peek", plain,
         [](NotchController &notch, FocusTimer &) {
             Toast toast;
             toast.title = QStringLiteral("Cleaned");
             notch.peek(toast, 3);
         }},
        {"a focus session", plain,
         [](NotchController &, FocusTimer &timer) { timer.start(25, FocusTimer::Kind::pomodoro); }},
        {"a housing", housing, [](NotchController &, FocusTimer &) {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new controller for every case, on the same window; the earlier one has been stopped by
        // then and its view removed.
        auto *windows = new FakeNotchWindows;
        windows->scene = &window;
        windows->screenList = {c.screen};
        FileShelf shelf;
        NotchController notch{windows, new FakePointer, shelf};
        FocusTimer timer{notch, notifier};
        // Connected before start(), since with a housing the view is made during that call and the
        // signal would otherwise be missed.
        QSignalSpy made(&notch, &NotchController::panelViewCreated);
        notch.start();
        // An inset of 0 means no housing. In that case starting must create no view and leave the
        // window empty, which also shows that the previous case cleaned up after itself.
        if (c.screen.topSafeInset == 0) {
            EXPECT_EQ(notch.panelView(), nullptr);
            EXPECT_TRUE(window.contentItem()->childItems().isEmpty());
        }
        c.act(notch, timer);
        ASSERT_NE(notch.panelView(), nullptr);
        EXPECT_EQ(notch.panelView()->parentItem(), window.contentItem());
        EXPECT_EQ(made.count(), 1);
        // Nothing makes a second one.
        notch.collapse();
        // A hover is what made the view in the first case; after a collapse it must find the
        // existing one and announce nothing new.
        notch.beginHover();
        EXPECT_EQ(made.count(), 1);
        // Empties the window's content item again, which the next case's check for an empty window
        // depends on.
        notch.stop();
    }
}

} // namespace
