/*
 * Keeps commands in a list for order and in a hash from id to list position for lookup. add()
 * updates both together, and since nothing is removed or reordered the positions stay valid.
 */
#include "foundation/CommandRegistry.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCommands, "vesk.commands", QtWarningMsg)

CommandRegistry &CommandRegistry::shared()
{
    static CommandRegistry registry;
    return registry;
}

bool CommandRegistry::add(Command command)
{
    if (command.id.isEmpty() || m_index.contains(command.id)) {
        qCCritical(lcCommands) << "command refused, its id is empty or taken:" << command.id;
        m_refused << command.id;
        return false;
    }
    // The size before the append is the new command's position: the third command gets 2.
    m_index.insert(command.id, m_commands.size());
    m_commands.append(std::move(command));
    return true;
}

const Command *CommandRegistry::find(const QString &id) const
{
    const auto found = m_index.constFind(id);
    // The pointer leads into the list's storage, so don't keep it across a later add().
    return found == m_index.constEnd() ? nullptr : &m_commands.at(*found);
}

const Command *CommandRegistry::forHotkey(HotkeyAction action) const
{
    for (const Command &command : m_commands) {
        if (command.hotkey && command.hotkey->position() == action.position())
            return &command;
    }
    return nullptr;
}

bool CommandRegistry::run(const QString &id, const QVariant &argument) const
{
    const Command *command = find(id);
    if (!command) {
        qCWarning(lcCommands) << "no command" << id;
        return false;
    }
    command->run(argument);
    // True means the command was found, even if it has no work to do.
    return true;
}
