/*
 * Loads the settings page for the lid effect in a test window and checks what it shows and what it
 * sends to the controller. Changes go both ways: tests alter the fakes or the settings and read
 * the items back by name, or act on the page and read LidDepthSettings. SceneItems::settle() comes
 * between a change and a look at the items it should affect. The tests also save pictures of the
 * page in both languages.
 */
#include "sensors/LidDepthPage.h"
#include "LidDepthFixture.h"
#include "foundation/Defaults.h"
#include "support/SceneItems.h"
#include "support/ViewHarness.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The page over a controller of fakes, put in the shared one's place.
class LidDepthPageTest : public LidDepthFixture
{
protected:
    void SetUp() override
    {
        LidDepthFixture::SetUp();
        LidDepth::installShared(lid.get());
        platform::ScreenRecordingAccess::install(&access);
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    }
    void TearDown() override
    {
        // The page goes first, while the controller and the permission it uses are still
        // installed; the base class destroys the controller last.
        harness.reset();
        platform::ScreenRecordingAccess::install(nullptr);
        LidDepth::installShared(nullptr);
        LidDepthFixture::TearDown();
    }

    QQuickItem *open()
    {
        harness = std::make_unique<ViewHarness>();
        QQuickItem *view = harness->load(
            QStringLiteral("Vesk.Sensors"), QStringLiteral("LidDepthView"),
            {{QStringLiteral("page"), QVariant::fromValue(new LidDepthPage(harness->root()))}}, QSize(760, 1400));
        // ASSERT_ macros need a void function, so a failed load is recorded here and the callers
        // stop on the null view.
        EXPECT_TRUE(view) << harness->errors().toStdString();
        SceneItems::settle();
        return view;
    }
    QQuickItem *item(const char *name) { return SceneItems::named(harness->root(), QString::fromLatin1(name)); }
    LidDepthPage *page() { return harness->root()->property("page").value<LidDepthPage *>(); }
    QString valueText(const char *row)
    {
        QQuickItem *value = SceneItems::named(item(row), QStringLiteral("value"));
        return value ? value->property("text").toString() : QString();
    }
    // A change of language builds the page anew, as the window does.
    void pictures(const QString &name)
    {
        const QString folder = SceneItems::screensDir(QStringLiteral("lidDepth"));
        // open() replaces the harness, so item pointers from before pictures() must not be used
        // after it. English comes last, which leaves the language as SetUp() chose it.
        for (const char *lang : {"zh", "en"}) {
            Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
            open();
            SceneItems::savePicture(harness->window(), folder, QLatin1String(lang) + u'-' + name);
        }
    }

    std::unique_ptr<ViewHarness> harness;
};

TEST_F(LidDepthPageTest, WithoutASensorOnlyTheNoticeShows)
{
    // With no angle the scripted device fails both reports, so no sensor is usable.
    angle.reset();
    ASSERT_TRUE(open());
    EXPECT_TRUE(item("lidNoSensor"));
    for (const char *name : {"lidMain", "lidTrigger", "lidLook", "lidPerspective", "lidAngle"})
        EXPECT_FALSE(item(name)) << name;
    pictures(QStringLiteral("nosensor"));
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warnings().join('\n').toStdString();
}

