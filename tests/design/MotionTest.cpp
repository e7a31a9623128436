#include "design/Haptics.h"
#include "design/MotionPolicy.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "platform/desktop/Appearance.h"
#include "platform/desktop/HapticFeedback.h"

#include <gtest/gtest.h>

namespace {

class MotionTest : public ::testing::Test
{
protected:
    void SetUp() override { Clock::install(&clock); }
    void TearDown() override
    {
        MotionPolicy::shared()->setRevealArmed(false);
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
    policy.revealShownImmediately();
    EXPECT_FALSE(policy.revealArmed());
}

TEST_F(MotionTest, HapticsKeepEightyMillisecondsApart)
{
    Haptics &haptics = *Haptics::shared();
    haptics.reset();
    platform::resetHapticCounts();
    EXPECT_TRUE(haptics.tap());
    clock.advance(80);
    EXPECT_FALSE(haptics.tap());
    clock.advance(1);
    EXPECT_TRUE(haptics.tap());

    clock.advance(500);
    haptics.levelChange();
    clock.advance(50);
    EXPECT_FALSE(haptics.tap());
    EXPECT_EQ(platform::hapticCount(platform::HapticPattern::Alignment), 2);
    EXPECT_EQ(platform::hapticCount(platform::HapticPattern::LevelChange), 1);
}

} // namespace
