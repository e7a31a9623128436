/*
 * Gives each tier the fixed key that views look up and a title in the language of the moment, and
 * takes a nested part's size off the part around it so that the same bytes don't count twice.
 */
#include "storage/SystemDataPart.h"

#include "foundation/Lang.h"

#include <algorithm>

namespace SystemDataTiers {

QString key(SystemDataTier tier)
{
    switch (tier) {
    case SystemDataTier::safe:
        return QStringLiteral("safe");
    case SystemDataTier::review:
        return QStringLiteral("review");
    case SystemDataTier::autoFrees:
        break;
    }
    // Reached by autoFrees through its break, so the function has a return on every path.
    return QStringLiteral("auto");
}

QString title(SystemDataTier tier)
{
    switch (tier) {
    case SystemDataTier::safe:
        return Lang::pick("可以放心清理", "Safe to clean");
    case SystemDataTier::review:
        return Lang::pick("看情况处理", "Your call");
    case SystemDataTier::autoFrees:
        break;
    }
    return Lang::pick("不用管，会自己释放", "Leave it — frees itself");
}

} // namespace SystemDataTiers

void SystemDataPart::subtract(QList<SystemDataPart> &parts, const QString &innerID, const QString &outerID)
{
    const auto byID = [&parts](const QString &id) {
        return std::find_if(parts.begin(), parts.end(), [&id](const SystemDataPart &part) { return part.id == id; });
    };
    const auto inner = byID(innerID);
    const auto outer = byID(outerID);
    if (inner == parts.end() || outer == parts.end() || !inner->bytes || !outer->bytes)
        return;
    // An outer part of 100 with an inner one of 30 becomes 70; 20 with 30 becomes 0, not -10. The
    // inner part keeps its size.
    outer->bytes = std::max<qint64>(*outer->bytes - *inner->bytes, 0);
}
