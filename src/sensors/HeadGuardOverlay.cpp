/*
 * Keeps one covering window per screen and one fade that drives the opacity of them all. show()
 * builds fresh windows and fades them in; hide() fades them out, and the end of that fade destroys
 * them. The dim, blur and message fields hold the wanted look: they reach open windows through
 * applyLook() and applyMessage(), and new ones through build().
 */
#include "sensors/HeadGuardOverlay.h"

#include "sensors/HeadGuardOverlayWindow.h"

#include <QGuiApplication>
#include <QScreen>

HeadGuardOverlay::HeadGuardOverlay(QObject *parent)
    : QObject(parent)
{
    m_fade.setDuration(kFadeMs);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        for (const auto &window : m_windows)
            window->setOpacity(value.toReal());
    });
    // The signal comes after a fade in as well; m_shown tells the two apart, so windows just shown
    // are not destroyed.
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        if (!m_shown)
            m_windows.clear();
    });
    // The covers go with the application, whatever fade is under way.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        m_shown = false;
        m_fade.stop();
        m_windows.clear();
    });
    connect(qApp, &QGuiApplication::screenAdded, this, &HeadGuardOverlay::screensChanged);
    connect(qApp, &QGuiApplication::screenRemoved, this, &HeadGuardOverlay::screensChanged);
}

// Defined here because destroying the windows needs their full type, which the header only forward
// declares.
HeadGuardOverlay::~HeadGuardOverlay() = default;

QList<HeadGuardOverlayWindow *> HeadGuardOverlay::windows() const
{
    QList<HeadGuardOverlayWindow *> list;
    for (const auto &window : m_windows)
        list.append(window.get());
    return list;
}

void HeadGuardOverlay::build()
{
    m_windows.clear();
    for (QScreen *screen : QGuiApplication::screens()) {
        // build() runs again for the same screens, and without a unique connection one geometry
        // change would rebuild several times.
        connect(screen, &QScreen::geometryChanged, this, &HeadGuardOverlay::screensChanged, Qt::UniqueConnection);
        auto window = std::make_unique<HeadGuardOverlayWindow>(screen);
        window->dim = dim;
        window->applyDim();
        window->blurRadius = blurRadius;
        window->applyBlur(blurRadius);
        window->message = message;
        window->layoutLabel();
        m_windows.push_back(std::move(window));
    }
}

void HeadGuardOverlay::show()
{
    if (m_shown)
        return;
    m_shown = true;
    m_fade.stop();
    build();
    for (const auto &window : m_windows) {
        // Opacity goes to 0 before show(), or the cover could flash at full strength before the
        // fade begins.
        window->setOpacity(0);
        window->show();
        window->raise();
    }
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.start();
}

void HeadGuardOverlay::hide()
{
    if (!m_shown)
        return;
    m_shown = false;
    m_fade.stop();
    m_fade.setStartValue(1.0);
    m_fade.setEndValue(0.0);
    m_fade.start();
}

void HeadGuardOverlay::applyMessage()
{
    for (const auto &window : m_windows) {
        window->message = message;
        window->layoutLabel();
    }
}

void HeadGuardOverlay::applyLook()
{
    for (const auto &window : m_windows) {
        window->dim = dim;
        window->applyDim();
        window->blurRadius = blurRadius;
        window->applyBlur(blurRadius);
    }
}

void HeadGuardOverlay::screensChanged()
{
    if (!m_shown)
        return;
    // A rebuild for changed screens skips the fade and goes straight to full opacity, so the cover
    // does not fade in anew.
    m_fade.stop();
    build();
    for (const auto &window : m_windows) {
        window->setOpacity(1);
        window->show();
        window->raise();
    }
}

#include "moc_HeadGuardOverlay.cpp"
