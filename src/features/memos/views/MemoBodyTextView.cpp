#include "features/memos/views/MemoBodyTextView.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QFont bodyFont()
{
    return Painting::font(MemoBodyTextView::kFontSize);
}

QTextOption textOption()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Plain text with the body's line spacing on every paragraph.
void fill(QTextDocument &document, const QString &text)
{
    document.setDocumentMargin(0);
    document.setDefaultFont(bodyFont());
    document.setDefaultTextOption(textOption());
    document.setPlainText(text);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setLineHeight(MemoBodyTextView::kLineSpacing, QTextBlockFormat::LineDistanceHeight);
    cursor.mergeBlockFormat(block);
}

} // namespace

MemoBodyTextView::MemoBodyTextView(QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    viewport()->setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    document()->setDocumentMargin(0);
    applyFormat();
    Painting::onThemeChange(this, [this] { applyFormat(); });
}

void MemoBodyTextView::setText(const QString &text, bool isDone)
{
    if (text == m_text && isDone == m_isDone && !document()->isEmpty())
        return;
    m_text = text;
    m_isDone = isDone;
    fill(*document(), text);
    applyFormat();
    updateGeometry();
}

void MemoBodyTextView::applyFormat()
{
    const QColor text = m_isDone ? Theme::textTertiary() : Theme::textPrimary();
    setPalette(TextFieldLook::palette(palette(), text));
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFontStrikeOut(m_isDone);
    format.setForeground(text);
    cursor.mergeCharFormat(format);
}

int MemoBodyTextView::measureHeight(const QString &text, int width)
{
    static thread_local QTextDocument document;
    fill(document, text);
    document.setTextWidth(std::max(1, width));
    return qCeil(document.size().height());
}

int MemoBodyTextView::naturalWidth(const QString &text)
{
    const QFontMetricsF metrics(bodyFont());
    qreal widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return qCeil(widest) + 2;
}

int MemoBodyTextView::heightForWidth(int width) const
{
    return measureHeight(m_text, width);
}

QSize MemoBodyTextView::sizeHint() const
{
    const int width = naturalWidth(m_text);
    return QSize(width, heightForWidth(width));
}

void MemoBodyTextView::contextMenuEvent(QContextMenuEvent *event)
{
    event->ignore();
}

void MemoBodyTextView::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}

void MemoBodyTextView::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    // Never scroll inside: the view is always as tall as its text.
    verticalScrollBar()->setValue(0);
}
