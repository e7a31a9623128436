#pragma once

#include "foundation/ClockTimer.h"
#include "foundation/Toast.h"

#include <QObject>
#include <QQmlEngine>
#include <QUuid>
#include <optional>

class Messages;

// Takes the toast of the main window away after its display time: 12 s when
// it reports a clean record (it offers undo), 8 s for a warning (its symbol
// contains "exclamationmark"), 4 s otherwise. The wait belongs to one toast:
// a new toast starts its own full wait and is never cleared by the old one.
// When the waiting ends early (a new toast, or the window's view goes away),
// the old toast is cleared at once if it is still the one shown.
class ToastDismissal : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ToastDismissal(QObject *parent = nullptr);
    // Watches `messages` instead of the shared messages (tests).
    explicit ToastDismissal(Messages &messages, QObject *parent = nullptr);
    ~ToastDismissal() override;

    static int displayMs(const Toast &toast);

    // Clears the toast when its time is up on the shared clock. The timer
    // calls it; tests call it after moving a manual clock.
    void check() { m_timer.check(); }

private:
    void toastChanged();
    void timeUp();
    void finishEarly();

    Messages &m_messages;
    ClockTimer m_timer;
    std::optional<QUuid> m_pending;
};
