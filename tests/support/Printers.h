#pragma once

#include <QString>
#include <ostream>

// Readable QString values in GoogleTest failure messages. One definition for
// every test file that wants it.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
