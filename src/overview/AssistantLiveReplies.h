#pragma once

#include "overview/AssistantFacts.h"
#include "overview/AssistantMessage.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QUuid>

class AssistantPages;
class TimelineItem;
struct CareReport;

// The assistant's replies built from live readings, in the language of the
// moment; page buttons take their titles and symbols from `pages`. Fractions
// shown as numbers are truncated toward zero; missing data picks a fallback
// sentence.
namespace AssistantLiveReplies {

AssistantMessage freeUp(const AssistantFacts::FreeUp &facts, const AssistantPages *pages);
AssistantMessage todo(const AssistantFacts::Checkup &facts, const AssistantPages *pages);
AssistantMessage slow(const AssistantFacts::Activity &facts, const AssistantPages *pages);
AssistantMessage space(const AssistantFacts::Space &facts, const AssistantPages *pages);
AssistantMessage diskHealth(const std::optional<AssistantFacts::DiskWear> &wear, const AssistantPages *pages);
AssistantMessage battery(const std::optional<AssistantFacts::Battery> &facts, const AssistantPages *pages);
AssistantMessage startup(int launchItems, const AssistantPages *pages);
AssistantMessage icloud(const AssistantFacts::Cloud &facts, const AssistantPages *pages);
AssistantMessage drive(const QList<AssistantFacts::Drive> &drives, const AssistantPages *pages);
// What was done in the 7 × 24 hours before `now`, from the merged timeline;
// a clean-up counts as undoable only while its record is among `inTrash`
// (CleanHistory::recordIDsInTrash), as the journal page counts it.
AssistantMessage journal(const QList<TimelineItem> &timeline, const QSet<QUuid> &inTrash, const QDateTime &now,
                         const AssistantPages *pages);
// This week's care report in one line.
AssistantMessage report(const CareReport &week, const AssistantPages *pages);

// Whole units of a fraction of 1 as a percentage, truncated: 0.999 -> 99.
int percent(double fraction);

} // namespace AssistantLiveReplies
