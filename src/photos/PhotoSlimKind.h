#pragma once

#include <QList>
#include <QString>
#include <optional>

// The kinds of files photo slimming offers, in display order.
namespace PhotoSlimKind {

enum Kind { screenshots, recordings, videos, gifs };
inline constexpr Kind allCases[] = {screenshots, recordings, videos, gifs};

QString rawValue(Kind kind);
// None for any text that is not a raw value.
std::optional<Kind> fromRawValue(const QString &raw);
// Title and hint, by the language rule at the time of the call.
QString title(Kind kind);
QString hint(Kind kind);

} // namespace PhotoSlimKind
