#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <optional>

// What a question to the assistant is about. The raw value of an intent is
// its case name ("freeUp", "diskHealth"); allCases() is the declaration order.
enum class AssistantIntent {
    freeUp,
    openFix,
    todo,
    journal,
    slow,
    space,
    diskHealth,
    systemData,
    battery,
    chat,
    uninstall,
    startup,
    security,
    permissions,
    desktop,
    photos,
    icloud,
    drive,
    network,
    update,
    clipboard,
    report,
    help,
    greeting,
    unknown,
};

Q_DECLARE_METATYPE(AssistantIntent)

namespace AssistantIntents {

QString rawValue(AssistantIntent intent);
// Only an exact, case-sensitive case name.
std::optional<AssistantIntent> fromRawValue(const QString &raw);
const QList<AssistantIntent> &allCases();

// One keyword rule: an intent and its lowercase keywords, in order.
struct KeywordRule
{
    AssistantIntent intent;
    QStringList keywords;
};
// The 24 rules, in the order that settles ties (not the case order).
const QList<KeywordRule> &keywordRules();

// The first rule with a keyword inside the lowercased, trimmed text (a plain
// substring: "hi" inside "chip" counts); unknown when none. Any thread.
AssistantIntent match(const QString &text);

// A label read out of a language model's output: the first word (a run of
// letters) equal to an intent's lowercased name other than unknown's.
std::optional<AssistantIntent> parse(const QString &output);

} // namespace AssistantIntents
