#include "app/WindowExposure.h"

#include <QEvent>
#include <QWindow>

WindowExposure::WindowExposure(QWindow &window)
    : QObject(&window)
{
    window.installEventFilter(this);
}

bool WindowExposure::eventFilter(QObject *watched, QEvent *event)
{
    // The window's exposed state is already updated when its event arrives.
    if (event->type() == QEvent::Expose)
        emit changed();
    return QObject::eventFilter(watched, event);
}

#include "moc_WindowExposure.cpp"
