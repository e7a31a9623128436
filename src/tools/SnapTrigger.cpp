/*
 * Maps a trigger key to its stored name, its label and the numbers that recognise it in key
 * events. The lookups are switches over the same id, so a new case needs a branch in each of them
 * and an entry in allCases(), which fromRawValue() searches. An id outside the enum yields an
 * empty text or 0.
 */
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

quint32 SnapTrigger::keyCode() const
{
    switch (m_id) {
    case fn:
        return 63;
    case rightOption:
        return 61;
    case rightCommand:
        return 54;
    }
    return 0;
}

quint32 SnapTrigger::flag() const
{
    switch (m_id) {
    case fn:
        return 0x800000;
    case rightOption:
        return 0x80000;
    case rightCommand:
        return 0x100000;
    }
    return 0;
}

quint32 SnapTrigger::otherModifiers() const
{
    switch (m_id) {
    case fn:
        // Each mask is 0x9E0000 less the trigger's own flag(), here 0x9E0000 - 0x800000 =
        // 0x1E0000, so the trigger's own bit cannot block the gesture it starts.
        return 0x1E0000;
    case rightOption:
        return 0x960000;
    case rightCommand:
        return 0x8E0000;
    }
    return 0;
}
