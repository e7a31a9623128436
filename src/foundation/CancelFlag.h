#pragma once

#include "foundation/Task.h"

#include <atomic>
#include <optional>

// The stop signal of one removal run, shared between the thread that may cancel
// the run and the removal pass that polls it between items. It may follow a
// task token: cancelling that task cancels the flag as well.
class CancelFlag
{
public:
    CancelFlag() = default;
    explicit CancelFlag(Task::Token follows)
        : m_follows(std::move(follows))
    {
    }

    bool isCancelled() const
    {
        return m_value.load(std::memory_order_acquire) || (m_follows && m_follows->isCancelled());
    }
    void cancel() { m_value.store(true, std::memory_order_release); }

private:
    std::atomic<bool> m_value{false};
    std::optional<Task::Token> m_follows;
};
