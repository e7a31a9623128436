#pragma once

#include "foundation/ClockTimer.h"
#include "foundation/Feedback.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>
#include <memory>

class QQuickWindow;

// A cleaning run: every screen covered by a window above all others, opaque
// black to show the dust (screen mode) or darkened over the desktop
// (keyboard mode), and the keyboard taken from every program while it lasts.
// Keyboard mode begins only with the keyboard taken; screen mode begins
// either way. A run ends after 180 s, by a double click on any screen or by
// Finish, and gives the keyboard back at once. One run at a time: starting
// while one shows does nothing. Main thread.
class CleaningMode : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The program's one cleaning run is made in C++.")
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(bool screenMode READ screenMode NOTIFY activeChanged)
    Q_PROPERTY(bool keyboardLocked READ keyboardLocked NOTIFY activeChanged)
    // Whole seconds left, never below 0; announced every second.
    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY remainingChanged)
public:
    static constexpr int durationSeconds = 180;

    static CleaningMode &shared();
    explicit CleaningMode(QObject *parent = nullptr);
    ~CleaningMode() override;

    bool active() const { return m_active; }
    bool screenMode() const { return m_screenMode; }
    bool keyboardLocked() const { return m_keyboardLocked; }
    int remainingSeconds() const;
    // The run's windows, one per screen in the order of the screen list.
    QList<QQuickWindow *> windows() const;

    void start(bool screenMode);
    // Ends the run; harmless when none shows.
    Q_INVOKABLE void stop();

signals:
    void activeChanged();
    void remainingChanged();
    void feedback(const Feedback &feedback);

private:
    void openWindows();

    std::unique_ptr<QQmlEngine> m_engine;
    QList<QPointer<QQuickWindow>> m_windows;
    // Windows of ended runs, deleted on a later turn of the event loop (or
    // with the engine that made them, whichever comes first).
    QList<QPointer<QQuickWindow>> m_ended;
    ClockTimer m_timeout;
    QTimer m_tick;
    qint64 m_startedMs = 0;
    bool m_active = false;
    bool m_screenMode = false;
    bool m_keyboardLocked = false;
};
