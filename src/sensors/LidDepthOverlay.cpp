/*
 * Owns the window that shows the lid picture, from creation through fade-in to fade-out.
 * showLive() opens it empty and waits for setLiveFrame() or setPicture(), while showStill()
 * prepares its picture on a worker thread and installs it when done. At most one window is current
 * and one is fading. A build token that changes with every show, and whenever a current window is
 * hidden, keeps late worker results out of the wrong window.
 */
#include "sensors/LidDepthOverlay.h"

#include "platform/windows/LidOverlayStates.h"
#include "sensors/LidOffscreenContext.h"
#include "sensors/LidOverlayWindow.h"

#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QRasterWindow>
#include <QScreen>
#include <QtConcurrent>

namespace {

// The presence window: one pixel, nearly transparent.
class PresenceWindow final : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent *) override {}
};

// Whether OpenGL 3.3 core and the renderer's shaders work here.
bool rendererWorks()
{
    LidOffscreenContext context;
    if (!context.makeCurrent())
        return false;
    bool works = false;
    {
        // The inner scope destroys the probe while its context is still current, as releasing
        // OpenGL objects requires.
        LidDepthRenderer probe;
        works = probe.initialize();
    }
    context.context().doneCurrent();
    return works;
}

} // namespace

LidDepthOverlay::LidDepthOverlay(platform::LidScreens &screens, bool canStream, QObject *parent)
    : QObject(parent)
    , m_screens(screens)
    , m_canStream(canStream)
{
    // One worker thread, so picture builds run one after another in the order they were queued.
    m_buildPool.setMaxThreadCount(1);
}

LidDepthOverlay::~LidDepthOverlay()
{
    m_buildPool.waitForDone();
    close(m_fadingWindow);
    close(m_window);
}

QWindow *LidDepthOverlay::window() const
{
    return m_window;
}

QWindow *LidDepthOverlay::fadingWindow() const
{
    return m_fadingWindow;
}

bool LidDepthOverlay::hasPicture() const
{
    return m_window && m_window->hasPicture();
}

void LidDepthOverlay::prepare()
{
    // The probe runs once and its result stands, so a failed probe is not repeated on later shows.
    if (!m_hasTriedToBuildRenderer) {
        m_hasTriedToBuildRenderer = true;
        m_hasRenderer = rendererWorks();
    }
    if (!m_presence) {
        auto presence = std::make_unique<PresenceWindow>();
        presence->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
                           | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
        presence->setGeometry(0, 0, 1, 1);
        presence->setOpacity(0.004);
        // Creates the native window without showing it, so that the window id exists and the
        // stacking can be set before it appears.
        presence->create();
        platform::keepAboveEverywhere(presence->winId());
        presence->show();
        m_presence = std::move(presence);
    }
}

bool LidDepthOverlay::makeWindow(const platform::LidScreen &screen, double pixelScale)
{
    // Relies on prepare() having run, since that is what sets m_hasRenderer.
    if (!m_hasRenderer)
        return false;
    auto *window = new LidOverlayWindow(screen.frame);
    if (screen.screen)
        window->setScreen(screen.screen);
    window->prepareToShow();
    window->show();
    m_pixelScale = pixelScale;
    // Each new window starts unrevealed, so its first picture triggers the fade-in.
    m_hasRevealed = false;
    m_window = window;
    return true;
}

bool LidDepthOverlay::showLive(const platform::LidScreen &screen, double startAngle, double fadeIn,
                               const LidDepthTuning &tuning)
{
    // Closes the current and any fading window at once, so two overlays never overlap when a show
    // replaces another.
    hide(0);
    prepare();
    if (!m_hasRenderer || !m_canStream)
        return false;
    m_startAngle = startAngle;
    m_tuning = tuning;
    m_fadeIn = fadeIn;
    m_screenSize = screen.frame.size();
    ++m_buildToken;
    return makeWindow(screen, screen.screen ? screen.screen->devicePixelRatio() : 1.0);
}

