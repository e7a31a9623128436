#pragma once

#include "foundation/Command.h"

#include <QHash>
#include <QList>
#include <QStringList>

// Every command of the program, in the order the modules added them. The
// modules add theirs once at launch; the shortcuts, the URL router, the quick
// search and the file manager's requests find them by id. Main thread.
class CommandRegistry
{
public:
    CommandRegistry() = default;
    CommandRegistry(const CommandRegistry &) = delete;
    CommandRegistry &operator=(const CommandRegistry &) = delete;

    // The program's registry.
    static CommandRegistry &shared();

    // Adds `command` at the end. An empty id, or one already taken, is a
    // mistake in the program: the command is refused, the first one kept,
    // the id noted in refused() and false returned.
    bool add(Command command);

    // The command with exactly this id; none for any other.
    const Command *find(const QString &id) const;
    // The command a global-shortcut action runs; none when no module bound it.
    const Command *forHotkey(HotkeyAction action) const;
    // Runs the command with this id; false when there is none.
    bool run(const QString &id, const QVariant &argument = QVariant()) const;

    // Every command in the order added.
    const QList<Command> &commands() const { return m_commands; }
    // The ids add() turned away, in order.
    const QStringList &refused() const { return m_refused; }

private:
    QList<Command> m_commands;
    QHash<QString, qsizetype> m_index;
    QStringList m_refused;
};
