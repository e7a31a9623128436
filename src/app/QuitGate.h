#pragma once

#include "foundation/ClockTimer.h"

#include <QObject>

#include <functional>

// Holds a request to quit while the program is moving or deleting the user's
// files, and lets it through once that work has ended. A removal run goes on
// to its end on its worker thread whatever the window does; quitting in the
// middle would leave the moved files without their clean record (no undo
// from the journal, nothing counted) and the page without its result. Every
// way to quit (the menu, the status panel, Ctrl+C, a termination request)
// ends in the application's Quit event, which this filter watches. Main thread.
class QuitGate : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<bool()> changingFiles; // the work a quit waits for
        std::function<void()> quit;          // asks again once the work is done
        std::function<void()> announce;      // tells the user why the program stays a moment
        // Asks the work to stop at its next item, so that what it did is
        // still recorded before the program ends.
        std::function<void()> stopChangingFiles;
    };

    // How often a held quit looks again, and the longest it waits: work that
    // hangs (a disk gone away) does not keep the program from ending. Work
    // still going on after the first wait is asked to stop (at every look,
    // so the next part of a run in parts stops too), and the rest of the
    // longest wait lets it hand back and record what it did.
    static constexpr int pollMs = 100;
    static constexpr int longestWaitMs = 2 * 60 * 1000;
    static constexpr int stopWorkAfterMs = longestWaitMs - 30 * 1000;

    explicit QuitGate(Hooks hooks, QObject *parent = nullptr);

    bool holding() const { return m_holding; }
    // Tests move a manual clock and check it.
    ClockTimer &pollTimer() { return m_poll; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void poll();

    Hooks m_hooks;
    ClockTimer m_poll;
    bool m_holding = false;
    bool m_released = false;
    int m_idleLooks = 0;
    qint64 m_heldSinceMs = 0;
};
