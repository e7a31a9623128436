#pragma once

#include "mascot/PemmoTimeline.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

// The cancel flag of one running behaviour (a loop, a delayed step). Raising
// it ends the pause the behaviour waits in at once; the behaviour carries on
// and tests the flag itself where it must stop.
class PemmoCancel
{
public:
    bool isCancelled() const { return m_cancelled; }
    void cancel()
    {
        m_cancelled = true;
        if (std::function<void()> wake = std::exchange(m_wake, nullptr))
            wake();
    }

private:
    friend struct PemmoPause;
    bool m_cancelled = false;
    std::function<void()> m_wake;
};

// A timed behaviour written as a coroutine: it runs when awaited by another
// or started by a PemmoJob, pauses with PemmoPause and reads its cancel flag
// with `co_await PemmoTask::cancelled()`. A task awaited by another shares its
// cancel flag. Destroying a task destroys its frame and every frame it awaits,
// so a behaviour whose owner is gone simply never resumes.
class [[nodiscard]] PemmoTask
{
public:
    struct promise_type
    {
        std::coroutine_handle<> continuation;
        std::shared_ptr<PemmoCancel> cancel;

        PemmoTask get_return_object() { return PemmoTask(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept
            {
                if (std::coroutine_handle<> next = h.promise().continuation)
                    return next;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    PemmoTask(PemmoTask &&other) noexcept
        : m_handle(std::exchange(other.m_handle, {}))
    {
    }
    PemmoTask &operator=(PemmoTask &&other) noexcept
    {
        if (this != &other) {
            if (m_handle)
                m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~PemmoTask()
    {
        if (m_handle)
            m_handle.destroy();
    }

    bool done() const { return !m_handle || m_handle.done(); }

    // Awaiting a task runs it to its end under the awaiting task's flag.
    bool await_ready() const noexcept { return done(); }
    template<typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept
    {
        m_handle.promise().continuation = parent;
        m_handle.promise().cancel = parent.promise().cancel;
        return m_handle;
    }
    void await_resume() const noexcept {}

    // `co_await PemmoTask::cancelled()`: whether the running task's flag is
    // raised. Bind the answer before branching on it
    // (`if (const bool stop = co_await PemmoTask::cancelled(); stop)`): GCC 12
    // miscompiles `if (co_await …) co_return;` into a frame that cannot resume.
    struct Cancelled
    {
        std::shared_ptr<PemmoCancel> flag;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle h) noexcept
        {
            flag = h.promise().cancel;
            return false;
        }
        bool await_resume() const noexcept { return flag && flag->isCancelled(); }
    };
    static Cancelled cancelled() { return {}; }

    // Starts the task with `flag`; used by PemmoJob.
    void start(std::shared_ptr<PemmoCancel> flag)
    {
        m_handle.promise().cancel = std::move(flag);
        m_handle.resume();
    }

private:
    explicit PemmoTask(Handle handle)
        : m_handle(handle)
    {
    }
    Handle m_handle;
};

// `co_await PemmoPause{timeline, seconds}`: returns after that time on the
// timeline, or at once when the task's flag is (or gets) raised.
struct PemmoPause
{
    PemmoTimeline &timeline;
    double seconds;
    PemmoTimeline::Id pending = 0;
    std::shared_ptr<PemmoCancel> flag;

    PemmoPause(PemmoTimeline &on, double s)
        : timeline(on)
        , seconds(s)
    {
    }
    PemmoPause(const PemmoPause &) = delete;
    ~PemmoPause()
    {
        if (pending)
            timeline.cancel(pending);
        if (flag)
            flag->m_wake = nullptr;
    }

    bool await_ready() const noexcept { return false; }
    bool await_suspend(PemmoTask::Handle h)
    {
        flag = h.promise().cancel;
        if (flag && flag->isCancelled())
            return false;
        pending = timeline.after(seconds, [this, h] {
            pending = 0;
            if (flag)
                flag->m_wake = nullptr;
            h.resume();
        });
        if (flag) {
            flag->m_wake = [this, h] {
                timeline.cancel(std::exchange(pending, 0));
                h.resume();
            };
        }
        return true;
    }
    void await_resume() noexcept
    {
        if (flag)
            flag->m_wake = nullptr;
        flag.reset();
    }
};

// One behaviour started on its own: it owns its task and its cancel flag.
// Destroying the job cancels nothing and runs nothing more: the frame goes.
class PemmoJob
{
public:
    explicit PemmoJob(PemmoTask task)
        : m_task(std::move(task))
        , m_flag(std::make_shared<PemmoCancel>())
    {
    }
    void start() { m_task.start(m_flag); }
    void cancel() { m_flag->cancel(); }
    bool isCancelled() const { return m_flag->isCancelled(); }
    bool done() const { return m_task.done(); }

private:
    PemmoTask m_task;
    std::shared_ptr<PemmoCancel> m_flag;
};
