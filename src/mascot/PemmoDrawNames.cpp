/*
 * Translates between names and enumeration values through tables in which a name's position stands
 * for its value. Reordering a table or an enumeration alone would therefore silently swap
 * meanings.
 */
#include "mascot/PemmoDrawNames.h"

#include <array>

namespace {

constexpr std::array<const char *, 4> kStages{"liquid", "cup", "unmolding", "done"};
constexpr std::array<const char *, 8> kLooks{"plain",   "commute", "lunch",   "slack",
                                             "offWork", "sleep",   "weekend", "nightOwl"};
constexpr std::array<const char *, 7> kMoods{"happy", "focused", "surprised", "sleepy", "proud", "worried", "dizzy"};
constexpr std::array<const char *, 3> kProps{"none", "magnifier", "broom"};

// Compares exactly, case included. `fallback` is a position in the same table, returned for an
// empty or unknown name.
template<size_t N>
int indexOf(const std::array<const char *, N> &names, const QString &name, int fallback)
{
    for (size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i]))
            return int(i);
    }
    return fallback;
}

} // namespace

namespace PemmoDrawNames {

PemmoStage stage(const QString &name)
{
    // Stage values start at 1, table positions at 0: "cup" is at 1 and becomes 2, and an unknown
    // name takes position 3 and becomes 4, "done".
    return PemmoStage(PemmoStage::Value(indexOf(kStages, name, 3) + 1));
}

PemmoLook look(const QString &name)
{
    return PemmoLook(PemmoLook::Value(indexOf(kLooks, name, 0)));
}

PemmoMood mood(const QString &name)
{
    return PemmoMood(indexOf(kMoods, name, 0));
}

PemmoProp prop(const QString &name)
{
    return PemmoProp(indexOf(kProps, name, 0));
}

QString name(PemmoStage stage)
{
    // The reverse shift. Array access is unchecked, so the stage must lie within 1 to 4.
    return QLatin1String(kStages[size_t(stage.rawValue() - 1)]);
}

QString name(PemmoLook look)
{
    return QLatin1String(kLooks[size_t(look.value())]);
}

QString name(PemmoMood mood)
{
    return QLatin1String(kMoods[size_t(mood)]);
}

QList<PemmoStage> allStages()
{
    return {PemmoStage::liquid, PemmoStage::cup, PemmoStage::unmolding, PemmoStage::done};
}

QList<PemmoLook> allLooks()
{
    // Built from the table's length, so a new look appears here once its name is added there.
    QList<PemmoLook> looks;
    for (size_t i = 0; i < kLooks.size(); ++i)
        looks.append(PemmoLook(PemmoLook::Value(i)));
    return looks;
}

QList<PemmoMood> allMoods()
{
    QList<PemmoMood> moods;
    for (size_t i = 0; i < kMoods.size(); ++i)
        moods.append(PemmoMood(i));
    return moods;
}

} // namespace PemmoDrawNames
