#include "platform/windows/NotchWindows.h"

#include <QGuiApplication>
#include <QScreen>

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
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            add(screen);
    }
    return list;
}

NotchWindowLayer *makeNotchWindowLayer()
{
    return new NotchWindowsStandIn;
}

PointerSource *makePointerSource()
{
    return new PointerStandIn;
}
