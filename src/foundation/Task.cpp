/*
 * Each token holds shared state linked to its parent's, so cancelling sets one flag and a check
 * walks up the chain, while scopes swap a per-thread pointer to the token in force.
 */
#include "foundation/Task.h"

#include "foundation/CancelWake.h"

thread_local const Task::Token *Task::t_current = nullptr;

Task::Token::Token()
    : d(std::make_shared<State>())
{
}

Task::Token Task::Token::childOf(const Token &parent)
{
    auto state = std::make_shared<State>();
    state->parent = parent.d;
    return Token(std::move(state));
}

void Task::Token::cancel() const
{
    // exchange() returns the old flag, so only a token's first cancel() wakes waiters.
    if (!d->cancelled.exchange(true, std::memory_order_relaxed))
        CancelWake::wakeAll();
}

bool Task::Token::isCancelled() const
{
    for (const State *s = d.get(); s; s = s->parent.get()) {
        if (s->cancelled.load(std::memory_order_relaxed))
            return true;
    }
    return false;
}

Task::Scope::Scope(const Token &token)
    : m_previous(t_current)
    , m_token(token)
{
    // Points at the scope's own copy, which outlives the caller's token if need be.
    t_current = &m_token;
}

Task::Scope::~Scope()
{
    t_current = m_previous;
}

Task::Token Task::current()
{
    if (t_current)
        return *t_current;
    // Outside any task: a fresh root, so cancelling it touches nothing else.
    return Token();
}

bool Task::isCancelled()
{
    return t_current && t_current->isCancelled();
}
