/*
 * Keeps two tables of callbacks by name, operations and yes/no questions, in one process-wide
 * instance, so that a caller can run a step without linking to the subsystem behind it.
 */
#include "app/ServiceHooks.h"

ServiceHooks &ServiceHooks::shared()
{
    static ServiceHooks instance;
    return instance;
}

void ServiceHooks::set(const QString &name, std::function<void()> operation)
{
    m_operations.insert(name, std::move(operation));
}

void ServiceHooks::setQuery(const QString &name, std::function<bool()> query)
{
    m_queries.insert(name, std::move(query));
}

bool ServiceHooks::call(const QString &name) const
{
    const auto it = m_operations.constFind(name);
    // An empty function counts as unregistered; calling it would throw std::bad_function_call.
    if (it == m_operations.constEnd() || !*it)
        return false;
    (*it)();
    return true;
}

std::optional<bool> ServiceHooks::ask(const QString &name) const
{
    const auto it = m_queries.constFind(name);
    if (it == m_queries.constEnd() || !*it)
        return std::nullopt;
    return (*it)();
}

void ServiceHooks::clear()
{
    m_operations.clear();
    m_queries.clear();
}
