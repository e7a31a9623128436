#pragma once

#include <QString>

// The one rule that picks the Chinese or the English text of a pair. It reads
// the "language" setting afresh on every call, from any thread.
namespace Lang {

bool isEnglish();

// Chinese first, English second.
inline QString pick(const QString &zh, const QString &en)
{
    return isEnglish() ? en : zh;
}
inline QString pick(const char *zh, const char *en)
{
    return isEnglish() ? QString::fromUtf8(en) : QString::fromUtf8(zh);
}

} // namespace Lang
