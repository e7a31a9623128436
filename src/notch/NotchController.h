#pragma once

#include "foundation/Toast.h"
#include "notch/NotchState.h"

#include <QObject>

// Owns the panel that hangs from the display's camera housing, and the timed
// peeks other features push into it. The panel window itself comes with the
// notch views; here `start` and `stop` decide whether the notch is on, and a
// peek only shows while it is.
class NotchController : public QObject
{
    Q_OBJECT
public:
    static NotchController &shared();

    NotchState *state() const { return m_state; }
    // Whether the notch panel exists (the notch is on).
    bool hasPanel() const { return m_panelOn; }

    // Turns the notch on unless it is switched off ("notchEnabled"), already
    // on, or safe mode is on.
    void start();
    // Turns the notch off and closes the panel.
    void stop();

    // Shows `toast` in the notch for `seconds`; a newer peek outlives the
    // older peek's timer. Without a panel the toast is dropped.
    void peek(const Toast &toast, double seconds);

private:
    explicit NotchController(QObject *parent = nullptr);

    NotchState *m_state;
    bool m_panelOn = false;
};
