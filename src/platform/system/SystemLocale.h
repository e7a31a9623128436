#pragma once

#include <QStringList>

namespace platform {

// The user's preferred languages, most preferred first, as BCP 47 identifiers
// ("zh-Hans-CN", "en-US"), read from LANGUAGE (a list), else LC_ALL,
// LC_MESSAGES or LANG. The "C" and "POSIX" locales read as "en": they show
// the untranslated messages. Empty when the system names none.
QStringList preferredLanguages();

// Tests replace the system's answer; an unset override means "ask the system".
void setPreferredLanguagesOverride(const QStringList &languages);
void clearPreferredLanguagesOverride();

} // namespace platform
