/*
 * Opens widget cards on a QuickWidgetDesktop and checks the texts, colours, sizes and signals they
 * give for chosen data. A test fills a WidgetLiveState::Values, hands it to the shared live state,
 * opens a config, lets the scene settle and then looks items up by object name in the card's
 * window. The language, the text scale and the live state are shared by the whole process, so a
 * test sets what it depends on and puts a changed text scale back. Each test ends by expecting
 * that the harness collected no warnings.
 */
#include "foundation/Defaults.h"
#include "support/SceneItems.h"
#include "support/ViewHarness.h"
#include "widgets/DesktopWidgetConfig.h"
#include "widgets/QuickWidgetDesktop.h"
#include "widgets/WidgetLiveState.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Decimal, not 2^30: 8 * GB is 8'000'000'000 bytes, which the texts here call 8 GB.
constexpr qint64 GB = 1'000'000'000LL;

// The setting stays until the next write, so it also reaches whatever runs afterwards in the same
// process.
void useLanguage(const char *language)
{
    Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
}

// The baseline the tests start from: no warning, no advice item and a finished scan. Its plan of
// 2.34 GB is well above the 50 MB at which the cleanable card begins to show an amount. Tests
// change single fields of the copy they get; fields not set here keep the struct's defaults.
WidgetLiveState::Values calm()
{
    WidgetLiveState::Values v;
    v.adviceMood = QStringLiteral("proud");
    v.adviceTitle = QStringLiteral("All good");
    v.adviceDetail = QStringLiteral("Plenty of space — nothing to do");
    v.freeBytes = 182'400'000'000LL;
    v.usedFraction = 0.64;
    v.junkScannedOnce = true;
    v.planBytes = 2'340'000'000LL;
    return v;
}

// Each call makes a new id, and windows are looked up by id. Keep the returned config and use that
// same one for open, window and close.
DesktopWidgetConfig small(WidgetKind kind, WidgetStyle style = WidgetStyle::glass)
{
    return {QUuid::createUuid(), WidgetSize::small, style, {100, 100}, {}, kind};
}

// Gives an empty string for an item that is missing or hidden as well as for one without text, so
// expecting "" means "nothing to read there". A misspelt name would therefore satisfy such an
// expectation too; the rows that expect words are what prove the names.
QString text(QQuickWindow *window, const char *name)
{
    QQuickItem *item = SceneItems::named(window->contentItem(), QString::fromLatin1(name));
    return item && item->isVisible() ? item->property("text").toString() : QString();
}

} // namespace

