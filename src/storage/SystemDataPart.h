#pragma once

#include "foundation/HelperFinding.h"

#include <QList>
#include <QString>
#include <optional>

// How safely the user may act on a part of System Data: clean it, decide, or
// leave it to the system. The page shows its sections in this order.
enum class SystemDataTier { safe, review, autoFrees };

namespace SystemDataTiers {
inline constexpr SystemDataTier all[] = {SystemDataTier::safe, SystemDataTier::review, SystemDataTier::autoFrees};
// "safe", "review", "auto": the key the views colour a tier by.
QString key(SystemDataTier tier);
// The bilingual title, by the language rule at call time.
QString title(SystemDataTier tier);
} // namespace SystemDataTiers

// One explained part of System Data: a known place (or the swap) with its
// measured size, whether it could be read, and what its button does.
struct SystemDataPart
{
    QString id;
    QString title;
    QString detail;
    QString symbol;
    std::optional<qint64> bytes; // absent: unknown, counts as 0 in sums
    bool unreadable = false;     // nothing of it could be measured
    std::optional<HelperFinding::Action> action;
    std::optional<QString> actionTitle;
    bool hideWhenEmpty = false;
    SystemDataTier tier = SystemDataTier::review;

    // Sets the outer part's bytes to max(outer - inner, 0) for the first parts
    // with those ids; nothing changes when either is missing or has no bytes.
    static void subtract(QList<SystemDataPart> &parts, const QString &innerID, const QString &outerID);
};
