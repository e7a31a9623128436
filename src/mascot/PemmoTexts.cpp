/*
 * Builds the mascot's texts in the current language, together with the growth numbers shown in
 * them. The growth functions rest on two tables, the next stage and the lowest affinity of a
 * stage, from which the upper bound, the points left and the progress are derived. The lines for
 * the user then combine those numbers with the titles. No state is kept here, and the stage and
 * the affinity are separate arguments, so the numbers are clamped in case the two disagree.
 */
#include "mascot/PemmoTexts.h"

#include "foundation/Lang.h"

#include <algorithm>

namespace PemmoTexts {

namespace {

// The total after the slash in both collection counts.
constexpr int kFlavours = 19;

} // namespace

// The switch has no default, so compilers that check enum switches can point out a stage without a
// title; the last stage leaves the switch and uses the final return.
QString stageTitle(PemmoStage stage)
{
    switch (stage.value()) {
    case PemmoStage::liquid:
        return Lang::pick(QStringLiteral("Pemmo液"), QStringLiteral("Liquid Pemmo"));
    case PemmoStage::cup:
        return Lang::pick(QStringLiteral("杯装小Pemmo"), QStringLiteral("Cup Pemmo"));
    case PemmoStage::unmolding:
        return Lang::pick(QStringLiteral("正在脱模"), QStringLiteral("Unmolding"));
    case PemmoStage::done:
        break;
    }
    return Lang::pick(QStringLiteral("脱模Pemmo"), QStringLiteral("Pemmo"));
}

QString lookTitle(PemmoLook look)
{
    switch (look.value()) {
    case PemmoLook::plain:
        return Lang::pick(QStringLiteral("平常"), QStringLiteral("Everyday"));
    case PemmoLook::commute:
        return Lang::pick(QStringLiteral("上班中"), QStringLiteral("Off to Work"));
    case PemmoLook::lunch:
        return Lang::pick(QStringLiteral("午饭时间"), QStringLiteral("Lunchtime"));
    case PemmoLook::slack:
        return Lang::pick(QStringLiteral("下午茶"), QStringLiteral("Afternoon Break"));
    case PemmoLook::offWork:
        return Lang::pick(QStringLiteral("下班啦"), QStringLiteral("Off the Clock"));
    case PemmoLook::sleep:
        return Lang::pick(QStringLiteral("睡觉"), QStringLiteral("Bedtime"));
    case PemmoLook::weekend:
        return Lang::pick(QStringLiteral("周末度假"), QStringLiteral("Weekend"));
    case PemmoLook::nightOwl:
        break;
    }
    return Lang::pick(QStringLiteral("陪你熬夜"), QStringLiteral("Night Owl Buddy"));
}

// The hours are fixed text and nothing here computes them, so a change to the times of a look has
// to be made here by hand. The lunch entry holds only digits and needs no translation.
QString lookSchedule(PemmoLook look)
{
    switch (look.value()) {
    case PemmoLook::plain:
        return Lang::pick(QStringLiteral("其他时间"), QStringLiteral("Other times"));
    case PemmoLook::commute:
        return Lang::pick(QStringLiteral("工作日 7–10 点"), QStringLiteral("Weekdays 7–10"));
    case PemmoLook::lunch:
        return QStringLiteral("11:30–13:30");
    case PemmoLook::slack:
        return Lang::pick(QStringLiteral("工作日 14–17 点"), QStringLiteral("Weekdays 14–17"));
    case PemmoLook::offWork:
        return Lang::pick(QStringLiteral("18–23 点（周五 17 点起）"), QStringLiteral("18–23 (Fridays from 17)"));
    case PemmoLook::sleep:
        return Lang::pick(QStringLiteral("23 点到早上 6 点"), QStringLiteral("23:00–6:00"));
    case PemmoLook::weekend:
        return Lang::pick(QStringLiteral("周六、周日"), QStringLiteral("Saturday & Sunday"));
    case PemmoLook::nightOwl:
        break;
    }
    return Lang::pick(QStringLiteral("深夜还在写代码时"), QStringLiteral("Coding late at night"));
}

// An empty result marks the last stage; the bounds below rely on that.
std::optional<PemmoStage> nextStage(PemmoStage stage)
{
    switch (stage.value()) {
    case PemmoStage::liquid:
        return PemmoStage::cup;
    case PemmoStage::cup:
        return PemmoStage::unmolding;
    case PemmoStage::unmolding:
        return PemmoStage::done;
    case PemmoStage::done:
        break;
    }
    return std::nullopt;
}

// These are the thresholds of PemmoStage::forAffinity and must change together with them, or the
// progress shown would not fit the stage.
int stageLower(PemmoStage stage)
{
    switch (stage.value()) {
    case PemmoStage::liquid:
        return 0;
    case PemmoStage::cup:
        return 30;
    case PemmoStage::unmolding:
        return 100;
    case PemmoStage::done:
        break;
    }
    return 250;
}

// The upper bound is the next stage's lower one, so it already belongs to that stage: cup covers
// 30 to 99 and returns 100. The last stage returns its own lower bound, which makes its span
// empty.
int stageUpper(PemmoStage stage)
{
    const auto next = nextStage(stage);
    return next ? stageLower(*next) : stageLower(stage);
}

long long pointsToGrow(PemmoStage stage, long long affinity)
{
    // Never less than 1, so a stage that lags behind the affinity does not show zero or a negative
    // count: liquid at 40 would give -10 and returns 1. Cup at 65 returns 35.
    return std::max(stageUpper(stage) - affinity, 1LL);
}

double progressValue(PemmoStage stage, long long affinity)
{
    // The points gained within the stage, kept between 0 and its span: cup at 65 gives 35 of 70.
    // For the last stage both limits are 0, so the result is 0. The cast is needed because
    // std::clamp takes one type for all its arguments.
    return double(std::clamp(affinity - stageLower(stage), 0LL, (long long)(stageUpper(stage) - stageLower(stage))));
}

// The spans are 30, 70 and 150, and 0 for the last stage, so a caller must not divide by this
// without a check.
double progressTotal(PemmoStage stage)
{
    return double(stageUpper(stage) - stageLower(stage));
}

namespace {

QString toGrow(PemmoStage stage, long long affinity)
{
    const QString next = stageTitle(nextStage(stage).value_or(PemmoStage::done));
    const QString n = QString::number(pointsToGrow(stage, affinity));
    // Passing both values in one arg call fills the places in a single pass, so a percent sign
    // inside a title is not taken for a place.
    return Lang::pick(QStringLiteral("再 %1 点亲密度长成「%2」").arg(n, next),
                      QStringLiteral("%1 more to become %2").arg(n, next));
}

} // namespace

std::optional<QString> growthLine(PemmoStage stage, long long affinity, bool hasMemory)
{
    // Tested before the memory, so a grown mascot gets its line even when there is none.
    if (stage == PemmoStage::done)
        return Lang::pick(QStringLiteral("已经长大啦"), QStringLiteral("All grown up"));
    if (!hasMemory)
        return std::nullopt;
    return toGrow(stage, affinity);
}

QString nowWithSchedule(PemmoLook look)
{
    return Lang::pick(QStringLiteral("现在：%1（%2）"), QStringLiteral("Now: %1 (%2)"))
        .arg(lookTitle(look), lookSchedule(look));
}

QString daysLine(long long daysTogether, long long streak)
{
    // The later arg call fills the lowest place still left, so it relies on the day count having
    // taken %1 already. Only the days, not the streak, are passed for choosing between the
    // singular and plural forms.
    return Lang::counted(daysTogether, "认识 %1 天 · 连续 %2 天", "%1 day together · %2 in a row",
                         "%1 days together · %2 in a row")
        .arg(streak);
}

QString affinityLine(PemmoStage stage, long long affinity)
{
    // The last stage has no next title or points to show, so it gets a shorter text with one
    // number.
    if (stage == PemmoStage::done) {
        return Lang::pick(QStringLiteral("亲密度 %1 · 已经长大啦"), QStringLiteral("Affinity %1 · all grown up"))
            .arg(affinity);
    }
    const QString next = stageTitle(nextStage(stage).value_or(PemmoStage::done));
    // Cup at 65 reads "Affinity 65 · 35 more to become Unmolding" in English.
    return Lang::pick(QStringLiteral("亲密度 %1 · 再 %2 点长成「%3」"),
                      QStringLiteral("Affinity %1 · %2 more to become %3"))
        .arg(QString::number(affinity), QString::number(pointsToGrow(stage, affinity)), next);
}

QString now(PemmoLook look)
{
    return Lang::pick(QStringLiteral("现在："), QStringLiteral("Now: ")) + lookTitle(look);
}

QString daysTogether(long long days)
{
    return Lang::counted(days, "认识 %1 天", "%1 day together", "%1 days together");
}

QString flavorsButton(int collected)
{
    // The first arg fills %1 and the second %2, so their order matters: 5 collected reads "Flavors
    // 5/19". The count is shown as given, without a limit at the total.
    return Lang::pick(QStringLiteral("图鉴 %1/%2"), QStringLiteral("Flavors %1/%2")).arg(collected).arg(kFlavours);
}

QString flavorsMenuItem(int collected)
{
    return Lang::pick(QStringLiteral("Pemmo图鉴（%1/%2）…"), QStringLiteral("Flavor Collection (%1/%2)…"))
        .arg(collected)
        .arg(kFlavours);
}

QString findItIn(const QString &pageTitle)
{
    // The page title is inserted as it comes, so the caller has to pass it in the current
    // language.
    return Lang::pick(QStringLiteral("去「%1」找找"), QStringLiteral("Find it in %1")).arg(pageTitle);
}

} // namespace PemmoTexts
