#pragma once

#include <QTextEdit>

// Memo text as stored (no markup), 13.5-point with 4 points between lines, selectable with the
// mouse and copyable, on a transparent background. Its height follows its width; the pointer's
// wheel and the context menu go to the card around it. A ticked checklist line is struck
// through in the tertiary colour.
class MemoBodyTextView final : public QTextEdit
{
    Q_OBJECT

public:
    explicit MemoBodyTextView(QWidget *parent = nullptr);

    static constexpr qreal kFontSize = 13.5;
    static constexpr qreal kLineSpacing = 4;

    QString text() const { return m_text; }
    void setText(const QString &text, bool isDone = false);
    bool isDone() const { return m_isDone; }

    // The height of text laid out at width, exactly as this view lays it out.
    static int measureHeight(const QString &text, int width);
    // The width of the longest line, so short lines keep their natural width.
    static int naturalWidth(const QString &text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyFormat();

    QString m_text;
    bool m_isDone = false;
};
