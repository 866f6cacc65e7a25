#pragma once

#include <QString>

// Searching a text column for a text taken literally. The condition is "column LIKE ?" followed
// by SqlLike::kEscape, bound to SqlLike::containing(text): "%", "_" and "\" in the text match only
// themselves. As everywhere in SQLite's LIKE, ASCII letters ignore case and other letters do not.
namespace SqlLike {

// The clause that goes right after "LIKE ?": the backslash escapes the pattern's wildcards.
inline constexpr char kEscape[] = " ESCAPE '\\'";

// The pattern of the texts that contain text anywhere: "%", the text with "\", "%" and "_" each
// escaped by "\", and "%".
QString containing(const QString &text);

} // namespace SqlLike
