#pragma once

#include "overview/AssistantIntent.h"
#include "overview/AssistantMessage.h"

#include <optional>

class AssistantPages;

// The assistant's replies whose text needs no live state, in the language of
// the moment they are made; page buttons take their titles and symbols from
// `pages`.
namespace AssistantReplies {

// Whether the lowercased text holds one of the feedback words ("bug" inside
// "debug" counts).
bool isFeedbackQuestion(const QString &text);
AssistantMessage feedback();

// The fixed reply of an intent; none for the intents answered from live state.
std::optional<AssistantMessage> fixed(AssistantIntent intent, const AssistantPages *pages);

// The "Start Scan" button several replies share.
AssistantAction scanButton();

} // namespace AssistantReplies
