/*
 * Paints the mascot's poses, face, props and effects into PNG files and fails when a picture
 * cannot be saved; nothing is compared with a reference image. The first three tests call the
 * painters directly on a QImage, while the last loads QML views through ViewHarness and grabs the
 * window. Figures and faces are also checked for an empty render before they are laid over the
 * background. The tests share the output folders, made on demand, and the bubble test also sets
 * the stored language and then removes it.
 */
#include "PixelProbe.h"
#include "foundation/Defaults.h"
#include "mascot/PemmoCrowd.h"
#include "mascot/PemmoDrawNames.h"
#include "mascot/PemmoFacePainter.h"
#include "mascot/PemmoFigurePainter.h"
#include "mascot/PemmoPropView.h"
#include "mascot/PemmoStarBurst.h"
#include "mascot/PemmoSweat.h"
#include "mascot/PemmoWaterGlass.h"
#include "support/ViewHarness.h"

#include <QDir>
#include <QPainter>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <functional>
#include <gtest/gtest.h>

// Pictures of every drawing in build/screens/mascot/, for people to look at:
// each figure by stage, look and mood, a sheet per stage (looks across,
// moods down), the face by mood and blink, and the props and effects.
namespace {

const QString kScreens = QStringLiteral(VESK_SCREENS_DIR "/mascot");

// mkpath makes missing parents too and accepts a folder that already exists, so the tests can call
// this in any order.
QString folder(const QString &name)
{
    const QString path = kScreens + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
}

// A figure on the light window background, so the picture reads as on screen.
QImage onBackground(const QImage &drawing)
{
    QImage image(drawing.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the fill must come before the drawing is blended
    // over it.
    image.fill(QColor(0xF6, 0xF1, 0xE8));
    QPainter p(&image);
    p.drawImage(0, 0, drawing);
    return image;
}

// Each look and mood pair is rendered once per stage and used twice: as a file of its own and as a
// cell of the sheet.
TEST(MascotScreensTest, EveryFigureAndASheetPerStage)
{
    const QString figures = folder(QStringLiteral("figure"));
    const int cell = 210;
    const auto looks = PemmoDrawNames::allLooks();
    const auto moods = PemmoDrawNames::allMoods();
    for (PemmoStage stage : PemmoDrawNames::allStages()) {
        // Looks set the width and moods the height: with 210 pixel cells, the look at index 2 and
        // the mood at index 1 land at (420, 210).
        QImage sheet(cell * int(looks.size()), cell * int(moods.size()), QImage::Format_ARGB32_Premultiplied);
        sheet.fill(QColor(0xF6, 0xF1, 0xE8));
        QPainter sheetPainter(&sheet);
        for (int l = 0; l < looks.size(); ++l) {
            for (int m = 0; m < moods.size(); ++m) {
                PemmoPose pose;
                pose.stage = stage;
                pose.look = looks[l];
                pose.mood = moods[m];
                const QImage image = PemmoFigurePainter::render(QSize(cell, cell), pose);
                // Tested on the raw render, because the opaque background would hide a drawing
                // that came out empty.
                ASSERT_FALSE(PixelProbe::transparent(image));
                const QString name = QStringLiteral("%1-%2-%3.png")
                                         .arg(PemmoDrawNames::name(stage), PemmoDrawNames::name(looks[l]),
                                              PemmoDrawNames::name(moods[m]));
                ASSERT_TRUE(onBackground(image).save(figures + QLatin1Char('/') + name));
                sheetPainter.drawImage(l * cell, m * cell, image);
            }
        }
        // Painting has to be finished before the sheet is written out.
        sheetPainter.end();
        ASSERT_TRUE(sheet.save(figures + QStringLiteral("/sheet-%1.png").arg(PemmoDrawNames::name(stage))));
    }
}

TEST(MascotScreensTest, FaceByMoodAndBlink)
{
    const QString faces = folder(QStringLiteral("face"));
    for (PemmoMood mood : PemmoDrawNames::allMoods()) {
        // The number enters the file name in its shortest form, so 0.0 gives blink-0, 0.83 gives
        // blink-0.83 and 1.0 gives blink-1.
        for (double blink : {0.0, 0.4, 0.5, 0.83, 1.0}) {
            const QImage image = PemmoFacePainter::render(QSize(240, 240), {mood, blink, {}, 0});
            ASSERT_FALSE(PixelProbe::transparent(image));
            ASSERT_TRUE(onBackground(image).save(
                faces + QStringLiteral("/%1-blink-%2.png").arg(PemmoDrawNames::name(mood)).arg(blink)));
        }
    }
}

// The effects drawn round a done figure, as the hero shows them.
TEST(MascotScreensTest, PropsAndEffects)
{
    const QString effects = folder(QStringLiteral("effects"));
    const double s = 200;
    // 1.8 times 200 gives a 360 by 360 canvas with its centre at (180, 180).
    const QSize size(int(1.8 * s), int(1.8 * s));
    // Paints a default pose first and then hands the same painter to draw, so the effect lands on
    // top of the figure. ASSERT_TRUE returns only from this lambda: a failed save is reported, and
    // the pictures after it are still made.
    const auto save = [&](const QString &name, const std::function<void(QPainter *, QPointF)> &draw) {
        PemmoPose pose;
        QImage image = onBackground(QImage(size, QImage::Format_ARGB32_Premultiplied));
        image.fill(QColor(0xF6, 0xF1, 0xE8));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(size.width() / 2.0, size.height() / 2.0);
        PemmoFigurePainter::paintDirect(&p, QSizeF(size), pose);
        draw(&p, centre);
        p.end();
        ASSERT_TRUE(image.save(effects + QLatin1Char('/') + name + QStringLiteral(".png")));
    };
    // 360 / 1.4 is about 257, the one size handed to every effect below so that they stay in
    // proportion to each other.
    const double fs = std::min(size.width(), size.height()) / 1.4;
    save(QStringLiteral("magnifier"),
         [&](QPainter *p, QPointF c) { PemmoPropView::paintProp(p, c, fs, PemmoProp::magnifier, 1, false, 0); });
    save(QStringLiteral("magnifier-peeking"),
         [&](QPainter *p, QPointF c) { PemmoPropView::paintProp(p, c, fs, PemmoProp::magnifier, -1, true, 0); });
    save(QStringLiteral("broom"),
         [&](QPainter *p, QPointF c) { PemmoPropView::paintProp(p, c, fs, PemmoProp::broom, 1, false, 12); });
    save(QStringLiteral("burst"),
         [&](QPainter *p, QPointF c) { PemmoStarBurst::paintBurst(p, c, fs, 0.5, 4, QColor(0x3B, 0x82, 0xF6)); });
    // The glass sits off centre: 0.42 and 0.2 of 257 move it about 108 right and 51 down, to
    // roughly (288, 231).
    save(QStringLiteral("glass"),
         [&](QPainter *p, QPointF c) { PemmoWaterGlass::paintGlass(p, c + QPointF(0.42 * fs, 0.2 * fs), fs); });
    for (int level : {1, 2}) {
        // The level can be captured by reference because save calls draw before it returns.
        save(QStringLiteral("crowd-%1").arg(level), [&](QPainter *p, QPointF c) {
            PemmoCrowd::paintPages(p, c, fs, level, Qt::white, QColor(0x3B, 0x82, 0xF6));
        });
    }
    for (int drops : {1, 2}) {
        save(QStringLiteral("sweat-%1").arg(drops),
             [&](QPainter *p, QPointF c) { PemmoSweat::paintDrops(p, c, fs, drops, 0); });
    }
}

// The animated effects and the bubble, rendered as views.
TEST(MascotScreensTest, AnimatedEffectsAndBubble)
{
    const QString effects = folder(QStringLiteral("effects"));
    const struct
    {
        const char *language;
        const char *text;
    } bubbles[] = {{"en", "Go easy on yourself. You're doing fine"}, {"zh", "别跟自己较劲，你已经挺不容易了"}};
    for (const auto &bubble : bubbles) {
        // The language is stored before the view is loaded, so the bubble is built under it from
        // the start.
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(bubble.language));
        ViewHarness harness;
        QQuickItem *view = harness.load(QStringLiteral("Vesk.Mascot"), QStringLiteral("PemmoBubble"),
                                        {{QStringLiteral("text"), QString::fromUtf8(bubble.text)}}, QSize(280, 90));
        ASSERT_NE(view, nullptr) << harness.errors().toStdString();
        // At its own size, with room round it for the shadow.
        QQmlProperty(view, QStringLiteral("anchors.fill")).write(QVariant::fromValue<QQuickItem *>(nullptr));
        // With anchors.fill cleared, the position and size set by hand take effect; an anchored
        // item would go back to filling its parent.
        view->setPosition(QPointF(16, 16));
        view->setSize(QSizeF(view->implicitWidth(), view->implicitHeight()));
        // Events posted by the move and resize are delivered before the window is grabbed.
        QCoreApplication::processEvents();
        ASSERT_TRUE(
            harness.window()->grabWindow().save(effects + QStringLiteral("/bubble-%1.png").arg(bubble.language)));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
    }
    // Without this, zh would stay stored for whatever reads the language next.
    Defaults::shared().remove(QStringLiteral("language"));

    ViewHarness harness;
    QQuickItem *hearts = harness.load(QStringLiteral("Vesk.Mascot"), QStringLiteral("PemmoHeartView"),
                                      {{QStringLiteral("size"), 160}}, QSize(240, 240));
    ASSERT_NE(hearts, nullptr) << harness.errors().toStdString();
    ASSERT_TRUE(harness.window()->grabWindow().save(effects + QStringLiteral("/hearts.png")));
    QQuickItem *crumbs = harness.load(QStringLiteral("Vesk.Mascot"), QStringLiteral("PemmoCrumbView"),
                                      {{QStringLiteral("size"), 160}}, QSize(240, 240));
    ASSERT_NE(crumbs, nullptr) << harness.errors().toStdString();
    ASSERT_TRUE(harness.window()->grabWindow().save(effects + QStringLiteral("/crumbs.png")));
    // One check at the end covers both views, since they were loaded through the same harness.
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}

} // namespace