// The card is opened once and stays open while the values change under it, so each row also checks
// the step from the state before it.
TEST(WidgetContentsViewTest, CleanableStatesAndThreshold)
{
    ViewHarness harness;
    useLanguage("en");
    QuickWidgetDesktop desktop;
    desktop.setLook(true, false);
    // The last two rows sit on either side of the limit: 49'999'999 bytes still reads "All clean",
    // 50'000'000 reads "Can free". The rescan row has a plan of 5 GB at hand, yet "Checking…" wins
    // as long as the scan runs.
    const struct
    {
        const char *name;
        bool scannedOnce, scanning;
        qint64 plan;
        // An empty string means the text is absent from the card in that state, since text()
        // returns one for hidden items.
        const char *headline, *caption, *note;
    } cases[] = {
        {"before any scan", false, false, 0, "Not checked", "", "Tap to take a look"},
        {"first scan running", false, true, 0, "", "Checking…", ""},
        {"rescan running", true, true, 5 * GB, "", "Checking…", ""},
        {"just below", true, false, 49'999'999, "All clean", "", "Nothing to clean"},
        {"at the threshold", true, false, 50'000'000, "", "Can free", "Caches · undoable"},
    };
    const DesktopWidgetConfig config = small(WidgetKind::cleanable);
    desktop.open(config);
    QQuickWindow *window = desktop.window(config.id);
    ASSERT_TRUE(window);
    for (const auto &c : cases) {
        WidgetLiveState::Values v = calm();
        v.junkScannedOnce = c.scannedOnce;
        v.junkScanning = c.scanning;
        v.planBytes = c.plan;
        WidgetLiveState::shared().setValues(v);
        SceneItems::settle();
        EXPECT_EQ(text(window, "cleanableHeadline"), QString::fromUtf8(c.headline)) << c.name;
        EXPECT_EQ(text(window, "cleanableCaption"), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(text(window, "cleanableNote"), QString::fromUtf8(c.note)) << c.name;
    }
    // Reads the amount left by the last row, so the threshold row has to stay at the end of the
    // table. Number and unit are separate properties; joined without a space, 50'000'000 bytes
    // give "50MB".
    QQuickItem *amount = SceneItems::named(window->contentItem(), "cleanableAmount");
    ASSERT_TRUE(amount);
    EXPECT_TRUE(amount->isVisible());
    EXPECT_EQ(amount->property("number").toString() + amount->property("unit").toString(), QStringLiteral("50MB"));
    desktop.close(config.id);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(WidgetContentsViewTest, VerdictTitleColourAndTextScale)
{
    ViewHarness harness;
    useLanguage("en");
    QuickWidgetDesktop desktop;
    desktop.setLook(true, false);
    const DesktopWidgetConfig config = small(WidgetKind::pemmo);
    // The title does not simply follow the scale. At 1.4 it is expected at 20.4, which is 17 × 1.2
    // and not 17 × 1.4 = 23.8, and at 0.9 it stays at 17 instead of shrinking to 15.3.
    const struct
    {
        bool warn;
        double textScale;
        double titleSize;
    } cases[] = {{false, 1.0, 17}, {true, 1.0, 17}, {false, 1.4, 20.4}, {true, 0.9, 17}};
    for (const auto &c : cases) {
        Defaults::shared().setValue(QStringLiteral("textScale"), c.textScale);
        WidgetLiveState::Values v = calm();
        v.adviceWarn = c.warn;
        v.adviceTitle = c.warn ? QStringLiteral("Very low on space") : QStringLiteral("All good");
        WidgetLiveState::shared().setValues(v);
        desktop.open(config); // text sizes are read when the card is built
        QQuickWindow *window = desktop.window(config.id);
        ASSERT_TRUE(window);
        SceneItems::settle();
        QQuickItem *title = SceneItems::named(window->contentItem(), "adviceTitle");
        ASSERT_TRUE(title);
        // Compares two booleans, so it checks both ways: the warning title must have this orange
        // and the calm one must not.
        EXPECT_EQ(title->property("color").value<QColor>() == QColor("#ff9500"), c.warn) << c.textScale;
        // pixelSize() is a whole number, hence the tolerance: 20 is 0.4 away from 20.4 and passes,
        // 23 would not.
        EXPECT_NEAR(title->property("font").value<QFont>().pixelSize(), c.titleSize, 0.6) << c.textScale;
        // Closed in every turn so that the next open builds a new card for the same id, with the
        // new text scale.
        desktop.close(config.id);
    }
    // Later tests in this process expect the normal size.
    Defaults::shared().setValue(QStringLiteral("textScale"), 1.0);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The verdict's detail takes its second line before it is drawn smaller: a
// detail that two lines hold at 11 pt is drawn so; only a longer one shrinks
// (to 0.8 at the least) and never goes past two lines.
TEST(WidgetContentsViewTest, VerdictDetailWrapsBeforeItShrinks)
{
    ViewHarness harness;
    QuickWidgetDesktop desktop;
    desktop.setLook(true, false);
    const DesktopWidgetConfig config = small(WidgetKind::pemmo);
    // fullSize marks the details that must be drawn unshrunk; the last one is too long for two
    // lines at full size and is only held to the lower limit.
    const struct
    {
        const char *lang;
        const char *detail;
        bool fullSize;
    } cases[] = {
        {"en", "38.73 GB free — nothing to do", true},
        {"en", "30.16 GB left — free up 10 GB", true},
        {"zh", "还剩 30.16 GB，建议腾出 10 GB", true},
        {"en", "Only 8.2 GB left — tap to free some and keep the Mac going smoothly today", false},
    };
    for (const auto &c : cases) {
        // The language changes before the card is opened, so the card is built with it.
        useLanguage(c.lang);
        WidgetLiveState::Values v = calm();
        v.adviceDetail = QString::fromUtf8(c.detail);
        WidgetLiveState::shared().setValues(v);
        desktop.open(config);
        QQuickWindow *window = desktop.window(config.id);
        ASSERT_TRUE(window);
        SceneItems::settle();
        QQuickItem *detail = SceneItems::named(window->contentItem(), "adviceDetail");
        ASSERT_TRUE(detail);
        // The height of one line in the font the item asks for. Comparing it with the height
        // really drawn shows the shrinking: with lines of 14 and two of them, full size needs at
        // least 28 × 0.95 = 26.6, and the smallest size allowed is 28 × 0.8 - 2 = 20.4.
        const double lineHeight = QFontMetricsF(detail->property("font").value<QFont>()).height();
        const double drawn = detail->property("contentHeight").toDouble();
        const int lines = detail->property("lineCount").toInt();
        EXPECT_LE(lines, 2) << c.detail;
        if (c.fullSize) {
            // The item's own line count has to agree with the lines that lineLengths finds in its
            // layout.
            EXPECT_EQ(lines, int(SceneItems::lineLengths(*detail).size())) << c.detail;
            // Leaves five per cent for rounding between the font's metrics and the laid out text.
            EXPECT_GE(drawn, lines * lineHeight * 0.95) << c.detail;
        }
        // Holds for every detail, shrunk or not: never below 0.8 of the full height, less two
        // pixels of slack.
        EXPECT_GE(drawn, lines * lineHeight * 0.8 - 2) << c.detail;
        desktop.close(config.id);
    }

    // At the largest text size a Chinese detail that needs its second line
    // breaks after its comma, never leaving a character of its last word
    // alone (还剩 44.72 GB，不用 / 管).
    useLanguage("zh");
    // Has to be written before the cards below are opened, because they read the text scale when
    // they are built.
    Defaults::shared().setValue(QStringLiteral("textScale"), 1.4);
    for (const char *words : {"还剩 44.72 GB，不用管", "空间充足，不用管", "还剩 30.16 GB，建议腾出 10 GB"}) {
        WidgetLiveState::Values v = calm();
        v.adviceDetail = QString::fromUtf8(words);
        WidgetLiveState::shared().setValues(v);
        desktop.open(config);
        QQuickWindow *window = desktop.window(config.id);
        ASSERT_TRUE(window);
        SceneItems::settle();
        QQuickItem *detail = SceneItems::named(window->contentItem(), "adviceDetail");
        ASSERT_TRUE(detail);
        const QString shown = detail->property("text").toString();
        // The shown text may carry word joiners (U+2060), which have no width and forbid a line
        // break where they stand. They are taken out of a copy before comparing, as remove()
        // changes the string it is called on.
        EXPECT_EQ(QString(shown).remove(QChar(0x2060)), QString::fromUtf8(words));
        // The lengths are applied to the text as shown, joiners included, so the first line is cut
        // from shown and not from the cleaned copy. U+FF0C is the full-width comma. A detail that
        // fits on one line has no break to check and is passed over.
        const QList<int> lines = SceneItems::lineLengths(*detail);
        if (lines.size() == 2)
            EXPECT_TRUE(shown.left(lines.first()).trimmed().endsWith(QChar(0xFF0C))) << words;
        desktop.close(config.id);
    }
    // Both settings outlive this test, so they go back to the usual scale and English.
    Defaults::shared().setValue(QStringLiteral("textScale"), 1.0);
    useLanguage("en");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(WidgetContentsViewTest, SpaceCaptionAndClicks)
{
    ViewHarness harness;
    useLanguage("en");
    QuickWidgetDesktop desktop;
    desktop.setLook(false, false);
    const DesktopWidgetConfig config = small(WidgetKind::space);
    WidgetLiveState::Values v = calm();
    // Kept in a variable because the same values are sent again below with only spaceTight
    // changed.
    WidgetLiveState::shared().setValues(v);
    desktop.open(config);
    QQuickWindow *window = desktop.window(config.id);
    ASSERT_TRUE(window);
    SceneItems::settle();
    EXPECT_EQ(text(window, "spaceCaption"), QStringLiteral("Available"));
    v.spaceTight = true;
    WidgetLiveState::shared().setValues(v);
    // Read without settling in between: the caption must have changed by the time setValues
    // returns.
    EXPECT_EQ(text(window, "spaceCaption"), QStringLiteral("Space is tight"));

    // A click without a move opens what the widget shows.
    QSignalSpy opened(&WidgetLiveState::shared(), &WidgetLiveState::opened);
    SceneItems::click(window, window->contentItem(), "widgetDragArea");
    // An ASSERT, because the next line takes the first entry and there must be one. Its argument
    // is the kind's raw value.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().first().toString(), QStringLiteral("space"));
    desktop.close(config.id);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// Saves 24 pictures: two languages, three kinds, two styles and two looks. The pictures are not
// compared with anything here; the test fails only if a window is missing or a warning was logged.
TEST(WidgetContentsViewTest, SmallWidgetPictures)
{
    ViewHarness harness;
    QuickWidgetDesktop desktop;
    // Changed from calm() once; the loop below fills in just the two texts that depend on the
    // language.
    WidgetLiveState::Values tight = calm();
    tight.adviceMood = QStringLiteral("worried");
    tight.adviceWarn = true;
    tight.spaceTight = true;
    tight.freeBytes = 8 * GB;
    tight.usedFraction = 0.98;
    for (const char *lang : {"en", "zh"}) {
        useLanguage(lang);
        // Wrapped in a QByteArray so that the characters are compared; == on two char pointers
        // would compare addresses.
        const bool zh = QByteArray(lang) == "zh";
        tight.adviceTitle = zh ? QStringLiteral("空间很紧张") : QStringLiteral("Very low on space");
        tight.adviceDetail =
            zh ? QStringLiteral("只剩 8 GB，点我腾一些") : QStringLiteral("Only 8 GB left — tap to free some");
        // One folder for each language, since the file names are the same in both and would
        // overwrite each other.
        const QString folder = SceneItems::screensDir(QStringLiteral("widgets/%1").arg(lang));
        for (WidgetKind kind : {WidgetKind::pemmo, WidgetKind::space, WidgetKind::cleanable}) {
            // The verdict and free space show a warning, the cleanable widget an amount.
            WidgetLiveState::shared().setValues(kind == WidgetKind::cleanable ? calm() : tight);
            for (WidgetStyle style : {WidgetStyle::glass, WidgetStyle::tinted}) {
                for (bool full : {true, false}) {
                    desktop.setLook(full, false);
                    // Made inside the innermost loop, so each picture comes from a card with its
                    // own id.
                    const DesktopWidgetConfig config = small(kind, style);
                    desktop.open(config);
                    QQuickWindow *window = desktop.window(config.id);
                    ASSERT_TRUE(window);
                    SceneItems::settle();
                    SceneItems::savePicture(
                        window, folder,
                        QStringLiteral("%1-small-%2-%3")
                            .arg(WidgetKinds::rawValue(kind), WidgetStyles::rawValue(style), full ? "full" : "muted"));
                    desktop.close(config.id);
                }
            }
        }
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// First walks through 16 combinations of language, state, style and look, checking which half of
// the card is visible and saving a picture of each. Then it presses the button of an item and
// expects one signal.
TEST(WidgetContentsViewTest, AdviceCardAndPictures)
{
    ViewHarness harness;
    QuickWidgetDesktop desktop;
    // Keeps one id for the whole test. The loop copies it and changes only the style, so every
    // open has to be paired with a close before the next.
    const DesktopWidgetConfig glass{QUuid::createUuid(), WidgetSize::medium, WidgetStyle::glass, {100, 100}, {},
                                    WidgetKind::advice};
    for (const char *lang : {"en", "zh"}) {
        useLanguage(lang);
        const bool zh = QByteArray(lang) == "zh";
        WidgetLiveState::Values item = calm();
        item.spaceTight = true;
        item.freeBytes = 18 * GB;
        item.usedFraction = 0.93;
        // This flag alone decides whether the card shows the item or the all-good state; the other
        // item fields just fill it in.
        item.hasItem = true;
        item.itemSymbol = QStringLiteral("arrow.up.bin");
        item.itemTitle = zh ? QStringLiteral("帮我腾出 10 GB") : QStringLiteral("Free up 10 GB");
        item.itemDetail =
            zh ? QStringLiteral("空间偏紧，Pemmo帮你挑能删的") : QStringLiteral("Pemmo picks what's safe");
        item.itemWarn = true;
        const QString folder = SceneItems::screensDir(QStringLiteral("widgets/%1").arg(lang));
        // The all-good pictures use the calm values, whose hasItem was never set; they get
        // "-allgood" at the end of their names.
        for (const WidgetLiveState::Values &values : {item, calm()}) {
            WidgetLiveState::shared().setValues(values);
            for (WidgetStyle style : {WidgetStyle::glass, WidgetStyle::tinted}) {
                for (bool full : {true, false}) {
                    desktop.setLook(full, false);
                    DesktopWidgetConfig config = glass;
                    config.style = style;
                    desktop.open(config);
                    QQuickWindow *window = desktop.window(config.id);
                    ASSERT_TRUE(window);
                    SceneItems::settle();
                    // Only visible items are found: the state shows one of the two.
                    EXPECT_EQ(SceneItems::named(window->contentItem(), "adviceItem") != nullptr, values.hasItem);
                    EXPECT_EQ(SceneItems::named(window->contentItem(), "adviceAllGood") != nullptr, !values.hasItem);
                    SceneItems::savePicture(window, folder,
                                            QStringLiteral("advice-medium-%1-%2%3")
                                                .arg(WidgetStyles::rawValue(style), full ? "full" : "muted",
                                                     values.hasItem ? "" : "-allgood"));
                    desktop.close(config.id);
                }
            }
        }
    }
    // "Go" performs the item.
    WidgetLiveState::Values item = calm();
    item.hasItem = true;
    item.itemTitle = QStringLiteral("Clean 600 MB of caches");
    WidgetLiveState::shared().setValues(item);
    desktop.open(glass);
    QQuickWindow *window = desktop.window(glass.id);
    SceneItems::settle();
    // Starts counting after the card is open, so exactly one signal means one press performs the
    // item once.
    QSignalSpy performed(&WidgetLiveState::shared(), &WidgetLiveState::itemPerformed);
    SceneItems::click(window, window->contentItem(), "adviceGoArea");
    EXPECT_EQ(performed.size(), 1);
    desktop.close(glass.id);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// Sends the window the events a drag from outside would bring, in their real order: enter, move,
// then drop. The overlay must be there between enter and drop and gone afterwards.
TEST(WidgetContentsViewTest, ADroppedFileDimsTheCardAndGoesToTheUninstaller)
{
    ViewHarness harness;
    useLanguage("en");
    QuickWidgetDesktop desktop;
    desktop.setLook(true, false);
    WidgetLiveState::shared().setValues(calm());
    const DesktopWidgetConfig config = small(WidgetKind::space);
    desktop.open(config);
    QQuickWindow *window = desktop.window(config.id);
    ASSERT_TRUE(window);
    SceneItems::settle();

    // The events keep only a pointer to this object, so it has to live until the drop has been
    // handled.
    QMimeData data;
    const QUrl app = QUrl::fromLocalFile(QStringLiteral("/Applications/Demo.app"));
    // Two files on purpose: the card must report the first and ignore the second.
    data.setUrls({app, QUrl::fromLocalFile(QStringLiteral("/Applications/Other.app"))});
    // Window coordinates; the middle is over the card whatever its size.
    const QPoint middle(window->width() / 2, window->height() / 2);
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent handles the event before it returns, so each step is complete when the next one is
    // built.
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    SceneItems::settle();
    EXPECT_TRUE(SceneItems::named(window->contentItem(), "dropOverlay"));
    SceneItems::savePicture(window, SceneItems::screensDir(QStringLiteral("widgets/en")), "space-small-drop");

    // Set up before the drop is sent, since the signal may come during sendEvent and would
    // otherwise be missed.
    QSignalSpy dropped(&WidgetLiveState::shared(), &WidgetLiveState::appDropped);
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    SceneItems::settle();
    ASSERT_EQ(dropped.size(), 1); // only the first item counts
    EXPECT_EQ(dropped.first().first().toUrl(), app);
    // Drawn only while something hovers; a drop has to take it away just as leaving would.
    EXPECT_FALSE(SceneItems::named(window->contentItem(), "dropOverlay"));
    desktop.close(config.id);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// The feedback is set apart from the values, so the badge can come and go while the figures under
// it stay as they are.
TEST(WidgetContentsViewTest, ACleanUpShowsItsBadgeAtTheFoot)
{
    ViewHarness harness;
    useLanguage("en");
    QuickWidgetDesktop desktop;
    desktop.setLook(true, false);
    WidgetLiveState &live = WidgetLiveState::shared();
    live.setValues(calm());
    const DesktopWidgetConfig config = small(WidgetKind::cleanable);
    desktop.open(config);
    QQuickWindow *window = desktop.window(config.id);
    ASSERT_TRUE(window);
    SceneItems::settle();
    // Makes sure that the badge found below comes from the feedback and was not there from the
    // start.
    EXPECT_FALSE(SceneItems::named(window->contentItem(), "cleanupBadge"));
    live.setFeedback(QVariantMap{{"id", "c1"}, {"title", "Freed 1.2 GB"}, {"symbol", "checkmark.circle.fill"}});
    SceneItems::settle();
    QQuickItem *badge = SceneItems::named(window->contentItem(), "cleanupBadge");
    ASSERT_TRUE(badge);
    // Converts to false only for Qt::NoButton: the badge takes no presses itself, so they can
    // reach the card beneath it.
    EXPECT_FALSE(badge->acceptedMouseButtons());
    SceneItems::savePicture(window, SceneItems::screensDir(QStringLiteral("widgets/en")), "cleanable-small-badge");
    // An invalid QVariant means no feedback. Clearing it checks that the badge goes, and it also
    // keeps the shared live state from showing one in a later test.
    live.setFeedback(QVariant());
    SceneItems::settle();
    EXPECT_FALSE(SceneItems::named(window->contentItem(), "cleanupBadge"));
    desktop.close(config.id);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

// A widget stays on the desktop for the whole run: a change of language
// reaches the texts its card and its menu pick for themselves, not only the
// figures the live state writes.
TEST(WidgetContentsViewTest, TheCardAndItsMenuFollowTheLanguage)
{
    ViewHarness harness;
    useLanguage("en");
    QuickWidgetDesktop desktop;
    desktop.setLook(false, false);
    WidgetLiveState::shared().setValues(calm());
    const DesktopWidgetConfig config = small(WidgetKind::cleanable);
    desktop.open(config);
    QQuickWindow *window = desktop.window(config.id);
    ASSERT_TRUE(window);
    // Opens the widget's menu with a right click, reads the text of its first entry and closes it
    // again. Returns an empty string if no menu came up, which then fails the comparison with the
    // expected entry.
    const auto menuFirstEntry = [&] {
        // The pointer is moved onto the card before the click, as a real one would be.
        QTest::mouseMove(window, QPoint(60, 60));
        QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, QPoint(60, 60));
        SceneItems::settle();
        QString first;
        for (QWindow *menu : QGuiApplication::topLevelWindows()) {
            // Windows that are hidden can still be in the list of top-level windows, so the name
            // alone is not enough to find the open menu.
            if (menu->objectName() == QLatin1String("widgetMenu") && menu->isVisible()) {
                first = menu->property("entries").toList().value(0).toMap().value(QStringLiteral("text")).toString();
                // Closed here so that the call for the next language finds a newly opened menu and
                // not this one.
                QMetaObject::invokeMethod(menu, "close");
            }
        }
        SceneItems::settle();
        return first;
    };
    // Goes to Chinese and back to English: the third row shows that the texts follow every change
    // and not just the first.
    const struct
    {
        const char *lang;
        const char *caption, *note, *menu;
    } cases[] = {
        {"en", "Can free", "Caches · undoable", "Edit Widget…"},
        {"zh", "能腾出", "都是缓存 · 可撤销", "编辑小组件…"},
        {"en", "Can free", "Caches · undoable", "Edit Widget…"},
    };
    for (const auto &c : cases) {
        // Names the language in any failure below, as the expectations carry no message of their
        // own.
        SCOPED_TRACE(c.lang);
        useLanguage(c.lang);
        // The card is not reopened after the change; its texts have to be renewed in place.
        SceneItems::settle();
        EXPECT_EQ(text(window, "cleanableCaption"), QString::fromUtf8(c.caption));
        EXPECT_EQ(text(window, "cleanableNote"), QString::fromUtf8(c.note));
        EXPECT_EQ(menuFirstEntry(), QString::fromUtf8(c.menu));
    }
    desktop.close(config.id);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}
