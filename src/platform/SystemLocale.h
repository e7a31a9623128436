#pragma once

#include <QStringList>

namespace platform {

// The user's preferred languages, most preferred first, as BCP 47 identifiers
// ("zh-Hans-CN", "en-US"). Empty when the system names none.
QStringList preferredLanguages();

// Tests replace the system's answer; an unset override means "ask the system".
void setPreferredLanguagesOverride(const QStringList &languages);
void clearPreferredLanguagesOverride();

} // namespace platform
