#pragma once

#include "core/markdown/MarkdownBlock.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <compare>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTextLayout;

// Lays out and paints a Markdown text block by block: sized headings (a rule under levels 1 and
// 2), paragraphs, framed code blocks with a language label and a copy button, framed striped
// tables, bullet, numbered and to-do items, tinted quotes and dividers, with inline strong,
// emphasis, code, links and strikethrough. MarkdownContentView shows it on screen; anything
// that draws Markdown into a rectangle of its own (whiteboard cards) uses it directly.
// Colours are taken from Theme while laying out; a palette or appearance change lays out anew.
// Coordinates of the hit tests are relative to the top-left of the painted rectangle.
class MarkdownPainter final
{
public:
    MarkdownPainter();
    explicit MarkdownPainter(const QString &markdown);
    ~MarkdownPainter();
    MarkdownPainter(const MarkdownPainter &) = delete;
    MarkdownPainter &operator=(const MarkdownPainter &) = delete;

    void setMarkdown(const QString &markdown);
    const QString &markdown() const { return m_markdown; }
    const QList<MarkdownBlock> &blocks() const { return m_blocks; }

    // The size of the content laid out at width (the height it needs).
    QSizeF layout(qreal width);
    // How many times the content was laid out (again at each new width or theme): what a long
    // text has cost its view so far.
    int layoutCount() const { return m_layoutCount; }
    // Paints the content laid out at rect's width from rect's top-left, clipped to rect. Only
    // what meets exposed (in the painter's coordinates; null: all of rect) is drawn.
    void paint(QPainter &painter, const QRectF &rect, const QRectF &exposed = QRectF());

    // Minimum width of a table column whose header is header.
    static qreal columnWidth(const QString &header);

    // For an interactive view

    // A place between two characters of one of the shown texts.
    struct TextPosition
    {
        int item = -1;
        qsizetype offset = 0;
        auto operator<=>(const TextPosition &) const = default;
    };
    std::optional<TextPosition> textPositionAt(const QPointF &point) const; // selectable text only
    TextPosition nearestTextPosition(const QPointF &point) const; // while dragging
    QString linkAt(const QPointF &point) const; // destination or empty
    int copyButtonAt(const QPointF &point) const; // index of the code block, or -1
    QString codeOfBlock(int block) const;

    // Code areas and tables scroll sideways when they are wider than the view.
    int scrollAreaAt(const QPointF &point) const;
    int scrollIndicatorAt(const QPointF &point) const;
    bool scrollBy(int area, qreal dx); // whether the offset changed
    qreal scrollOffset(int area) const;
    qreal scrollRange(int area) const; // 0 when the content fits
    qreal scrollViewportWidth(int area) const;

    void setSelection(TextPosition anchor, TextPosition cursor);
    void selectWordAt(TextPosition position);
    void selectAll();
    void clearSelection();
    bool hasSelection() const;
    QString selectedText() const;

    // What is shown, in reading order (tests and accessibility).
    struct ShownText
    {
        QString text;
        QRectF rect; // before sideways scrolling
        QFont font; // base font of the text
        QColor color;
        bool selectable = true;
        int block = -1; // -1: the empty-text notice
    };
    QList<ShownText> shownTexts() const;
    QList<QRectF> blockRects() const;
    QList<QRectF> copyButtonRects() const;

private:
    struct TextItem;
    struct Op;
    struct ScrollArea;

    void ensureLayout(qreal width);
    void build(qreal width);
    qreal layoutBlock(int index, qreal y, qreal width);
    qreal layoutHeading(int index, const MarkdownBlock::Heading &heading, qreal y, qreal width);
    qreal layoutCode(int index, const MarkdownBlock::CodeBlock &code, qreal y, qreal width);
    qreal layoutTable(int index, const MarkdownBlock::Table &table, qreal y, qreal width);
    qreal layoutItemRow(int index, qreal y, qreal width);
    qreal layoutQuote(int index, const MarkdownBlock::Blockquote &quote, qreal y, qreal width);

    int addText(const QString &source, bool inlineMarkdown, const QFont &font, const QColor &color,
        qreal wrapWidth, qreal lineSpacing, bool selectable, int block, int area = -1);
    void placeText(int item, const QPointF &origin);
    void addFill(const QRectF &rect, const QColor &color, qreal radius = 0, int area = -1,
        const QRectF &clip = QRectF(), qreal clipRadius = 0);
    void addStroke(const QRectF &rect, const QColor &color, qreal radius, int area = -1);
    void addTextOp(int item, const QRectF &clip = QRectF(), qreal clipRadius = 0);

    QRectF itemRectOnScreen(int item) const;
    QPointF toItem(int item, const QPointF &point) const;
    qsizetype offsetInItem(int item, const QPointF &local) const;
    void paintOp(QPainter &painter, const Op &op) const;
    QRectF opBounds(const Op &op) const;

    QString m_markdown;
    QList<MarkdownBlock> m_blocks;

    qreal m_width = -1;
    int m_layoutCount = 0;
    int m_themeKey = -1;
    QSizeF m_size;
    std::vector<std::unique_ptr<TextItem>> m_texts;
    std::vector<Op> m_ops;
    std::vector<ScrollArea> m_areas;
    QList<QRectF> m_blockRects;
    QList<QPair<int, QRectF>> m_copyButtons;
    QList<QPair<int, qreal>> m_keptOffsets; // block -> offset, kept across layouts

    std::optional<TextPosition> m_anchor;
    std::optional<TextPosition> m_cursor;
};
