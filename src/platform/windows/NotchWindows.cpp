#include "platform/windows/NotchWindows.h"

#include "platform/session/SessionResume.h"
#include "platform/windows/QtNotchWindows.h"
#include "platform/windows/X11PointerSource.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Whether the windows can be shown: not in a process without a display.
bool hasDisplay()
{
    // qGuiApp is null until the application object exists, which counts as having no display.
    return qGuiApp && QGuiApplication::platformName() != QLatin1String("offscreen")
           && QGuiApplication::platformName() != QLatin1String("minimal");
}

} // namespace

QList<ScreenInfo> NotchWindowsStandIn::screens() const
{
    QList<ScreenInfo> list;
    if (!qGuiApp)
        return list;
    QScreen *primary = QGuiApplication::primaryScreen();
    const auto add = [&list](const QScreen *screen) {
        ScreenInfo info;
        info.frame = QRectF(screen->geometry());
        info.available = QRectF(screen->availableGeometry());
        list.append(info);
    };
    if (primary)
        add(primary);
    // The primary display is already in the list and is skipped here, so it does not appear twice.
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            add(screen);
    }
    return list;
}

QPointF PointerStandIn::position() const
{
    return qGuiApp ? QPointF(QCursor::pos()) : QPointF(-1, -1);
}

bool PointerStandIn::leftButtonDown() const
{
    return qGuiApp && QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

NotchWindowLayer *makeNotchWindowLayer()
{
    if (!hasDisplay())
        return new NotchWindowsStandIn;
    auto *windows = new QtNotchWindows;
    // After sleep, an unlock or the session becoming active again the windows are placed anew.
    QObject::connect(&platform::SessionResume::shared(), &platform::SessionResume::resumed, windows,
                     &NotchWindowLayer::systemResumed);
    // The layer is the receiver of the connection, which therefore ends by itself when the caller
    // deletes the layer.
    return windows;
}

PointerSource *makePointerSource()
{
    if (hasDisplay() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (X11PointerSource *source = X11PointerSource::connectToServer())
            return source;
    }
    return new PointerStandIn;
}

#include "moc_NotchWindows.cpp"
