#pragma once

#include "features/whiteboard/WhiteboardRecords.h"

#include <QList>
#include <QSizeF>
#include <QString>

// The rules behind the panels around the whiteboard canvas, without widgets: which boards the
// sidebar lists, the card detail's size, its counter and its Markdown snippets.
namespace WhiteboardPanelRules {

// The boards whose name or description contains the search text trimmed, ignoring case, in
// their order; all of them for a blank search.
QList<WhiteboardProjectMeta> filteredProjects(
    const QList<WhiteboardProjectMeta> &projects, const QString &searchText);

// The card detail's panel in a page of this size: W − 64 within 760...960, H − 64 within 560...700.
QSizeF modalPanelSize(QSizeF area);

// The pieces the text splits into at each of U+000A...U+000D, U+0085, U+2028 and U+2029 (each
// one cuts, so CR LF cuts twice); an empty text is one line.
int lineCount(const QString &text);
// "<n> 字符 · <m> 行".
QString counterText(const QString &text);

// The card detail's two faces.
enum class CardModalMode { preview, edit };

// A button of the Markdown row: its label (a text for the headings, else a symbol), tooltip, the
// snippet it adds at the end of the content, and whether the snippet must begin a line.
struct FormatButton
{
    QString label;
    bool isSymbol = false;
    QString tooltip;
    QString snippet;
    bool atLineStart = false;
};

// The thirteen buttons in row order (headings, inline, blocks).
const QList<FormatButton> &formatButtons();
// Where the row puts a divider: before these button indexes.
inline constexpr int kFormatGroupStarts[] = { 3, 8 };

// content followed by snippet; with atLineStart on a new line unless content is empty or ends
// with a line feed.
QString insertMarkdown(const QString &content, const QString &snippet, bool atLineStart);
// content after pressing button index (0-based) of formatButtons(); unchanged for another index.
QString applyFormatButton(const QString &content, int index);

} // namespace WhiteboardPanelRules
