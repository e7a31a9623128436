#pragma once

#include <QList>
#include <QString>
#include <optional>

// The four kinds of feedback. The raw value is what travels to the back end
// and comes back in a record's `kind`.
enum class FeedbackKind { feature, suggestion, bug, praise };

namespace FeedbackKinds {

// In the order the sheet shows them.
QList<FeedbackKind> all();
QString rawValue(FeedbackKind kind);
// Nothing for any text but the four raw values.
std::optional<FeedbackKind> fromRaw(const QString &raw);
QString mark(FeedbackKind kind);
QString title(FeedbackKind kind);
// The prompt in the empty editor.
QString placeholder(FeedbackKind kind);
// The mark, one space and the title: "✨ Feature Request".
QString label(FeedbackKind kind);

} // namespace FeedbackKinds
