#pragma once

#include "foundation/CancelWake.h"
#include "foundation/PowerLevel.h"

#include <QMetaObject>
#include <QMutex>
#include <QWaitCondition>

// Bounds how many directory walks run at once across the whole process: the
// measurement budget setting (2, 4 or 6; anything else means 4), 2 while the
// machine saves power and 1 while it runs hot. Walkers take a slot with
// acquire() and give it back with release().
//
// The budget holds the setting's value and follows its changes, so a request
// never reads the user defaults.
class DirectoryIOBudget
{
public:
    static DirectoryIOBudget &shared();

    // Blocks until a walk may start. False when the current task is
    // cancelled (then no slot is taken). Waiters wake when a slot is given
    // back, the limit changes or a task is cancelled, never on a timer.
    bool acquire();
    // Takes a slot only when one is free now; never waits. Helpers of a walk
    // that is already running use it to widen that walk.
    bool tryAcquire();
    void release();
    // Sets the power level and the thermal flag, then wakes every waiter.
    void update(PowerLevel level, bool hot);

    // The number of walks allowed now.
    int limit() const;
    // True while a walk on a device that answers fast may carry more than
    // one thread per slot: not while the machine saves power or runs hot.
    bool allowsWideWalks() const;
    int running() const;
    int peak() const;
    PowerLevel level() const;
    bool hot() const;
    // Forgets the peak (tests).
    void resetPeak();

    DirectoryIOBudget();
    ~DirectoryIOBudget();
    DirectoryIOBudget(const DirectoryIOBudget &) = delete;
    DirectoryIOBudget &operator=(const DirectoryIOBudget &) = delete;

private:
    int limitLocked() const;
    // Takes the setting's current value and wakes every waiter.
    void settingChanged();

    mutable QMutex m_mutex;
    QWaitCondition m_condition;
    int m_running = 0;
    int m_peak = 0;
    PowerLevel m_level = PowerLevel::normal;
    bool m_hot = false;
    int m_wanted = 4;
    QMetaObject::Connection m_follow;
    // Made after the lock and the condition it uses, gone before them.
    CancelWake m_cancelWake;
};
