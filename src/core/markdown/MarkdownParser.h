#pragma once

#include "core/markdown/MarkdownBlock.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>

// A small line-based Markdown reader: every rule looks at one trimmed line at a time, in a fixed
// order, and the first rule that matches decides the block. Not CommonMark. Inline formatting is
// left in the block texts. Pure functions; any input gives a (possibly empty) list.
namespace MarkdownParser {

QList<MarkdownBlock> parseBlocks(const QString &markdown);

// The cells of one table line, trimmed; at least one (an empty remainder gives one empty cell).
QStringList parseTableRow(QStringView line);

// (index as written followed by ".", item text) of a trimmed line such as "10. word", or nothing.
std::optional<std::pair<QString, QString>> parseOrderedItem(QStringView line);

// Whether a table row is dropped: every cell is empty once ":" and "-" are removed.
bool isSeparatorRow(const QStringList &cells);

// Removes spaces, tabs and the other Unicode space separators at both ends; never line breaks.
QStringView trimmed(QStringView text);

} // namespace MarkdownParser
