/*
 * Converts the delete mode to and from its raw text through EnumKeys and reads the user's stored
 * choice afresh at each call of current.
 */
#include "foundation/DeleteMode.h"

#include "foundation/CoreSettings.h"
#include "foundation/EnumKeys.h"

QString DeleteMode::rawValue() const
{
    return EnumKeys::name(m_value);
}

std::optional<DeleteMode> DeleteMode::fromRawValue(const QString &raw)
{
    if (const std::optional<Value> value = EnumKeys::fromName<Value>(raw))
        return DeleteMode(*value);
    return std::nullopt;
}

const std::array<DeleteMode, DeleteMode::count> &DeleteMode::allCases()
{
    static const std::array<DeleteMode, count> cases = {DeleteMode(trash), DeleteMode(permanent)};
    return cases;
}

DeleteMode DeleteMode::current()
{
    const std::optional<QString> raw = CoreSettings::deleteMode.stored();
    if (!raw)
        return trash;
    // An unknown text falls back to trash, the milder mode; "Permanent" with a capital is unknown
    // too.
    return fromRawValue(*raw).value_or(DeleteMode(trash));
}

#include "moc_DeleteMode.cpp"
