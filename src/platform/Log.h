#pragma once

#include <QString>

// Developer log lines on standard output, one entry per call. Failures start with "❌ ",
// warnings with "⚠️ "; an optional component tag follows in brackets.
namespace Log {

void failure(const QString &message); // "❌ message"
void failure(const QString &component, const QString &message); // "❌ [component] message"
void warning(const QString &message); // "⚠️ message"
void warning(const QString &component, const QString &message); // "⚠️ [component] message"
void line(const QString &text); // text as it stands

// Sends the lines to standard error from now on, for a program whose standard output carries
// data (kelo-probe's JSON).
void useStandardError();

} // namespace Log
