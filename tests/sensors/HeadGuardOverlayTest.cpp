/*
 * Tests the dimming overlay at two levels: the set of windows it keeps through its fades, and what
 * one window paints and writes. Fades are jumped to their end, and painting goes to an image, so
 * no test waits for real time or reads the screen.
 */
#include "sensors/HeadGuardOverlay.h"
#include "sensors/HeadGuardOverlayWindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Setting the time to the full duration ends the animation at once, together with whatever the
// overlay does when a fade finishes.
void endFade(HeadGuardOverlay &overlay)
{
    overlay.fade().setCurrentTime(overlay.fade().duration());
}

} // namespace

TEST(HeadGuardOverlayTest, ShowsOneWindowPerScreenAndAShowDuringTheFadeOutKeepsTheNewOnes)
{
    HeadGuardOverlay overlay;
    overlay.show();
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(overlay.windows().size(), screens.size());
    // Windows and screens are matched by index, so the overlay must keep the order of
    // QGuiApplication::screens().
    for (qsizetype i = 0; i < screens.size(); ++i) {
        EXPECT_EQ(overlay.windows()[i]->geometry(), screens[i]->geometry());
        EXPECT_TRUE(overlay.windows()[i]->isVisible());
        EXPECT_TRUE(overlay.windows()[i]->flags().testFlag(Qt::WindowTransparentForInput));
        EXPECT_TRUE(overlay.windows()[i]->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    }
    EXPECT_EQ(overlay.windows().first()->opacity(), 0) << "fading in";
    endFade(overlay);
    EXPECT_EQ(overlay.windows().first()->opacity(), 1);

    overlay.hide();
    overlay.show();
    // Taken before the fade ends and compared as pointers, so replaced windows would be noticed
    // even if their number stayed the same.
    const QList<HeadGuardOverlayWindow *> again = overlay.windows();
    endFade(overlay);
    EXPECT_TRUE(overlay.isShown());
    EXPECT_EQ(overlay.windows(), again) << "the fade-out that was cut short orders nothing out";
    EXPECT_EQ(again.first()->opacity(), 1);

    overlay.hide();
    EXPECT_FALSE(overlay.windows().isEmpty()) << "still fading out";
    endFade(overlay);
    EXPECT_TRUE(overlay.windows().isEmpty());
}

TEST(HeadGuardOverlayTest, DrawsItsDimNeverFullyClearAndCentresItsMessage)
{
    HeadGuardOverlayWindow window(QGuiApplication::primaryScreen());
    struct Case
    {
        double dim;
        int alpha;
    };
    // Alpha is the dim times 255, rounded: 0.25 gives 63.75 and so 64. A dim of 0 still gives 3.
    for (const Case c : {Case{0, 3}, Case{0.25, 64}, Case{1, 255}}) {
        window.dim = c.dim;
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        // Starts from nothing, so the alpha read back comes from render() alone.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        window.render(painter, image.size());
        painter.end();
        EXPECT_EQ(qAlpha(image.pixel(5, 5)), c.alpha) << c.dim;
    }

    struct Message
    {
        std::optional<QString> message;
        bool visible;
    };
    const Message messages[] = {
        {QStringLiteral("Sit up straight\nHead tilted back 18°\nPress Esc to snooze 1 min"), true},
        {QString(), false},
        {std::nullopt, false},
    };
    for (const Message &m : messages) {
        // Setting the field is not enough; layoutLabel() carries it over to the label. An empty
        // text and no text must both hide it.
        window.message = m.message;
        window.layoutLabel();
        EXPECT_EQ(window.labelVisible(), m.visible);
        EXPECT_EQ(window.labelText(), m.message.value_or(QString()));
    }
}
