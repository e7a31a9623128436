#include "tools/SnapTrigger.h"

#include "foundation/Lang.h"

std::optional<SnapTrigger> SnapTrigger::fromRawValue(const QString &raw)
{
    for (SnapTrigger trigger : allCases()) {
        if (trigger.rawValue() == raw)
            return trigger;
    }
    return std::nullopt;
}

QList<SnapTrigger> SnapTrigger::allCases()
{
    return {fn, rightOption, rightCommand};
}

QString SnapTrigger::rawValue() const
{
    switch (m_id) {
    case fn:
        return QStringLiteral("fn");
    case rightOption:
        return QStringLiteral("rightOption");
    case rightCommand:
        return QStringLiteral("rightCommand");
    }
    return QString();
}

QString SnapTrigger::title() const
{
    switch (m_id) {
    case fn:
        return QStringLiteral("fn 🌐");
    case rightOption:
        return Lang::pick(QStringLiteral("右 Option"), QStringLiteral("Right Option"));
    case rightCommand:
        return Lang::pick(QStringLiteral("右 Command"), QStringLiteral("Right Command"));
    }
    return QString();
}
