#pragma once

#include "core/text/TextLineIndex.h"

#include <QColor>
#include <QFont>
#include <QRawFont>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <utility>

class QKeyEvent;
class SublimeScrollView;

// The read-only text canvas of the text viewer, the viewport of its scroll view. It paints only
// the rows in view, from the text and its line index: rows are segments of the text (lines, and
// the parts a lone CR splits off), wrapped at the view's columns when soft wrap is on. Cells of
// the monospaced font place every character; control characters show as Control Pictures. It
// keeps a selection (drag, shift-click, double-click on a word) and copies it as plain text.
class SublimeInnerTextView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal kInset = 8; // text inset on every side, in points

    explicit SublimeInnerTextView(SublimeScrollView *scrollView);

    // New text with an index of it (a forward scan of its top, or the full index); the
    // selection goes to the empty range at 0.
    void setText(const QString &text, const TextLineIndex::Index &index);
    // A newer index of the same text.
    void setIndex(const TextLineIndex::Index &index);

    // The segment that holds a row.
    qsizetype segmentOfRow(qint64 row) const;
    const QString &text() const { return m_text; }
    const TextLineIndex::Index &index() const { return m_index; }

    void setSoftWrap(bool softWrap);
    bool isSoftWrap() const { return m_softWrap; }
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_textColor; }

    // Lays the rows out for the scroll view's current size and updates its scroll ranges.
    void relayout();

    QFont textFont() const { return m_font; }
    qreal cellWidth() const { return m_cellWidth; }
    qreal rowHeight() const { return m_rowHeight; }
    qreal baseline() const { return m_ascent; }
    qint64 columns() const { return m_columns; } // 0 without wrap
    qint64 rowCount() const;
    // Rows of a segment at the current columns.
    qint64 rowsOfSegment(qsizetype segment) const;
    // Content width without wrap: widest line × cell + 2 × inset + 4, the widest line being the
    // estimate or, when tabs make a line wider, its cells.
    qreal estimatedContentWidth() const;

    struct RowSpan
    {
        qsizetype segment = 0;
        qint64 rowInSegment = 0;
        qsizetype start = 0; // first character of the row
        qsizetype end = 0; // end (exclusive) of the row's characters
        qint64 startCell = 0; // cell in the segment at which the row starts
    };
    RowSpan rowSpan(qint64 row) const;
    qint64 rowOfOffset(qsizetype offset) const;
    // Top of the row holding offset, in this widget's coordinates.
    qreal yForOffset(qsizetype offset) const;
    // Left edge of the character at offset, where it is drawn, in this widget's coordinates.
    qreal xForOffset(qsizetype offset) const;
    // The offset nearest to a point of this widget.
    qsizetype offsetAt(QPointF point) const;
    // From the first character of the first row in view to the end of the last one.
    std::pair<qsizetype, qsizetype> visibleCharacterRange() const;

    // Selection as [start, end) offsets.
    std::pair<qsizetype, qsizetype> selectedRange() const;
    void setSelection(qsizetype anchor, qsizetype cursor);
    QString selectedText() const;
    void selectAll();
    void copy() const;

    // Brings offset's row (and its cell) into view.
    void scrollOffsetIntoView(qsizetype offset);
    // Shows the find indicator over [start, end) for half a second.
    void showFindIndicator(qsizetype start, qsizetype end);
    bool isFindIndicatorShown() const { return m_indicatorEnd > m_indicatorStart; }

    // Ctrl+A selects all, Ctrl+C copies, also with Shift, Alt or Meta held; true when handled.
    bool performKeyEquivalent(const QKeyEvent *event);
    static bool isKeyEquivalent(const QKeyEvent *event);

signals:
    void layoutChanged(); // rows or scroll position moved: the gutter follows

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void rebuildRows();
    qreal scrollX() const;
    qreal scrollY() const;
    void paintRow(
        QPainter &painter, qint64 row, qreal y, qsizetype selectionStart, qsizetype selectionEnd);

    SublimeScrollView *m_scrollView;
    QString m_text;
    TextLineIndex::Index m_index;
    bool m_softWrap = false;
    qint64 m_columns = 0;
    QList<quint32> m_rowPrefix; // rows before each segment (wrap only), one more entry at the end
    QFont m_font;
    QRawFont m_markFont; // m_font's glyphs, for combining marks placed by hand
    qreal m_cellWidth = 7;
    qreal m_rowHeight = 16;
    qreal m_ascent = 12;
    QColor m_textColor;
    qsizetype m_anchor = 0;
    qsizetype m_cursor = 0;
    bool m_dragging = false;
    qsizetype m_indicatorStart = 0;
    qsizetype m_indicatorEnd = 0;
    QTimer m_indicatorTimer;
};
