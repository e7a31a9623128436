// The lid depth effect's picture work against OpenCV: the still's padding,
// the GPU pyramid of a 3504 × 2444 padded picture (upload and framebuffer
// passes) beside cv::buildPyramid of the same picture on the CPU, and one
// full-screen draw as a guard. Runs where OpenGL 3.3 core is (llvmpipe on a
// virtual X server: bench/lid_pyramid_vs_opencv.sh). Prints medians in ms.
#include "sensors/LidDepthRenderer.h"
#include "sensors/LidMotion.h"
#include "sensors/LidOffscreenContext.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace {

// Runs work the given number of times and returns the middle time in ms, so one slow round does
// not shift the result. With 5 rounds it takes index 2 of the sorted times; with 4 also index 2,
// the higher of the two middle ones. rounds must be at least 1, or there is no element to read.
double median(const std::function<void()> &work, int rounds)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, which the lower bound turns into one round.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QSizeF screen(1512, 982);
    const double scale = 2;
    QImage still(int(screen.width() * scale), int(screen.height() * scale), QImage::Format_RGB32);
    {
        // The inner scope ends the painter before the still is read below.
        QPainter p(&still);
        QLinearGradient g(0, 0, still.width(), still.height());
        g.setColorAt(0, QColor(70, 110, 190));
        g.setColorAt(1, QColor(230, 160, 120));
        p.fillRect(still.rect(), g);
        for (int x = 0; x < still.width(); x += 40)
            p.fillRect(x, 0, 12, still.height(), QColor(20, 20, 20));
    }

    LidOffscreenContext context;
    LidDepthRenderer renderer;
    // The order matters: the renderer is initialized only once the context is current.
    if (!context.makeCurrent() || !renderer.initialize()) {
        std::fprintf(stderr, "no OpenGL 3.3 core\n");
        return 77;
    }
    QOpenGLFunctions *gl = context.context().functions();
    std::printf("renderer: %s\n", reinterpret_cast<const char *>(gl->glGetString(GL_RENDERER)));

    QImage padded;
    // Has to run first: the picture left by its last round is the input of the upload, the pyramid
    // and the OpenCV run.
    const double prepare = median([&] { padded = LidDepthRenderer::preparePicture(still, screen, scale); }, rounds);
    std::printf("padded picture %dx%d px\n", padded.width(), padded.height());
    const double gpu = median(
        [&] {
            renderer.install(padded, screen, scale);
            // OpenGL calls may return before their work is done; without this wait the timer could
            // stop too early.
            gl->glFinish();
        },
        rounds);
    // The upload alone, to tell it from the pyramid's passes.
    const double upload = median(
        [&] {
            GLuint texture = 0;
            gl->glGenTextures(1, &texture);
            gl->glBindTexture(GL_TEXTURE_2D, texture);
            gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, padded.width(), padded.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             padded.constBits());
            gl->glFinish();
            gl->glDeleteTextures(1, &texture);
        },
        rounds);
    // Wraps the pixels of padded without copying them, so padded must stay alive and unchanged
    // while source is in use.
    const cv::Mat source(padded.height(), padded.width(), CV_8UC4, padded.bits(), size_t(padded.bytesPerLine()));
    std::vector<cv::Mat> levels;
    // OpenCV counts levels from 0, the source itself, so a maximum of levelCount() - 1 gives
    // levelCount() pictures in all.
    const double cpu = median([&] { cv::buildPyramid(source, levels, renderer.levelCount() - 1); }, rounds);

    QOpenGLFramebufferObject target{still.size()};
    target.bind();
    // Worked out once, outside the timed rounds.
    const LidDrawParameters draw =
        LidGeometry::drawParameters({}, LidDepthGeometry(), LidBlurGradient(), 90, LidMotion::progress(90, 60, 60), 60,
                                    screen.width(), screen.height());
    const double frame = median(
        [&] {
            renderer.draw(draw, still.size());
            gl->glFinish();
        },
        rounds);
    target.release();

    std::printf("still preparation (pad %dx%d): %.1f ms\n", padded.width(), padded.height(), prepare);
    std::printf("GPU pyramid (upload + %d levels): %.1f ms\n", renderer.levelCount(), gpu);
    std::printf("  of which the upload of level 0: %.1f ms\n", upload);
    std::printf("cv::buildPyramid (%d levels): %.1f ms\n", renderer.levelCount() - 1, cpu);
    // Below 1 the GPU is faster: 10 ms against 20 ms prints 0.50. The GPU time includes the
    // upload, while OpenCV reads the picture where it lies.
    std::printf("ratio GPU pyramid / cv::buildPyramid: %.2f\n", gpu / cpu);
    std::printf("ratio still preparation + GPU pyramid / cv::buildPyramid: %.2f\n", (prepare + gpu) / cpu);
    std::printf("draw %dx%d px: %.1f ms\n", still.width(), still.height(), frame);
    return 0;
}
