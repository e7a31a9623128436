#include "foundation/DeleteMode.h"

#include "foundation/Defaults.h"

QString DeleteMode::rawValue() const
{
    return m_value == permanent ? QStringLiteral("permanent") : QStringLiteral("trash");
}

std::optional<DeleteMode> DeleteMode::fromRawValue(const QString &raw)
{
    for (const DeleteMode mode : allCases()) {
        if (mode.rawValue() == raw)
            return mode;
    }
    return std::nullopt;
}

const std::array<DeleteMode, DeleteMode::count> &DeleteMode::allCases()
{
    static const std::array<DeleteMode, count> cases = {DeleteMode(trash), DeleteMode(permanent)};
    return cases;
}

DeleteMode DeleteMode::current()
{
    const auto raw = Defaults::shared().stringValue(QStringLiteral("deleteMode"));
    if (!raw)
        return trash;
    return fromRawValue(*raw).value_or(DeleteMode(trash));
}
