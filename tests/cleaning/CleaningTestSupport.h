#pragma once

#include "foundation/Defaults.h"

#include <QString>
#include <QStringList>
#include <ostream>

// English texts for the duration of a test.
struct EnglishTexts
{
    EnglishTexts() { Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en")); }
    ~EnglishTexts() { Defaults::shared().remove(QStringLiteral("language")); }
};

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
