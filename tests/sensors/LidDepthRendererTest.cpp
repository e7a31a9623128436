/*
 * Draws the lid effect with OpenGL into framebuffers and compares the pixels with LidRenderOracle,
 * which works them out from the same uniforms and its own pyramid of the same padded picture. at()
 * turns a lid angle into draw parameters, draw() renders them and largestDifference() measures the
 * gap; some tests alter single parameters in between to reach the limits. The reduction from level
 * to level is checked separately against OpenCV's pyrDown. The last test only saves pictures for
 * people to look at.
 */
#include "LidRenderOracle.h"
#include "sensors/LidMotion.h"
#include "sensors/LidOffscreenContext.h"
#include "support/SceneItems.h"

#include <QPainter>

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace {

constexpr double kW = 160, kH = 100;

// A screen's picture with edges and gradients in every channel.
QImage fixturePicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGBA8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Red grows to the right and green downwards, while blue jumps between 40 and 230 in
            // squares of 8 pixels, so a shift or a flip shows in some channel.
            const bool check = ((x / 8) + (y / 8)) % 2;
            image.setPixelColor(x, y, QColor(x * 255 / w, y * 255 / h, check ? 230 : 40));
        }
    return image;
}

// A context of OpenGL 3.3 core on a surface of its own (on a virtual X
// server, llvmpipe); the tests skip where there is none.
class LidDepthRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // initialize() needs the context to be current, hence the order. TearDown() runs even
        // after a skip, which is why it checks the context before touching the renderer.
        if (!gl.makeCurrent() || !renderer.initialize())
            GTEST_SKIP() << "no OpenGL 3.3 core here (" << QGuiApplication::platformName().toStdString() << ")";
        // The padded picture is 240 wider and higher than the screen: 160 by 100 becomes 400 by
        // 340. uniforms() has to pass the same border.
        padded = LidDepthRenderer::preparePicture(fixturePicture(int(kW), int(kH)), QSizeF(kW, kH), 1);
        renderer.install(padded, QSizeF(kW, kH), 1);
        levels = LidRenderOracle::pyramid(padded);
    }
    void TearDown() override
    {
        if (QOpenGLContext::currentContext() == &gl.context())
            renderer.dropPicture();
    }

    QImage draw(const LidDrawParameters &parameters)
    {
        QOpenGLFramebufferObject target{QSize(int(kW), int(kH))};
        target.bind();
        renderer.draw(parameters, QSize(int(kW), int(kH)));
        target.release();
        return target.toImage().convertToFormat(QImage::Format_RGBA8888); // top row first
    }
    LidDrawParameters at(double angle, LidDepthTuning tuning = {})
    {
        // The threshold is 90 and the span 60, so 90 is the start of the effect, 60 is halfway and
        // 30 is full strength.
        return LidGeometry::drawParameters(tuning, LidDepthGeometry(), LidBlurGradient(), 90,
                                           LidMotion::progress(90, 60, angle), angle, kW, kH);
    }
    LidDepthRenderer::Uniforms uniforms(const LidDrawParameters &parameters) const
    {
        return LidDepthRenderer::uniforms(parameters, QSizeF(kW, kH), QSizeF(kW + 240, kH + 240), 1,
                                          float(renderer.levelCount() - 1));
    }
    // The largest difference of a channel between the drawing and the oracle.
    int largestDifference(const QImage &drawn, const LidDrawParameters &parameters)
    {
        const LidDepthRenderer::Uniforms u = uniforms(parameters);
        int worst = 0;
        // Taking every third pixel each way gives 54 * 34 = 1836 samples, and as 3 does not divide
        // 8 they fall on different places within the squares.
        for (int y = 0; y < drawn.height(); y += 3)
            for (int x = 0; x < drawn.width(); x += 3) {
                // The image counts rows from the top and the oracle from the bottom: y = 0 asks
                // for row 99.
                const LidRenderOracle::Rgb want = LidRenderOracle::pixel(levels, u, x, kH - 1 - y);
                const QColor got = drawn.pixelColor(x, y);
                const int channels[] = {got.red(), got.green(), got.blue()};
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, int(std::lround(std::abs(channels[c] - want[size_t(c)]))));
            }
        return worst;
    }

    // Declared before the renderer, so that it is destroyed after it and the context outlives
    // whatever the renderer holds.
    LidOffscreenContext gl;
    LidDepthRenderer renderer;
    QImage padded;
    std::vector<QImage> levels;
};

