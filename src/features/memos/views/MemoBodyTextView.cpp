/*
 * Shows memo text in a read-only text widget and answers height questions from layouts made the
 * same way. setText decides whether the whole text or its beginning goes to showText, which
 * refills the document and drops the cached sizes. The first paint of a shortened text queues
 * showWholeText, which puts in the rest and emits wholeTextShown so that the owner can lay out
 * again. Painting and measuring share fill; a format that affects size must go there, or measured
 * heights no longer match the view.
 */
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
#include <QTimer>

namespace {

// Spaceless runs up to this length wrap at word boundaries as usual.
constexpr qsizetype kLongestWordWrappedRun = 1000;
// Only this much of a line is measured for the natural width: more is wider than any card.
constexpr qsizetype kNaturalWidthLength = 4000;

QFont bodyFont()
{
    return Painting::font(MemoBodyTextView::kFontSize);
}

QTextOption textOption(const QString &text)
{
    QTextOption option;
    option.setWrapMode(MemoBodyTextView::wrapMode(text));
    return option;
}

// Plain text with the body's line spacing on every paragraph, in one edit: the document is laid
// out once for it, not once per step.
void fill(QTextDocument &document, const QString &text, const QTextCharFormat &format = {})
{
    // Formats and text go in without being recorded for undo, which would otherwise keep extra
    // data for a long text.
    document.setUndoRedoEnabled(false);
    document.clear();
    document.setDocumentMargin(0);
    document.setDefaultFont(bodyFont());
    document.setDefaultTextOption(textOption(text));
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    QTextBlockFormat block;
    block.setLineHeight(MemoBodyTextView::kLineSpacing, QTextBlockFormat::LineDistanceHeight);
    // Set before the text is inserted: the paragraphs that insertText starts at line breaks take
    // over the format of the block they split from.
    cursor.setBlockFormat(block);
    cursor.setBlockCharFormat(format);
    cursor.setCharFormat(format);
    cursor.insertText(text);
    cursor.endEditBlock();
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
    // Repeating the same text and state costs no new layout. An empty document does not take this
    // shortcut.
    if (text == m_text && isDone == m_isDone && !document()->isEmpty())
        return;
    m_text = text;
    m_isDone = isDone;
    // A text of 20000 characters is shown whole at once; one of 20001 starts with its first 4000.
    m_wholeTextPending = text.size() > kDeferredLength;
    showText(m_wholeTextPending ? text.left(kPreviewLength) : text);
}

void MemoBodyTextView::showText(const QString &shown)
{
    m_shown = shown;
    // Both caches describe the text shown before, so they must go whenever m_shown changes.
    m_heights.clear();
    m_naturalWidth.reset();
    applyPalette();
    fill(*document(), shown, charFormat());
    updateGeometry();
}

void MemoBodyTextView::showWholeText()
{
    // Several paints may each have queued a call; the first does the work and the others end here.
    // The flag is cleared before the signal, so a receiver already sees showsWholeText() as true.
    if (!m_wholeTextPending)
        return;
    m_wholeTextPending = false;
    showText(m_text);
    emit wholeTextShown();
}

QColor MemoBodyTextView::textColor() const
{
    return m_isDone ? Theme::textTertiary() : Theme::textPrimary();
}

QTextCharFormat MemoBodyTextView::charFormat() const
{
    QTextCharFormat format;
    format.setFontStrikeOut(m_isDone);
    format.setForeground(textColor());
    return format;
}

void MemoBodyTextView::applyPalette()
{
    setPalette(TextFieldLook::palette(palette(), textColor()));
}

// Recolours the text in place after a theme change. Colour does not affect its size, so the cached
// heights stay valid.
void MemoBodyTextView::applyFormat()
{
    applyPalette();
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(charFormat());
}

int MemoBodyTextView::measureHeight(const QString &text, int width)
{
    // The document is reused between calls, and each thread has its own, so measuring does not
    // share it across threads.
    static thread_local QTextDocument document;
    fill(document, text);
    // A negative text width would mean no wrapping at all, so zero and below become 1.
    document.setTextWidth(std::max(1, width));
    return qCeil(document.size().height());
}

int MemoBodyTextView::naturalWidth(const QString &text)
{
    const QFontMetricsF metrics(bodyFont());
    qreal widest = 0;
    for (const QStringView line : QStringView(text).split(u'\n'))
        widest = std::max(
            widest, metrics.horizontalAdvance(line.left(kNaturalWidthLength).toString()));
    // Rounded up plus 2: a widest line of 57.3 gives 60, and an empty text gives 2.
    return qCeil(widest) + 2;
}

QTextOption::WrapMode MemoBodyTextView::wrapMode(const QString &text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        // 1000 characters without a space still wrap by words; the 1001st switches the whole text
        // to wrapping anywhere.
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestWordWrappedRun)
            return QTextOption::WrapAnywhere;
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

int MemoBodyTextView::heightForWidth(int width) const
{
    const auto cached = m_heights.constFind(width);
    if (cached != m_heights.constEnd())
        return *cached;
    // A long text is laid out once, by the view itself, when the width is the view's own.
    const bool ownWidth = m_text.size() > kDeferredLength && width == viewport()->width()
        && qFuzzyCompare(document()->textWidth(), qreal(width));
    const int height
        = ownWidth ? qCeil(document()->size().height()) : measureHeight(m_shown, width);
    m_heights.insert(width, height);
    return height;
}

QSize MemoBodyTextView::sizeHint() const
{
    if (!m_naturalWidth)
        m_naturalWidth = naturalWidth(m_shown);
    return QSize(*m_naturalWidth, heightForWidth(*m_naturalWidth));
}

void MemoBodyTextView::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    // Once the beginning is on screen, the whole text follows in the next turn.
    if (m_wholeTextPending)
        QTimer::singleShot(0, this, &MemoBodyTextView::showWholeText);
}

void MemoBodyTextView::contextMenuEvent(QContextMenuEvent *event)
{
    // An ignored event travels on to the parent widget, whereas an accepted one would end here.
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
