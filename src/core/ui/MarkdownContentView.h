#pragma once

#include "core/ui/MarkdownPainter.h"

#include <QWidget>

class QUrl;

// The read-only Markdown renderer: shows a Markdown text as a vertical stack of styled blocks
// (see MarkdownPainter), "暂无内容" for a blank text. Block texts can be selected with the mouse
// and copied (Ctrl+C or the context menu); a code block's "复制" button copies its code; links
// open in the desktop's handler, only for http, https and mailto. Code and tables wider than
// the view scroll sideways (horizontal wheel, Shift+wheel, or dragging their indicator). The
// widget has no background of its own and takes the height its width needs.
class MarkdownContentView final : public QWidget
{
    Q_OBJECT

public:
    explicit MarkdownContentView(QWidget *parent = nullptr);
    explicit MarkdownContentView(const QString &markdown, QWidget *parent = nullptr);

    void setMarkdown(const QString &markdown);
    QString markdown() const { return m_painter.markdown(); }

    MarkdownPainter &painter() { return m_painter; }

    // Minimum width, in points, of a table column with this header.
    static qreal columnWidth(const QString &header) { return MarkdownPainter::columnWidth(header); }
    // Replaces the clipboard's contents with text as plain text.
    static void copyToPasteboard(const QString &text);
    // Opens an openable link (http, https, mailto) with the desktop; returns whether it did.
    static bool openLink(const QString &destination);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void linkActivated(const QString &destination); // every clicked link, openable or not

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void updateCursor(const QPointF &point);
    void copySelection();

    // Layout is a cache of the text at a width: heightForWidth() may fill it from a const call.
    mutable MarkdownPainter m_painter;

    enum class Press { none, text, link, copyButton, indicator };
    Press m_press = Press::none;
    QPointF m_pressPoint;
    QString m_pressedLink;
    int m_pressedButton = -1;
    int m_draggedArea = -1;
    bool m_dragged = false;
};