TEST_F(LidDepthRendererTest, AtTheStartAngleThePictureIsDrawnAsItIs)
{
    const QImage drawn = draw(at(90));
    const QImage picture = fixturePicture(int(kW), int(kH));
    int worst = 0;
    for (int y = 0; y < int(kH); ++y)
        for (int x = 0; x < int(kW); ++x) {
            const QColor a = drawn.pixelColor(x, y), b = picture.pixelColor(x, y);
            worst = std::max(
                {worst, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
        }
    EXPECT_LE(worst, 1);
}

TEST_F(LidDepthRendererTest, ThirtyDegreesBelowTheThresholdMatchesTheOracle)
{
    const LidDrawParameters parameters = at(60);
    EXPECT_LE(largestDifference(draw(parameters), parameters), 2);
}

TEST_F(LidDepthRendererTest, OutsideThePaddedPictureAndThroughADegenerateTransformAllIsBlack)
{
    // Leaned back far, the top corners of the screen look past the border.
    LidDepthTuning steep;
    steep.recession = 2;
    steep.viewingDistance = 1;
    const LidDrawParameters leaned = at(10, steep);
    const QImage drawn = draw(leaned);
    // The oracle's bottom-up (0, kH - 1) is the same top-left corner as (0, 0) in the image.
    // Checking the oracle too proves that these parameters do look past the border.
    EXPECT_EQ(LidRenderOracle::pixel(levels, uniforms(leaned), 0, kH - 1), (LidRenderOracle::Rgb{0, 0, 0}));
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_LE(largestDifference(drawn, leaned), 2);

    LidDrawParameters flat = at(90);
    // Four equal corners squeeze the picture into a point, a transform that cannot be inverted.
    flat.corners = {QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), QPointF(5, 5)};
    const QImage none = draw(flat);
    for (const QPoint p : {QPoint(0, 0), QPoint(80, 50), QPoint(159, 99)})
        EXPECT_EQ(none.pixelColor(p), QColor(Qt::black));
}

TEST_F(LidDepthRendererTest, TheBlurPicksItsLevelAndDimReachHasAFloor)
{
    // Under one pixel of blur: level 0, as with none.
    LidDrawParameters slight = at(60);
    slight.maxBlurRadius = 0.5;
    slight.dimStrength = 0;
    LidDrawParameters sharp = slight;
    sharp.blurStrength = 0;
    EXPECT_EQ(draw(slight), draw(sharp));
    // A huge radius is capped at the last level: one colour where the blur is full.
    LidDrawParameters huge = at(30);
    huge.maxBlurRadius = 1e9;
    huge.blurEvenness = 1;
    huge.dimStrength = 0;
    const QImage capped = draw(huge);
    EXPECT_LE(largestDifference(capped, huge), 2);
    const QColor last = LidRenderOracle::pyramid(padded).back().pixelColor(0, 0);
    EXPECT_NEAR(capped.pixelColor(80, 50).red(), last.red(), 2);

    LidDrawParameters zero = at(60), floor = at(60);
    zero.dimReach = 0;
    floor.dimReach = 0.02;
    EXPECT_EQ(draw(zero), draw(floor));
}

TEST_F(LidDepthRendererTest, EachLevelIsTheOneAboveReducedAsOpenCvReducesIt)
{
    QImage fixture(96, 64, QImage::Format_RGBA8888);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            fixture.setPixelColor(x, y, QColor((x * 37 + y * 11) % 256, (x * x + y) % 256, (x ^ y) * 4 % 256));
    // install() takes the size without its border, so 240 is taken off to make the 96 by 64
    // fixture count as the whole padded picture, even though the size turns negative.
    renderer.install(fixture, QSizeF(96 - 240, 64 - 240), 1);
    ASSERT_EQ(renderer.levelCount(), 7);
    // This Mat only borrows the fixture's memory, so the fixture must stay alive and unchanged
    // until the first pass replaces it.
    cv::Mat expected(64, 96, CV_8UC4, const_cast<uchar *>(fixture.constBits()), size_t(fixture.bytesPerLine()));
    // The loop stops at level 5, which is 3 by 2. pyrDown rounds up and would make the next one 2
    // wide, whereas seven levels from 96 mean rounding down to 1.
    for (int level = 1; level < 6; ++level) {
        // Each pass needs a new Mat, since `expected` shares the memory of the last one and is the
        // source here.
        cv::Mat smaller;
        cv::pyrDown(expected, smaller);
        expected = smaller;
        const QImage got = renderer.level(level);
        ASSERT_EQ(got.width(), expected.cols) << level;
        ASSERT_EQ(got.height(), expected.rows) << level;
        int worst = 0;
        for (int y = 0; y < expected.rows; ++y)
            for (int x = 0; x < expected.cols * 4; ++x)
                worst = std::max(worst, std::abs(int(got.constScanLine(y)[x]) - int(expected.ptr<uchar>(y)[x])));
        EXPECT_LE(worst, 1) << "level " << level;
    }
}

} // namespace

namespace {

// A desktop-like picture: a sky, a window with lines of text, a dock.
QImage desktopPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGBA8888);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(70, 110, 190));
    sky.setColorAt(1, QColor(230, 160, 120));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 248, 242));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(w * 0.12, h * 0.12, w * 0.76, h * 0.62), 10, 10);
    p.setPen(QColor(40, 40, 40));
    p.setFont(QFont(QStringLiteral("Noto Sans"), h / 28));
    // The last line sits at 0.22 + 0.065 * 7 = 0.675 of the height, still inside the window, which
    // ends at 0.74.
    for (int line = 0; line < 8; ++line)
        p.drawText(QPointF(w * 0.16, h * (0.22 + 0.065 * line)),
                   QStringLiteral("Line %1 of a document on the built-in screen").arg(line + 1));
    p.setBrush(QColor(255, 255, 255, 120));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(w * 0.3, h * 0.86, w * 0.4, h * 0.1), 8, 8);
    return image;
}

} // namespace

// Pictures to look at: the effect at its start, halfway and at full strength.
TEST_F(LidDepthRendererTest, PicturesOfTheEffect)
{
    const QSize size(720, 450);
    // This replaces the small picture from SetUp(). draw() cannot serve here because its
    // framebuffer is fixed at 160 by 100.
    renderer.install(LidDepthRenderer::preparePicture(desktopPicture(size.width(), size.height()), QSizeF(size), 1),
                     QSizeF(size), 1);
    const QString folder = SceneItems::screensDir(QStringLiteral("lidDepth"));
    for (const auto &[name, angle] : {std::pair{"start", 90.0}, std::pair{"mid", 60.0}, std::pair{"full", 30.0}}) {
        QOpenGLFramebufferObject target{size};
        target.bind();
        renderer.draw(LidGeometry::drawParameters({}, LidDepthGeometry(), LidBlurGradient(), 90,
                                                  LidMotion::progress(90, 60, angle), angle, size.width(),
                                                  size.height()),
                      size);
        target.release();
        const QImage picture = target.toImage();
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/render-%1.png").arg(QLatin1String(name))));
    }
}
