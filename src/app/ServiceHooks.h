#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

// The start, stop and check operations of long-lived services that the launch
// and shutdown sequences call, by name ("PowerManager.start"). Each subsystem
// registers its own operations when it is linked in; a name nobody registered
// is skipped. Main thread only.
class ServiceHooks
{
public:
    static ServiceHooks &shared();

    void set(const QString &name, std::function<void()> operation);
    // A yes/no question a sequence asks before a step ("SpaceLedgerModel.isAutoRecordOn").
    void setQuery(const QString &name, std::function<bool()> query);

    // Runs the operation; false when none is registered under `name`.
    bool call(const QString &name) const;
    std::optional<bool> ask(const QString &name) const;
    bool has(const QString &name) const { return m_operations.contains(name); }

    void clear();

private:
    QHash<QString, std::function<void()>> m_operations;
    QHash<QString, std::function<bool()>> m_queries;
};
