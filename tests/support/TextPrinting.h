#pragma once

#include <QString>

#include <ostream>

// Test output shows a QString as its text, in quotes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
