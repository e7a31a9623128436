#include "notch/NotchController.h"

#include "foundation/CoreSettings.h"
#include "notch/NotchSettings.h"

#include <QPointer>
#include <QTimer>
#include <cmath>

NotchController::NotchController(QObject *parent)
    : QObject(parent)
    , m_state(new NotchState(this))
{
}

NotchController &NotchController::shared()
{
    static NotchController *instance = new NotchController;
    return *instance;
}

void NotchController::start()
{
    if (!NotchSettings::notchEnabled.get() || m_panelOn || CoreSettings::safeMode.get())
        return;
    m_panelOn = true;
}

void NotchController::stop()
{
    m_state->setExpanded(false);
    m_panelOn = false;
}

void NotchController::peek(const Toast &toast, double seconds)
{
    if (!m_panelOn)
        return;
    m_state->setMessage(toast);
    const QUuid shown = toast.id;
    QPointer<NotchState> state = m_state;
    QTimer::singleShot(int(std::lround(seconds * 1000)), this, [state, shown] {
        if (state && state->message() && state->message()->id == shown)
            state->setMessage(std::nullopt);
    });
}
