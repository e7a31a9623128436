#pragma once

#include <atomic>
#include <memory>
#include <type_traits>
#include <utility>

// Cooperative cancellation for background work.
//
// A unit of background work (a "task") carries a cancel token. Tokens form a
// tree: a child token is cancelled when it is cancelled itself or when any of
// its ancestors is. Each thread has a *current* token, installed for the
// duration of a piece of work with `Task::Scope`; long-running code polls
// `Task::isCancelled()` between items and stops early, reporting what it did.
//
// Work handed to another thread (a QThreadPool, QtConcurrent::run) does not
// see the caller's token by itself. Wrap it with `Task::inherit(fn)`: the
// wrapper captures a child of the caller's current token and installs it on
// the thread that runs `fn`, so cancelling the caller reaches the child.
//
//   Task::Token token;                       // owned by whoever may cancel
//   QtConcurrent::run(Task::inherit(token, [] { ... Task::isCancelled() ... }));
//   token.cancel();
//
// A thread with no current token is never cancelled. Tokens are cheap to copy
// (one shared pointer) and safe to use from any thread.
class Task
{
public:
    class Token
    {
    public:
        // A fresh root token: cancelled only by its own cancel().
        Token();
        // A child of `parent`: cancelled by its own cancel() or by the parent's.
        static Token childOf(const Token &parent);

        void cancel() const;
        bool isCancelled() const;
        bool operator==(const Token &other) const { return d == other.d; }

    private:
        struct State
        {
            std::atomic<bool> cancelled{false};
            std::shared_ptr<const State> parent;
        };
        explicit Token(std::shared_ptr<State> state)
            : d(std::move(state))
        {
        }
        std::shared_ptr<State> d;
        friend class Task;
    };

    // Installs `token` as the current token of this thread until destroyed,
    // then puts the previous one back. Scopes nest.
    class Scope
    {
    public:
        explicit Scope(const Token &token);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        const Token *m_previous;
        Token m_token;
    };

    // The current token of this thread; a fresh root token when none.
    static Token current();
    // True when the work running on this thread has been cancelled.
    static bool isCancelled();
    // A new child of this thread's current token.
    static Token child() { return Token::childOf(current()); }

    // `fn` wrapped to run under a child of `parent` on whatever thread calls it.
    template<typename F>
    static auto inherit(const Token &parent, F &&fn)
    {
        return [token = Token::childOf(parent), fn = std::forward<F>(fn)](auto &&...args) mutable {
            Scope scope(token);
            return fn(std::forward<decltype(args)>(args)...);
        };
    }
    // `fn` wrapped to run under a child of the calling thread's current token.
    template<typename F>
    static auto inherit(F &&fn)
    {
        return inherit(current(), std::forward<F>(fn));
    }

private:
    static thread_local const Token *t_current;
};
