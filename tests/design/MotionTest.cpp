/*
 * Checks when motion is reduced, how entrances are staggered and armed, and how far apart haptics
 * are kept. Tests on the fixture run on a clock moved by hand, so their time limits are exact and
 * need no waiting, while the QML entrance test lets real time pass in the event loop.
 * MotionPolicy, Haptics, Defaults and the appearance override are shared by the whole process, so
 * what one test sets has to be put back before another reads it.
 */
#include "design/Haptics.h"
#include "design/MotionPolicy.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "platform/desktop/Appearance.h"
#include "platform/desktop/HapticFeedback.h"

#include "support/ViewHarness.h"

#include <QQmlComponent>
#include <QQmlListReference>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Gives each test a manual clock and puts the shared state back afterwards, even when an assertion
// has ended the test early.
class MotionTest : public ::testing::Test
{
protected:
    void SetUp() override { Clock::install(&clock); }
    void TearDown() override
    {
        MotionPolicy::shared()->setRevealArmed(false);
        // Clock was handed the address of a fixture member, so it has to let go of it before the
        // fixture is destroyed.
        Clock::install(nullptr);
        Defaults::shared().remove(QStringLiteral("reducedEffects"));
        platform::clearAppearanceOverride();
    }
    ManualClock clock;
};

TEST_F(MotionTest, EitherSwitchReducesMotion)
{
    EXPECT_FALSE(MotionPolicy::isReduced());
    Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    EXPECT_TRUE(MotionPolicy::isReduced());
    Defaults::shared().remove(QStringLiteral("reducedEffects"));
    platform::setAppearanceOverride(false, true);
    EXPECT_TRUE(MotionPolicy::isReduced());
}

TEST_F(MotionTest, RevealDelaysStaggerBySeventyMilliseconds)
{
    // The delay in seconds is 0.12 + 0.07 × index: index 10 gives 0.12 + 0.70 = 0.82.
    EXPECT_DOUBLE_EQ(MotionPolicy::revealDelay(0), 0.12);
    EXPECT_NEAR(MotionPolicy::revealDelay(1), 0.19, 1e-9);
    EXPECT_NEAR(MotionPolicy::revealDelay(10), 0.82, 1e-9);
}

TEST_F(MotionTest, ArmedRevealDisarmsOnePointSixSecondsAfterTheFirstEntrance)
{
    MotionPolicy &policy = *MotionPolicy::shared();
    EXPECT_TRUE(policy.revealStartsShown());

    policy.setRevealArmed(true);
    EXPECT_FALSE(policy.revealStartsShown());
    policy.noteReveal();
    clock.advance(1000);
    policy.noteReveal(); // a second entrance does not push the reset back
    // 1000 + 599 = 1599 ms after the first entrance the policy is still armed, and one more
    // millisecond disarms it. Counted from the second entrance, that would be only 600 ms.
    clock.advance(599);
    EXPECT_TRUE(policy.revealArmed());
    clock.advance(1);
    EXPECT_FALSE(policy.revealArmed());
    EXPECT_TRUE(policy.revealStartsShown());
}

TEST_F(MotionTest, ArmedRevealWithSystemReducedMotionStartsShown)
{
    MotionPolicy &policy = *MotionPolicy::shared();
    platform::setAppearanceOverride(false, true);
    policy.setRevealArmed(true);
    EXPECT_TRUE(policy.revealStartsShown());
    // No entrance was noted, so no countdown is running; this call disarms at once, without the
    // clock moving.
    policy.revealShownImmediately();
    EXPECT_FALSE(policy.revealArmed());
}

// An entrance plays only when the launch armed it, and ends with the element
// shown and still; otherwise, or with motion reduced, the element is there at
// once and nothing moving is made for it.
TEST(IntroReveal, PlaysOnlyWhenArmedAndEndsShown)
{
    ViewHarness harness;
    // Arming and setting are in place before the component is created, and the setting is removed
    // straight after, so the element has to decide while it is being built.
    const auto make = [&](bool armed, bool reduced) {
        MotionPolicy::shared()->setRevealArmed(armed);
        if (reduced)
            Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
        QQmlComponent component(&harness.engine());
        component.setData("import QtQuick\nimport Vesk.Design\n"
                          "Item { width: 120; height: 60\n"
                          "  Rectangle { id: card; objectName: 'card'; width: 100; height: 40\n"
                          "    IntroReveal { objectName: 'reveal'; target: card } } }",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        Defaults::shared().remove(QStringLiteral("reducedEffects"));
        EXPECT_TRUE(root) << component.errorString().toStdString();
        return root;
    };
    const auto transforms = [](QObject *card) { return QQmlListReference(card, "transform").count(); };

    for (const bool reduced : {false, true}) {
        const std::unique_ptr<QObject> root = make(false, reduced);
        ASSERT_TRUE(root);
        auto *card = root->findChild<QQuickItem *>(QStringLiteral("card"));
        EXPECT_DOUBLE_EQ(card->opacity(), 1.0);
        EXPECT_EQ(transforms(card), 0);
        EXPECT_TRUE(root->findChild<QObject *>(QStringLiteral("reveal"))->property("playing").isNull());
    }
    const std::unique_ptr<QObject> reducedButArmed = make(true, true);
    ASSERT_TRUE(reducedButArmed);
    EXPECT_DOUBLE_EQ(reducedButArmed->findChild<QQuickItem *>(QStringLiteral("card"))->opacity(), 1.0);

    const std::unique_ptr<QObject> root = make(true, false);
    ASSERT_TRUE(root);
    auto *card = root->findChild<QQuickItem *>(QStringLiteral("card"));
    // Read straight after creation, before the event loop runs, so the entrance cannot have
    // finished yet.
    EXPECT_LT(card->opacity(), 1.0);
    EXPECT_EQ(transforms(card), 2);
    QObject *reveal = root->findChild<QObject *>(QStringLiteral("reveal"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return reveal->property("shown").toBool(); }, 5000));
    EXPECT_DOUBLE_EQ(card->opacity(), 1.0);
    MotionPolicy::shared()->setRevealArmed(false);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(MotionTest, HapticsKeepEightyMillisecondsApart)
{
    Haptics &haptics = *Haptics::shared();
    haptics.reset();
    platform::resetHapticCounts();
    EXPECT_TRUE(haptics.tap());
    // The gap has to be more than 80 ms: a tap exactly 80 ms after the first is refused, one at 81
    // ms is accepted.
    clock.advance(80);
    EXPECT_FALSE(haptics.tap());
    clock.advance(1);
    EXPECT_TRUE(haptics.tap());

    // The level change comes long after the last tap and starts a new gap, so a tap 50 ms later is
    // refused. Refused taps are not counted: the two Alignment pulses are the taps at 0 and 81 ms.
    clock.advance(500);
    haptics.levelChange();
    clock.advance(50);
    EXPECT_FALSE(haptics.tap());
    EXPECT_EQ(platform::hapticCount(platform::HapticPattern::Alignment), 2);
    EXPECT_EQ(platform::hapticCount(platform::HapticPattern::LevelChange), 1);
}

} // namespace
