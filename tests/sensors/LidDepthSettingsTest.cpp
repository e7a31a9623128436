/*
 * Checks that LidDepthSettings and the Defaults store stay in step: reading defaults writes
 * nothing, an assignment is stored even when the value is not new, and reload() or a new object
 * takes its values from the store. The first test needs an empty store to start with.
 */
#include "sensors/LidDepthSettings.h"
#include "foundation/Defaults.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(LidDepthSettingsTest, AFreshStoreReadsTheDefaultsAndWritesNothing)
{
    LidDepthSettings settings;
    EXPECT_FALSE(settings.isEnabled());
    EXPECT_FALSE(settings.isTimeoutEnabled());
    EXPECT_EQ(settings.thresholdAngle(), 90.0);
    EXPECT_EQ(settings.blurSpan(), 60.0);
    EXPECT_EQ(settings.maxBlurRadius(), 135.0);
    EXPECT_EQ(settings.maxDim(), 1.0);
    EXPECT_EQ(settings.viewingDistance(), 6.0);
    EXPECT_EQ(settings.recession(), 1.0);
    EXPECT_EQ(settings.blurEvenness(), 0.0);
    EXPECT_EQ(settings.dimReach(), 0.5);
    EXPECT_TRUE(settings.isLivePicture());
    EXPECT_TRUE(Defaults::shared().keys().isEmpty());
    // The comparison covers the order of the keys as well as their names.
    EXPECT_EQ(LidDepthSettings::keys(),
              QStringList({"lidDepth.enabled", "lidDepth.timeout", "lidDepth.threshold", "lidDepth.blurSpan",
                           "lidDepth.maxBlur", "lidDepth.maxDim", "lidDepth.viewingDistance", "lidDepth.recession",
                           "lidDepth.blurEvenness", "lidDepth.dimReach", "lidDepth.live"}));
}

TEST(LidDepthSettingsTest, EveryAssignmentWritesItsKeyAndAnEnablingIsAlwaysAnnounced)
{
    LidDepthSettings settings;
    QSignalSpy changed(&settings, &LidDepthSettings::thresholdAngleChanged);
    QSignalSpy assigned(&settings, &LidDepthSettings::enabledAssigned);
    settings.setThresholdAngle(90); // unchanged: written, not announced
    EXPECT_EQ(Defaults::shared().doubleValue("lidDepth.threshold"), 90.0);
    EXPECT_EQ(changed.count(), 0);
    settings.setThresholdAngle(75);
    EXPECT_EQ(changed.count(), 1);
    settings.setIsEnabled(true);
    settings.setIsEnabled(true);
    // The second assignment changes nothing and still counts, unlike the threshold's changed
    // signal above.
    EXPECT_EQ(assigned.count(), 2);
    EXPECT_EQ(Defaults::shared().boolValue("lidDepth.enabled"), true);

    // A key removed reads as its default again.
    Defaults::shared().remove("lidDepth.threshold");
    // The threshold was 75 before its key went, so reload() has to fall back to 90 rather than
    // keep it.
    settings.reload();
    EXPECT_EQ(settings.thresholdAngle(), 90.0);
    // Only the threshold key was removed, so a new object still finds the switch on in the store.
    EXPECT_EQ(LidDepthSettings(nullptr).isEnabled(), true);
}

} // namespace
