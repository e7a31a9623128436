/*
 * Answers from Qt's application state and the platform's idle time, through virtual methods a
 * subclass can replace.
 */
#include "mascot/PemmoSenses.h"

#include "platform/session/IdleTime.h"

#include <QGuiApplication>

bool PemmoSenses::applicationActive() const
{
    // Without a GUI application object there is no state to ask, so the program counts as active.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return true;
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

std::optional<double> PemmoSenses::systemIdleSeconds() const
{
    return platform::IdleTime::shared().idleSeconds();
}

PemmoSenses &PemmoSenses::host()
{
    static PemmoSenses senses;
    return senses;
}
