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

// A text with a count in it (%1): English takes its singular for exactly
// one ("1 item", "2 items"), Chinese has one form. Further %2… are left to
// the caller.
inline QString counted(qint64 n, const char *zh, const char *one, const char *many)
{
    return pick(zh, n == 1 ? one : many).arg(n);
}

} // namespace Lang
