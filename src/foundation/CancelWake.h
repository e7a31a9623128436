#pragma once

#include <functional>

// While one lives, every cancel() of a task token calls its function, on the
// cancelling thread. Code that blocks on a condition wakes its waiters with
// it, so they look at their task's cancellation when it changes instead of
// on a timer. The function must not cancel a token itself.
class CancelWake
{
public:
    explicit CancelWake(std::function<void()> wake);
    ~CancelWake();
    CancelWake(const CancelWake &) = delete;
    CancelWake &operator=(const CancelWake &) = delete;

    // Calls the function of every living one (Task::Token::cancel does).
    static void wakeAll();

private:
    std::function<void()> m_wake;
};