bool LidDepthOverlay::showStill(const LidPicture &picture, double startAngle, double fadeIn,
                                const LidDepthTuning &tuning)
{
    hide(0);
    const std::optional<platform::LidScreen> builtIn = m_screens.builtInScreen();
    // A still is shown only on the display it was taken from. Display id 0 is refused even when
    // both sides match.
    if (!builtIn || builtIn->displayId != picture.screen.displayId || picture.screen.displayId == 0)
        return false;
    prepare();
    if (!m_hasRenderer)
        return false;
    m_startAngle = startAngle;
    m_tuning = tuning;
    m_fadeIn = fadeIn;
    m_screenSize = picture.screen.frame.size();
    // Picture pixels per screen unit: a picture 3024 wide on a screen 1512 wide gives 2. A zero
    // width falls back to 1 instead of dividing by it.
    const double scale = m_screenSize.width() > 0 ? picture.image.width() / m_screenSize.width() : 1.0;
    if (!makeWindow(picture.screen, scale))
        return false;
    // The token and the guarded pointer are captured now, to be compared when the build ends. The
    // worker gets copies of the image, size and scale, so it does not touch this object.
    const int token = ++m_buildToken;
    const QPointer<LidOverlayWindow> shown = m_window;
    const QImage image = picture.image;
    const QSizeF size = m_screenSize;
    QFuture<QImage> prepared = QtConcurrent::run(
        &m_buildPool, [image, size, scale] { return LidDepthRenderer::preparePicture(image, size, scale); });
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, token, shown, key = image.cacheKey()] {
        watcher->deleteLater();
        const QImage padded = watcher->result();
        // Drops the result if another show or a hide came in between, if the window is gone, or if
        // no picture could be prepared.
        if (token != m_buildToken || !shown || shown != m_window || padded.isNull())
            return;
        install(padded, key);
        // Draw parameters for zero progress at the start angle are set before the fade begins, so
        // the first visible frame shows the resting picture.
        render(m_tuning, 0, m_startAngle);
        reveal();
    });
    // Set after connecting, so that a build which finishes at once is not missed.
    watcher->setFuture(prepared);
    return true;
}

void LidDepthOverlay::install(const QImage &padded, qint64 sourceKey)
{
    m_window->installPicture(padded, m_screenSize, m_pixelScale);
    ++m_installs;
    m_lastInstalledKey = sourceKey;
}

void LidDepthOverlay::setPicture(const QImage &picture)
{
    if (!m_window || picture.isNull())
        return;
    const double scale = m_screenSize.width() > 0 ? picture.width() / m_screenSize.width() : m_pixelScale;
    m_pixelScale = scale;
    // Preparation runs on the calling thread here, unlike in showStill(), so the picture is
    // installed when this returns.
    install(LidDepthRenderer::preparePicture(picture, m_screenSize, scale), picture.cacheKey());
    reveal();
}

void LidDepthOverlay::setLiveFrame(const QImage &frame)
{
    setPicture(frame);
}

void LidDepthOverlay::render(const LidDepthTuning &tuning, double progress, double angle)
{
    if (!m_window || !m_window->hasPicture())
        return;
    m_tuning = tuning;
    m_window->setDraw(LidGeometry::drawParameters(tuning, m_geometry, m_gradient, m_startAngle, progress, angle,
                                                  m_screenSize.width(), m_screenSize.height()));
}

void LidDepthOverlay::reveal()
{
    // setPicture() calls this for every frame, but the fade must start only once per window, and
    // not before there is something to show.
    if (!m_window || m_hasRevealed || !m_window->hasPicture())
        return;
    m_hasRevealed = true;
    auto *fade = new QPropertyAnimation(m_window, "opacity", m_window);
    fade->setDuration(int(m_fadeIn * 1000));
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void LidDepthOverlay::close(LidOverlayWindow *window)
{
    if (!window)
        return;
    window->hide();
    // Deferred deletion, because this can run inside the finished signal of an animation that the
    // window owns.
    window->deleteLater();
}

void LidDepthOverlay::hide(double fadeSeconds)
{
    if (m_fadingWindow) {
        close(std::exchange(m_fadingWindow, nullptr));
    }
    if (!m_window)
        return;
    // Taken out of m_window before the fade, so window() and hasPicture() report it gone at once
    // and a new show can start meanwhile.
    LidOverlayWindow *window = std::exchange(m_window, nullptr);
    ++m_buildToken;
    if (fadeSeconds <= 0) {
        close(window);
        return;
    }
    m_fadingWindow = window;
    auto *fade = new QPropertyAnimation(window, "opacity", window);
    fade->setDuration(int(fadeSeconds * 1000));
    fade->setStartValue(window->opacity());
    fade->setEndValue(0.0);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    connect(fade, &QPropertyAnimation::finished, this, [this, window] {
        // A later hide() may have closed this window already and put another in its place; then
        // there is nothing left to do here.
        if (m_fadingWindow == window) {
            m_fadingWindow = nullptr;
            close(window);
        }
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

#include "moc_LidDepthOverlay.cpp"
