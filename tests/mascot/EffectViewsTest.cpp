/*
 * Loads the mascot's effect views as live Qt Quick items, each in a fresh harness, and checks
 * their geometry, line breaks, animation end states and handling of the mouse. The tests reach the
 * views through property and object names, so a renamed QML property or object shows up here as a
 * failure and not as a compile error. Animations are polled until they reach their end state, with
 * generous limits for slow machines. Each harness must also finish without warnings, which catches
 * a broken binding even where the checked values are right.
 */
#include "support/SceneItems.h"
#include "support/ViewHarness.h"

#include <QDir>
#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>

namespace {

TEST(EffectViewsTest, ShearMovesTheTopAndKeepsTheBottom)
{
    const struct
    {
        // The lean is the sideways shift per point of height above the bottom: 0.2 over 100 points
        // moves the top by 20 and leaves the bottom at 0.
        double lean;
        QPointF top;
        QPointF bottom;
    } rows[] = {{0, {0, 0}, {0, 100}}, {0.2, {20, 0}, {0, 100}}};
    for (const auto &row : rows) {
        ViewHarness harness;
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Mascot"), QStringLiteral("PemmoShear"),
                                        {{QStringLiteral("lean"), row.lean}}, QSize(100, 100));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        for (const auto &[point, expected] :
             {std::pair{QPointF(0, 0), row.top}, std::pair{QPointF(0, 100), row.bottom}}) {
            // mapToScene applies the item's transforms, so the shear shows in the mapped point
            // although the item's own x and y stay as they were.
            const QPointF moved = view->mapToScene(point);
            EXPECT_NEAR(moved.x(), expected.x(), 1e-4) << row.lean << " at y " << point.y();
            EXPECT_NEAR(moved.y(), expected.y(), 1e-4) << row.lean << " at y " << point.y();
        }
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
}

// A line too long for one line of the bubble takes two about even lines,
// never its last character or word alone on the second ("嗝～吃掉了 17.4
// MB，好 / 饱"), and Chinese breaks between its phrases, not inside one
// ("下班了就别想工作 / 了，…"); one that fits stays on one, and none is cut short.
TEST(EffectViewsTest, TheBubbleSplitsASayingIntoEvenLines)
{
    const char *sayings[] = {"嗝～吃掉了 17.4 MB，好饱",
                             "嗝～吃掉了 999.9 MB，好饱",
                             "别跟自己较劲，你已经挺不容易了",
                             "*burp* Ate 17.4 MB, so full",
                             "Go easy on yourself. You're doing fine",
                             "嗝～好饱",
                             "下班了就别想工作了，回家好好吃顿饭",
                             "别把情绪留到明天，今天的事今天了"};
    // Where a Chinese saying that takes two lines breaks: after its comma.
    const struct
    {
        const char *saying;
        const char *firstLine;
    } phrasings[] = {{"下班了就别想工作了，回家好好吃顿饭", "下班了就别想工作了，"},
                     {"别把情绪留到明天，今天的事今天了", "别把情绪留到明天，"},
                     {"别跟自己较劲，你已经挺不容易了", "别跟自己较劲，"}};
    // A narrow bubble forces two lines where a wide one may hold the saying on one, so each saying
    // is tried at every width.
    for (const double maxWidth : {154.0, 176.0, 200.0, 240.0}) {
        ViewHarness harness;
        QQuickItem *bubble = harness.load(QStringLiteral("Vesk.Mascot"), QStringLiteral("PemmoBubble"),
                                          {{QStringLiteral("maxWidth"), maxWidth}}, QSize(260, 90));
        ASSERT_NE(bubble, nullptr) << harness.errors().toStdString();
        for (const char *saying : sayings) {
            const QString text = QString::fromUtf8(saying);
            SCOPED_TRACE(testing::Message() << maxWidth << " " << saying);
            // One bubble takes all the sayings in turn, so it must lay itself out again when its
            // text changes, not only when it is created.
            bubble->setProperty("text", text);
            SceneItems::settle();
            QQuickItem *label = SceneItems::named(bubble, QStringLiteral("bubbleText"));
            ASSERT_NE(label, nullptr);
            EXPECT_FALSE(label->property("truncated").toBool());
            // 24 points of the bubble's greatest width have to stay free beside the label.
            EXPECT_LE(label->width(), maxWidth - 24);
            // The lines as the label lays them out at its width.
            const QList<int> lengths = SceneItems::lineLengths(*label);
            // The helper's line lengths are only worth checking if they agree with the label's own
            // line count, so this comes before the checks that use them.
            EXPECT_EQ(lengths.size(), label->property("lineCount").toInt());
            if (lengths.size() == 2) {
                // The second line must hold at least a third of the saying: of the 16 characters
                // in the first saying at least 6, as 6 × 3 = 18 reaches 16 and 5 × 3 = 15 does
                // not.
                EXPECT_GE(lengths.last() * 3, text.size()) << lengths.first() << "/" << lengths.last();
            }
            // Chinese breaks between its phrases when two lines hold them so.
            const auto phrase = std::find_if(std::begin(phrasings), std::end(phrasings),
                                             [&](const auto &row) { return text == QString::fromUtf8(row.saying); });
            // A saying that fits on one line at this width has no break to check.
            if (phrase != std::end(phrasings) && lengths.size() == 2) {
                const QString shown = label->property("text").toString();
                // The label's text may carry word joiners (U+2060), which are invisible but count
                // in the line length. The line is therefore cut off first and the joiners removed
                // after; the other way round the cut would land too far along.
                EXPECT_EQ(shown.left(lengths.first()).remove(QChar(0x2060)).trimmed().toStdString(), phrase->firstLine);
            }
        }
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
}

TEST(EffectViewsTest, HeartFloatsUpAndFadesOut)
{
    ViewHarness harness;
    QQuickItem *view = harness.load(QStringLiteral("Vesk.Mascot"), QStringLiteral("PemmoHeartView"),
                                    {{QStringLiteral("size"), 120}}, QSize(200, 200));
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    auto *heart = view->findChild<QQuickItem *>(QStringLiteral("heartSymbol"));
    ASSERT_NE(heart, nullptr);
    // Opacity and position are waited for one after the other, so it does not matter which settles
    // first. The heart's centre comes to rest at 100 - 57.6 = 42.4 points from the top.
    EXPECT_TRUE(QTest::qWaitFor([&] { return heart->opacity() == 0.0; }, 30000));
    // It ends 0.48 of the size above the centre of the 200-point view.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return std::abs(heart->y() + heart->height() / 2 - (100 - 0.48 * 120)) < 0.5; }, 20000));
    EXPECT_NEAR(heart->scale(), 1.1, 1e-9);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST(EffectViewsTest, CrumbFliesOnceThoughItAppearsTwice)
{
    ViewHarness harness;
    QQuickItem *view = harness.load(QStringLiteral("Vesk.Mascot"), QStringLiteral("PemmoCrumbView"),
                                    {{QStringLiteral("size"), 120}}, QSize(200, 200));
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    // The flight has to be over before the view is hidden, or the checks below could not tell a
    // second flight from the first one still going.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->property("progress").toDouble() == 1.0; }, 30000));
    view->setVisible(false);
    view->setVisible(true);
    // Lets handlers queued by hiding and showing run, so a restarted flight would already be
    // counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(view->property("flights").toInt(), 1);
    // A restart would also have set the progress back from 1.
    EXPECT_EQ(view->property("progress").toDouble(), 1.0);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

} // namespace

namespace {

TEST(EffectViewsTest, EffectsLeaveClicksAndHoverToTheMascot)
{
    ViewHarness harness;
    QQuickWindow *window =
        harness.loadWindow(QUrl::fromLocalFile(QStringLiteral(VESK_MASCOT_TEST_VIEWS "/EffectsOverMascot.qml")));
    ASSERT_NE(window, nullptr) << harness.errors().toStdString();
    auto *mascot = window->findChild<QQuickItem *>(QStringLiteral("mascot"));
    ASSERT_NE(mascot, nullptr);
    // Where the crowd's pages, a drop and the magnifier all lie over the mascot.
    for (const QPointF local : {QPointF(80 + 0.26 * 160, 80 + 0.135 * 160), QPointF(80 + 0.19 * 160, 80 - 0.1 * 160),
                                QPointF(80 + 0.33 * 160, 80 + 0.1 * 160)}) {
        // The probes are in the mascot's own coordinates, while mouse events take window
        // positions. The first is (80 + 41.6, 80 + 21.6) = (121.6, 101.6) before mapping.
        const QPoint at = mascot->mapToScene(local).toPoint();
        QTest::mouseMove(window, at);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    }
    // One click for each of the three spots: a lower count means an effect above the mascot
    // swallowed one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return mascot->property("clicks").toInt() == 3; }, 30000));
    EXPECT_TRUE(mascot->property("hovered").toBool());
    QDir().mkpath(QStringLiteral(VESK_SCREENS_DIR "/mascot/effects"));
    // Saving an image does not create missing folders, hence the mkpath before it.
    ASSERT_TRUE(window->grabWindow().save(QStringLiteral(VESK_SCREENS_DIR "/mascot/effects/over-mascot.png")));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

} // namespace
