#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class SublimeInnerTextView;
class SublimeScrollView;

// The line-number gutter beside the text viewer's scroll view: draws the numbers of the lines on
// screen (and one more), each right-aligned 8 points from its edge on the first row of its line,
// over its own fill with a 1-point separator at the right. It keeps the line starts the viewer's
// index job found; until the first list arrives it knows one line.
class SublimeLineNumberGutterView final : public QWidget
{
    Q_OBJECT

public:
    explicit SublimeLineNumberGutterView(QWidget *parent = nullptr);

    void setTextView(SublimeInnerTextView *textView, SublimeScrollView *scrollView);

    // Told after gutterWidth() changed.
    std::function<void()> onWidthChanged;

    qreal gutterWidth() const { return m_gutterWidth; }
    const QList<qint64> &lineStartIndices() const { return m_lineStartIndices; }
    qint64 totalLines() const { return m_totalLines; }

    // Takes new line starts: totalLines becomes their number (at least 1); the width becomes
    // max(digits, 2) × 8 + 22, told through onWidthChanged only when it moved by more than 1 point.
    void updateLineStarts(const QList<qint64> &starts);
    // The last line starting at or before offset; 0 for an empty list or an offset before it.
    qint64 lineIndexForCharacter(qint64 offset) const;

    static qreal widthForLineCount(qint64 lines);

    void setColors(const QColor &numbers, const QColor &separator, const QColor &background);
    QColor numberColor() const { return m_textColor; }
    QColor separatorColor() const { return m_separatorColor; }
    QColor backgroundColor() const { return m_backgroundColor; }

    // The line numbers (1-based) the last paint drew, top to bottom.
    const QList<qint64> &drawnLineNumbers() const { return m_drawnNumbers; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<SublimeInnerTextView> m_textView;
    QPointer<SublimeScrollView> m_scrollView;
    qreal m_gutterWidth = 42;
    QList<qint64> m_lineStartIndices { 0 };
    qint64 m_totalLines = 1;
    QFont m_font;
    QColor m_textColor { 0x8A, 0x90, 0x99 };
    QColor m_separatorColor { 0x34, 0x38, 0x41 };
    QColor m_backgroundColor { 0x1F, 0x23, 0x29 };
    QList<qint64> m_drawnNumbers;
};
