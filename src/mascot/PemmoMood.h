#pragma once

#include <QString>
#include <optional>

// The mascot's expression. Stored and shown to views by its raw value, the
// case name ("happy").
enum class PemmoMood { happy, focused, surprised, sleepy, proud, worried, dizzy };

namespace PemmoMoods {

QString rawValue(PemmoMood mood);
std::optional<PemmoMood> fromRawValue(const QString &raw);

} // namespace PemmoMoods
