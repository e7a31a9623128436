/*
 * Grabs the built-in screen on a one-thread pool and takes the result back on this object's
 * thread, keeping the last non-null picture in m_latest. Each start() gets a new generation, and
 * finish() ignores a result from an older one, so a running grab can be abandoned without being
 * stopped. Requests made during a grab wait in m_waiting and share its result.
 */
#include "sensors/LidScreenSnapshotter.h"

#include "platform/windows/ScreenPicture.h"

#include <QFutureWatcher>
#include <QScreen>
#include <QtConcurrent>

LidScreenSnapshotter::LidScreenSnapshotter(platform::ScreenPicture &pictures, platform::LidScreens &screens,
                                           std::function<bool()> overlayMapped, QObject *parent)
    : QObject(parent)
    , m_pictures(pictures)
    , m_screens(screens)
    , m_overlayMapped(std::move(overlayMapped))
{
    m_pool.setMaxThreadCount(1);
    connect(&m_timer, &QTimer::timeout, this, [this] { capture({}); });
}

LidScreenSnapshotter::~LidScreenSnapshotter()
{
    // A running grab uses the ScreenPicture through a raw pointer, so that object must outlive
    // this wait.
    m_pool.waitForDone();
}

void LidScreenSnapshotter::startRefresh(double interval)
{
    if (m_timer.isActive())
        return;
    // The timer first fires only after a whole interval, so one capture starts at once.
    capture({});
    m_timer.start(int(interval * 1000));
}

void LidScreenSnapshotter::reset()
{
    m_timer.stop();
    cancelCapture();
    m_latest.reset();
}

void LidScreenSnapshotter::cancelCapture()
{
    // Makes the running grab's result stale; its waiting callbacks are discarded without being
    // called.
    ++m_generation;
    m_inFlight = false;
    m_waiting.clear();
}

void LidScreenSnapshotter::capture(std::function<void()> done)
{
    if (done)
        m_waiting.push_back(std::move(done));
    if (!m_inFlight)
        start();
}

void LidScreenSnapshotter::start()
{
    const int generation = ++m_generation;
    m_inFlight = true;
    const std::optional<platform::LidScreen> screen = m_screens.builtInScreen();
    if (!screen || m_overlayMapped()) {
        // Queued, so callbacks do not run inside capture(). The null image leaves m_latest as it
        // was, yet the waiting callbacks are still called.
        QMetaObject::invokeMethod(
            this, [this, generation] { finish(generation, {}, {}); }, Qt::QueuedConnection);
        return;
    }
    ++m_started;
    const double ratio = screen->screen ? screen->screen->devicePixelRatio() : 1.0;
    // A 1440 × 900 frame at ratio 2 asks for 2880 × 1800.
    const QRect area(screen->frame.topLeft() * ratio, screen->frame.size() * ratio);
    platform::ScreenPicture *pictures = &m_pictures;
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, generation, shown = *screen] {
        watcher->deleteLater();
        finish(generation, watcher->result(), shown);
    });
    watcher->setFuture(QtConcurrent::run(&m_pool, [pictures, area] { return pictures->take(area); }));
}

void LidScreenSnapshotter::finish(int generation, const QImage &image, const platform::LidScreen &screen)
{
    if (generation != m_generation)
        return;
    m_inFlight = false;
    if (!image.isNull())
        m_latest = LidPicture{image, screen};
    // The list is emptied and m_inFlight cleared first, so a callback may call capture() again and
    // start a new grab.
    for (const std::function<void()> &done : std::exchange(m_waiting, {}))
        done();
}

#include "moc_LidScreenSnapshotter.cpp"
