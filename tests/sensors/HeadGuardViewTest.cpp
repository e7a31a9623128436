/*
 * Loads the QML view HeadGuardView over a HeadGuard and its page, both fed by fake devices, then
 * checks what each state shows, saves pictures and works the controls. open() builds guard, page
 * and view and feeds the samples that lead to the wanted state; the tests then find items by name
 * and compare presence, text or position. Settings and language go through the shared Defaults
 * store. Previews end by a clock moved by hand, so a test advances it and runs the preview timer
 * before it asks for the next.
 */
#include "HeadGuardFixture.h"

#include "foundation/Defaults.h"
#include "sensors/HeadGuardOverlay.h"
#include "sensors/HeadGuardOverlayWindow.h"
#include "sensors/HeadGuardPage.h"
#include "support/SceneItems.h"
#include "support/ViewHarness.h"

#include <QDir>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

namespace {

void setLanguage(const char *lang)
{
    Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
}

// Returns a marker for an item that is not there, so a failed lookup shows up in the comparison
// instead of ending in a null access.
QString text(QQuickItem *root, const char *name)
{
    QQuickItem *item = SceneItems::named(root, QString::fromLatin1(name));
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

// An item counts as shown when named() finds it under the root.
bool shown(QQuickItem *root, const char *name)
{
    return SceneItems::named(root, QString::fromLatin1(name)) != nullptr;
}

// What the page shows in each state the pictures are taken of.
enum class Scene { unsupported, waiting, tracking, calibrated };

class HeadGuardViewTest : public ::testing::Test, public HeadGuardRig
{
protected:
    // The texts compared below are English, so the language is fixed before a test begins.
    HeadGuardViewTest() { setLanguage("en"); }

    // The page of a fresh guard, brought to `scene`.
    QQuickItem *open(Scene scene, QSize size = QSize(820, 1290))
    {
        // Has to be set before the guard is made, since the tracker settles on unsupported when it
        // is constructed.
        available = scene != Scene::unsupported;
        // The views made before keep theirs until the test ends.
        guard = guards.emplace_back(std::make_unique<HeadGuard>(devices())).get();
        // In the other scenes both switches are off and only the open page makes the guard sense.
        // The page must therefore exist before the first sample is fed.
        guard->settings().setEnabled(scene == Scene::calibrated);
        page = pages.emplace_back(std::make_unique<HeadGuardPage>(*guard)).get();
        if (scene == Scene::tracking || scene == Scene::calibrated)
            source().feed(t++, 0);
        if (scene == Scene::calibrated) {
            // Needs the sample fed above; without one there is no pose to take as forward.
            guard->calibrate();
            // 20° is below the blur angle of 35° and posture is off, so the page gets live values
            // to show without a cover coming up.
            for (int i = 0; i < 3; ++i)
                source().feed(t++, 20, 18);
        }
        view = harness.load(QStringLiteral("Vesk.Sensors"), QStringLiteral("HeadGuardView"),
                            {{QStringLiteral("page"), QVariant::fromValue(page)}}, size);
        SceneItems::settle();
        return view;
    }

    // Members are destroyed in reverse order: the harness first, then the pages, then the guards
    // the pages refer to. Another order could leave a page with a guard that is gone.
    std::vector<std::unique_ptr<HeadGuard>> guards;
    std::vector<std::unique_ptr<HeadGuardPage>> pages;
    ViewHarness harness;
    HeadGuard *guard = nullptr;
    HeadGuardPage *page = nullptr;
    QQuickItem *view = nullptr;
    // Time of the next sample in seconds. It grows across the open() calls of a test and does not
    // start again.
    double t = 1;
};

} // namespace

TEST_F(HeadGuardViewTest, EachStateShowsItsStatusAndIsPictured)
{
    struct Case
    {
        Scene scene;
        const char *name;
        const char *status; // English
        const char *action;
        bool live;
    };
    const Case cases[] = {
        {Scene::unsupported, "unsupported", nullptr, nullptr, false},
        {Scene::waiting, "waiting", "Waiting for AirPods… wear them and connect to this Mac", "Reconnect", false},
        {Scene::tracking, "tracking", "Tracking (left). Face the screen for a moment…", "Set current pose as forward",
         false},
        {Scene::calibrated, "calibrated", "Watching (left)", "Set current pose as forward", true},
    };
    for (const char *lang : {"zh", "en"}) {
        setLanguage(lang);
        for (const Case &c : cases) {
            ASSERT_NE(open(c.scene), nullptr) << harness.errors().toStdString();
            SceneItems::savePicture(harness.window(), SceneItems::screensDir(QStringLiteral("headGuard")),
                                    QString::fromLatin1(lang) + QLatin1Char('-') + QString::fromLatin1(c.name));
            // The expected texts are English, so the Chinese pass ends with its picture.
            if (QByteArray(lang) != "en")
                continue;
            EXPECT_EQ(shown(view, "unsupportedNotice"), c.scene == Scene::unsupported) << c.name;
            EXPECT_EQ(shown(view, "previewPrivacy"), c.scene != Scene::unsupported) << c.name;
            if (c.status) {
                EXPECT_EQ(text(view, "statusText"), QString::fromUtf8(c.status)) << c.name;
                EXPECT_EQ(text(view, "statusAction"), QString::fromUtf8(c.action)) << c.name;
            }
            EXPECT_EQ(shown(view, "liveCard"), c.scene == Scene::tracking || c.scene == Scene::calibrated) << c.name;
            EXPECT_EQ(shown(view, "headerAngle"), c.live) << c.name;
            EXPECT_EQ(shown(view, "currentTilt"), c.live) << c.name;
            // Not every scene has the bar. The dot's scale reaches 90° at either end: with a width
            // of 360 the centre is 180, and +20° lies at 180 + 20 / 90 × 180 = 220.
            if (QQuickItem *bar = SceneItems::named(view, QStringLiteral("liveBar"))) {
                const double centre = bar->width() / 2;
                const double at = bar->property("dotCentre").toDouble();
                if (c.live)
                    EXPECT_NEAR(at, centre + 20.0 / 90 * centre, 1) << "the dot at +20°";
                else
                    EXPECT_NEAR(at, centre, 0.5) << "centred before calibration";
            }
        }
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(HeadGuardViewTest, TheOverlayIsPicturedOverThePage)
{
    ASSERT_NE(open(Scene::calibrated), nullptr) << harness.errors().toStdString();
    // Grabbed before the first preview, so both pictures lie over the same page.
    const QImage page = harness.window()->grabWindow();
    struct Case
    {
        HeadGuard::Preview kind;
        const char *name;
    };
    for (const Case &c :
         {Case{HeadGuard::Preview::privacy, "overlay-privacy"}, Case{HeadGuard::Preview::posture, "overlay-posture"}}) {
        guard->requestPreview(c.kind);
        ASSERT_FALSE(guard->overlay().windows().isEmpty());
        QImage picture = page.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            // This painter must be gone before the picture is saved, hence the block around it.
            QPainter painter(&picture);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            // The window paints its layer with Source; over the page it blends.
            QImage cover(picture.size(), QImage::Format_ARGB32_Premultiplied);
            // A new QImage has undefined pixels, and what the cover leaves unpainted has to stay
            // transparent.
            cover.fill(Qt::transparent);
            QPainter coverPainter(&cover);
            guard->overlay().windows().first()->render(coverPainter, cover.size());
            coverPainter.end();
            painter.drawImage(0, 0, cover);
        }
        picture.save(SceneItems::screensDir(QStringLiteral("headGuard")) + QLatin1Char('/')
                     + QString::fromLatin1(c.name) + QStringLiteral(".png"));
        // As long as the longer of the two previews, so the cover is gone and the next request is
        // not ignored.
        clock.advance(2000);
        guard->previewTimer().check();
    }
}

TEST_F(HeadGuardViewTest, BothPreviewButtonsAreDisabledWhileTheOverlayShows)
{
    ASSERT_NE(open(Scene::calibrated, QSize(820, 900)), nullptr) << harness.errors().toStdString();
    QQuickItem *privacy = SceneItems::named(view, QStringLiteral("previewPrivacy"));
    QQuickItem *posture = SceneItems::named(view, QStringLiteral("previewPosture"));
    ASSERT_TRUE(privacy && posture);
    // Either preview disables both buttons, because only one can show at a time. The second click
    // works only after the first preview has run out.
    for (QQuickItem *button : {privacy, posture}) {
        SceneItems::click(harness.window(), *button);
        EXPECT_TRUE(guard->status().overlayShown());
        EXPECT_FALSE(privacy->isEnabled());
        EXPECT_FALSE(posture->isEnabled());
        clock.advance(2000);
        guard->previewTimer().check();
        SceneItems::settle();
        EXPECT_TRUE(privacy->isEnabled());
        EXPECT_TRUE(posture->isEnabled());
    }
}

TEST_F(HeadGuardViewTest, TheControlsStoreAtOnceAndResetKeepsTheSwitches)
{
    ASSERT_NE(open(Scene::waiting), nullptr) << harness.errors().toStdString();
    SceneItems::click(harness.window(), view, QStringLiteral("postureSwitch"));
    EXPECT_EQ(Defaults::shared().value(QStringLiteral("headGuard.posture.enabled")), QVariant(true));
    QQuickItem *dimRow = SceneItems::named(view, QStringLiteral("dimRow"));
    ASSERT_NE(dimRow, nullptr);
    // Looked up inside the row, since the name slider does not tell which setting it belongs to.
    QQuickItem *slider = SceneItems::named(dimRow, QStringLiteral("slider"));
    ASSERT_NE(slider, nullptr);
    slider->setProperty("value", 40);
    // The value was set from code and not by dragging, so the test raises the signal of a user's
    // move itself.
    QMetaObject::invokeMethod(slider, "moved");
    SceneItems::settle();
    // The slider counts in percent and the store in fractions: 40 is stored as 0.4, and the
    // default of 0.25 reads 25 after the reset.
    EXPECT_DOUBLE_EQ(Defaults::shared().value(QStringLiteral("headGuard.dim")).toDouble(), 0.4);
    EXPECT_EQ(text(dimRow, "sliderValue"), QStringLiteral("40"));

    SceneItems::click(harness.window(), view, QStringLiteral("reset"));
    EXPECT_DOUBLE_EQ(guard->settings().dim(), 0.25);
    EXPECT_TRUE(guard->settings().postureEnabled());
    EXPECT_EQ(text(dimRow, "sliderValue"), QStringLiteral("25"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

TEST_F(HeadGuardViewTest, AnOpenPageSensesWithBothSwitchesOffAndLeavingStopsIt)
{
    HeadGuard local(devices());
    EXPECT_FALSE(local.isRunning());
    {
        // The page's lifetime decides: its constructor starts the sensing and its destructor, at
        // the end of this block, stops it.
        HeadGuardPage open(local);
        EXPECT_TRUE(local.isRunning());
        source().feed(1, 0);
        EXPECT_EQ(local.status().stateName(), QStringLiteral("tracking"));
    }
    EXPECT_FALSE(local.isRunning());
}

// The page's scroll bar shows only when the page is longer than its window.
TEST_F(HeadGuardViewTest, TheScrollBarShowsOnlyWhenThePageDoesNotFit)
{
    // The unsupported page fits the default height of 1290, while the calibrated one is longer
    // than 480.
    ASSERT_NE(open(Scene::unsupported), nullptr) << harness.errors().toStdString();
    EXPECT_FALSE(shown(view, "pageScrollBar"));
    ASSERT_NE(open(Scene::calibrated, QSize(820, 480)), nullptr) << harness.errors().toStdString();
    EXPECT_TRUE(shown(view, "pageScrollBar"));
}