TEST_F(LidDepthPageTest, WhileOffTheSectionsAreGreyAndInertAndLeavingStopsSensing)
{
    ASSERT_TRUE(open());
    EXPECT_TRUE(lid->isRunning()); // watching, for the angle
    EXPECT_FALSE(item("lidNoSensor"));
    for (const char *name : {"lidTrigger", "lidLook", "lidPerspective"}) {
        EXPECT_EQ(item(name)->opacity(), 0.55) << name;
        EXPECT_FALSE(item(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(item("lidLive")->isEnabled());
    EXPECT_FALSE(item("lidPreview")->isEnabled());
    EXPECT_TRUE(item("lidEnable")->isEnabled());
    tick(117);
    clock.advance(200);
    tick(117);
    SceneItems::settle();
    EXPECT_EQ(item("lidAngle")->property("text").toString(), "117°");
    pictures(QStringLiteral("off"));
    harness.reset();
    // The effect is off, so the open page was the only reason to keep sensing; the next test shows
    // that an enabled effect goes on without it.
    EXPECT_FALSE(lid->isRunning());
}

TEST_F(LidDepthPageTest, TheSlidersMapTheirValuesAndResetKeepsTheSwitch)
{
    enable();
    ASSERT_TRUE(open());
    EXPECT_TRUE(item("lidPreview")->isEnabled());
    EXPECT_EQ(item("lidLook")->opacity(), 1.0);
    // The labels use other scales than the settings: a viewing distance of 6 shows as 0, a dimming
    // of 1 as 100 and a dim reach of 0.5 as 50.
    EXPECT_EQ(valueText("lidViewing"), "0");
    EXPECT_EQ(valueText("lidRecession"), "1.00");
    EXPECT_EQ(valueText("lidDimming"), "100");
    EXPECT_EQ(valueText("lidDimmingSpread"), "50");
    EXPECT_EQ(valueText("lidThreshold"), "90°");
    struct Case
    {
        double slider, distance;
    };
    // The distance falls in a straight line as the slider rises: 6 - 5 * 50 / 100 = 3.5 in the
    // middle.
    for (const Case c : {Case{0, 6}, Case{50, 3.5}, Case{100, 1}}) {
        page()->setPerspective(c.slider);
        EXPECT_DOUBLE_EQ(settings().viewingDistance(), c.distance) << c.slider;
    }
    page()->setDimming(40);
    EXPECT_DOUBLE_EQ(settings().maxDim(), 0.4);
    settings().setThresholdAngle(71.4);
    settings().setRecession(1.5);
    settings().setIsLivePicture(false);
    settings().setIsTimeoutEnabled(true);
    SceneItems::settle();
    EXPECT_EQ(valueText("lidThreshold"), "71°");
    // Six settings are off their defaults here besides the switch, and only the switch may survive
    // the click.
    SceneItems::click(harness->window(), harness->root(), QStringLiteral("lidReset"));
    EXPECT_EQ(settings().thresholdAngle(), 90);
    EXPECT_EQ(settings().blurSpan(), 60);
    EXPECT_EQ(settings().maxBlurRadius(), 135);
    EXPECT_EQ(settings().blurEvenness(), 0);
    EXPECT_EQ(settings().maxDim(), 1);
    EXPECT_EQ(settings().dimReach(), 0.5);
    EXPECT_EQ(settings().recession(), 1);
    EXPECT_EQ(settings().viewingDistance(), 6);
    EXPECT_TRUE(settings().isLivePicture());
    EXPECT_FALSE(settings().isTimeoutEnabled());
    EXPECT_TRUE(settings().isEnabled());
    EXPECT_EQ(Defaults::shared().doubleValue("lidDepth.threshold"), 90.0); // stored again
    pictures(QStringLiteral("on"));
    harness.reset();
    EXPECT_TRUE(lid->isRunning());
}

TEST_F(LidDepthPageTest, WithoutThePermissionTheRowShowsAndPreviewWaits)
{
    access.granted = false;
    enable();
    ASSERT_TRUE(open());
    EXPECT_TRUE(item("lidPermission"));
    EXPECT_FALSE(item("lidPreview")->isEnabled());
    pictures(QStringLiteral("permission"));
    access.granted = true;
    // The fake sends no signal when `granted` changes, so the page has to be told to look again.
    page()->refreshPermission();
    SceneItems::settle();
    EXPECT_FALSE(item("lidPermission"));
    EXPECT_TRUE(item("lidPreview")->isEnabled());
    // Showing the effect disables the preview again.
    page()->preview();
    // The lid rests at 120, above the threshold of 90, so it is the preview and not the angle that
    // makes the effect active.
    hold(120, 0.7);
    EXPECT_TRUE(lid->status()->active());
    SceneItems::settle();
    EXPECT_FALSE(item("lidPreview")->isEnabled());
}

} // namespace
