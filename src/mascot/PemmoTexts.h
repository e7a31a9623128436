#pragma once

#include "mascot/PemmoLook.h"
#include "mascot/PemmoStage.h"

#include <QString>
#include <optional>

// The texts that tell how the relationship with the mascot is going, in one
// place for the profile card, the collection sheet and the hero's menu: the
// names of stages and looks, a look's schedule, the growth, days and
// collection lines. Each is read in the current language.
namespace PemmoTexts {

QString stageTitle(PemmoStage stage);
QString lookTitle(PemmoLook look);
QString lookSchedule(PemmoLook look);

// The next stage and the affinity span of the current one (liquid 0–30,
// cup 30–100, unmolding 100–250); none once done.
std::optional<PemmoStage> nextStage(PemmoStage stage);
int stageLower(PemmoStage stage);
int stageUpper(PemmoStage stage);
// Points still to go to the next stage: at least 1, also when a growth is
// pending (the affinity already past the threshold).
long long pointsToGrow(PemmoStage stage, long long affinity);
// The growth bar: how far into the current stage's span, and the span.
double progressValue(PemmoStage stage, long long affinity);
double progressTotal(PemmoStage stage);

// Menu: "12 more to become Cup Pemmo", "All grown up"; none without a memory
// before the last stage.
std::optional<QString> growthLine(PemmoStage stage, long long affinity, bool hasMemory);
// Menu: "Now: Bedtime (23:00–6:00)".
QString nowWithSchedule(PemmoLook look);
// Menu: "3 days together · 2 in a row".
QString daysLine(long long daysTogether, long long streak);

// Card: "Affinity 12 · 18 more to become Cup Pemmo", "Affinity 300 · all grown up".
QString affinityLine(PemmoStage stage, long long affinity);
// Card: "Now: Bedtime".
QString now(PemmoLook look);
// Card: "3 days together".
QString daysTogether(long long days);
// Card button: "Flavors 4/19".
QString flavorsButton(int collected);
// Menu: "Flavor Collection (4/19)…".
QString flavorsMenuItem(int collected);
// Collection sheet: "Find it in Chat Files".
QString findItIn(const QString &pageTitle);

} // namespace PemmoTexts
