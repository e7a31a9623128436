/*
 * Keeps one stream of the built-in screen and lets a caller poll for its newest frame. Frames go
 * into a single slot under a lock, so the next frame overwrites an unread one, and a running id
 * shows whether the slot changed since the last read. A generation number, raised by each start
 * and stop that takes effect, lets the start callback notice that its request is outdated.
 */
#include "sensors/LidScreenStreamer.h"

#include "foundation/Clock.h"

#include <QPointer>
#include <QScreen>

LidScreenStreamer::LidScreenStreamer(LidFrameSource &source, platform::LidScreens &screens, QObject *parent)
    : QObject(parent)
    , m_source(source)
    , m_screens(screens)
{
}

void LidScreenStreamer::start()
{
    if (m_isStarted || m_starting || !m_source.available())
        return;
    const std::optional<platform::LidScreen> screen = m_screens.builtInScreen();
    if (!screen || screen->displayId == 0)
        return;
    const double ratio = screen->screen ? screen->screen->devicePixelRatio() : 1.0;
    // The crop limit in device pixels: a 1440x900 screen at ratio 2 gives 2880x1800.
    m_pixels = (QSizeF(screen->frame.size()) * ratio).toSize();
    m_isStarted = true;
    m_starting = true;
    const int generation = ++m_generation;
    QPointer<LidScreenStreamer> self = this;
    m_source.start(
        *screen,
        [this, self](const QImage &frame) {
            QMutexLocker locker(&m_lock);
            m_newest = frame;
            ++m_newestId;
        },
        [this, self, generation](bool ok) {
            if (!self)
                return;
            if (generation != m_generation) {
                // Stopped while starting: the stream that came of it goes too.
                if (ok)
                    m_source.stop();
                return;
            }
            m_starting = false;
            m_streaming = ok;
            if (!ok)
                m_isStarted = false;
        });
}

void LidScreenStreamer::stop()
{
    if (!m_isStarted && !m_streaming)
        return;
    m_isStarted = false;
    m_starting = false;
    // A start still pending finds a different number in its callback and stops its stream there,
    // since m_streaming is still false here.
    ++m_generation;
    if (m_streaming)
        m_source.stop();
    m_streaming = false;
    // m_newestId keeps counting, so the next stream's first frame differs from this zero.
    m_consumedId = 0;
    m_lastHandOver = 0;
    QMutexLocker locker(&m_lock);
    m_newest = QImage();
}

std::optional<QImage> LidScreenStreamer::takeNewestFrame()
{
    const double now = double(Clock::shared().monotonicMs()) / 1000;
    // 1/32 s is 31.25 ms: a call 20 ms after a hand-over gets nothing, and the frame stays in the
    // slot.
    if (!m_streaming || now - m_lastHandOver < 1.0 / 32)
        return std::nullopt;
    QImage frame;
    {
        QMutexLocker locker(&m_lock);
        if (m_newest.isNull() || m_newestId == m_consumedId)
            return std::nullopt;
        m_consumedId = m_newestId;
        frame = m_newest;
    }
    m_lastHandOver = now;
    if (frame.width() > m_pixels.width() || frame.height() > m_pixels.height())
        frame =
            frame.copy(0, 0, std::min(frame.width(), m_pixels.width()), std::min(frame.height(), m_pixels.height()));
    return frame;
}

#include "moc_LidScreenStreamer.cpp"
