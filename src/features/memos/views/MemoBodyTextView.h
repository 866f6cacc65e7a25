#pragma once

#include <QHash>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QTextOption>

#include <optional>

// Memo text as stored (no markup), 13.5-point with 4 points between lines, selectable with the
// mouse and copyable, on a transparent background. Its height follows its width; the pointer's
// wheel and the context menu go to the card around it. A ticked checklist line is struck
// through in the tertiary colour.
//
// Heights are measured once per width. A text of more than kDeferredLength characters (a browser
// clip of megabytes) shows its first kPreviewLength characters until the view is first painted
// and lays out the whole text right after, so it never holds up the window's first frame.
class MemoBodyTextView final : public QTextEdit
{
    Q_OBJECT

public:
    explicit MemoBodyTextView(QWidget *parent = nullptr);

    static constexpr qreal kFontSize = 13.5;
    static constexpr qreal kLineSpacing = 4;
    static constexpr qsizetype kDeferredLength = 20000;
    static constexpr qsizetype kPreviewLength = 4000;

    QString text() const { return m_text; }
    void setText(const QString &text, bool isDone = false);
    bool isDone() const { return m_isDone; }
    // False while a long text shows only its beginning.
    bool showsWholeText() const { return !m_wholeTextPending; }

    // The height of text laid out at width, exactly as this view lays it out.
    static int measureHeight(const QString &text, int width);
    // The width of the longest line, so short lines keep their natural width. A line longer
    // than any card is wide counts only with its first characters.
    static int naturalWidth(const QString &text);
    // At word boundaries, or anywhere for a text with a run without spaces so long that seeking
    // a word boundary on every line would take time growing with the square of its length.
    static QTextOption::WrapMode wrapMode(const QString &text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }

signals:
    // A long text has replaced its beginning: the view's height changed.
    void wholeTextShown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QColor textColor() const;
    QTextCharFormat charFormat() const;
    void applyPalette();
    void applyFormat();
    void showText(const QString &shown);
    void showWholeText();

    QString m_text;
    QString m_shown; // all of m_text, or its beginning
    bool m_isDone = false;
    bool m_wholeTextPending = false;
    // Of the text shown now: heights by width, and the natural width.
    mutable QHash<int, int> m_heights;
    mutable std::optional<int> m_naturalWidth;
};
