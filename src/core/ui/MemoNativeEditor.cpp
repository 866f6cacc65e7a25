#include "core/ui/MemoNativeEditor.h"

#include "core/SameText.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

constexpr qreal kFontSize = 14;
constexpr qreal kPlaceholderLineSpacing = 4;
// Text starts 5 points in from the sides (the line padding) and 2 below the top.
constexpr int kTextInsetH = 5;
constexpr int kTextInsetV = 2;
constexpr int kCaretWidth = 1;

// Fixed colours: the editor does not follow the palette or the appearance.
const char *const kTextHex = "231F1C";
const char *const kCaretHex = "D97B29";
const char *const kPlaceholderHex = "9F9689";

// XKB keycodes (evdev + 8) of the keys at these positions of a US keyboard, so a shortcut also
// works by key position on layouts that put the letter elsewhere.
constexpr quint32 kKeycodeReturn = 36;
constexpr quint32 kKeycodeA = 38;
constexpr quint32 kKeycodeZ = 52;
constexpr quint32 kKeycodeX = 53;
constexpr quint32 kKeycodeC = 54;
constexpr quint32 kKeycodeV = 55;

bool isKey(const QKeyEvent *event, quint32 keycode, int key)
{
    return event->nativeScanCode() == keycode || event->key() == key;
}

bool isCommit(const QKeyEvent *event)
{
    return (event->modifiers() & Qt::ControlModifier)
        && (event->key() == Qt::Key_Return || event->nativeScanCode() == kKeycodeReturn);
}

} // namespace

MemoInnerTextView::MemoInnerTextView(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setUndoRedoEnabled(true);
    setBackgroundVisible(false);
    document()->setDocumentMargin(0);
    setViewportMargins(kTextInsetH, kTextInsetV, kTextInsetH, kTextInsetV);
    setFont(Painting::font(kFontSize));

    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Text, colorFromHex(kTextHex));
    setPalette(palette);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);

    // The caret is drawn here in its own colour; Qt's would take the text colour.
    setCursorWidth(0);
    m_caretTimer = new QTimer(this);
    connect(m_caretTimer, &QTimer::timeout, this, [this] {
        m_caretVisible = !m_caretVisible;
        viewport()->update(cursorRect().adjusted(-1, 0, kCaretWidth + 1, 0));
    });
    connect(
        this, &QPlainTextEdit::cursorPositionChanged, this, &MemoInnerTextView::restartCaretBlink);
    connect(this, &QPlainTextEdit::textChanged, this, &MemoInnerTextView::restartCaretBlink);
}

void MemoInnerTextView::setPlaceholder(const QString &placeholder)
{
    if (placeholder == m_placeholder)
        return;
    m_placeholder = placeholder;
    viewport()->update();
}

bool MemoInnerTextView::event(QEvent *event)
{
    // Claim our keys before window shortcuts see them.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool control = key->modifiers() & Qt::ControlModifier;
        if (isCommit(key) || key->key() == Qt::Key_Escape
            || (control
                && (isKey(key, kKeycodeV, Qt::Key_V) || isKey(key, kKeycodeC, Qt::Key_C)
                    || isKey(key, kKeycodeX, Qt::Key_X) || isKey(key, kKeycodeA, Qt::Key_A)
                    || isKey(key, kKeycodeZ, Qt::Key_Z)))) {
            event->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void MemoInnerTextView::keyPressEvent(QKeyEvent *event)
{
    if (isCommit(event)) {
        // Handled with or without a commit action: no line break either way.
        if (onCommit)
            onCommit();
        event->accept();
        return;
    }
    if ((event->modifiers() & Qt::ControlModifier) && handleControlKey(event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        clearFocus();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool MemoInnerTextView::handleControlKey(QKeyEvent *event)
{
    if (isKey(event, kKeycodeV, Qt::Key_V)) {
        if (isReadOnly())
            return false;
        paste();
        return true;
    }
    if (isKey(event, kKeycodeC, Qt::Key_C)) {
        copy();
        return true;
    }
    if (isKey(event, kKeycodeX, Qt::Key_X)) {
        if (isReadOnly())
            return false;
        cut();
        return true;
    }
    if (isKey(event, kKeycodeA, Qt::Key_A)) {
        selectAll();
        return true;
    }
    if (isKey(event, kKeycodeZ, Qt::Key_Z)) {
        if (event->modifiers() & Qt::ShiftModifier)
            redo();
        else
            undo();
        return true;
    }
    return false;
}

void MemoInnerTextView::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    restartCaretBlink();
    reportFocus(true);
}

void MemoInnerTextView::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    m_caretTimer->stop();
    viewport()->update();
    // Leaving the window or opening a popup keeps this view the focus of its window.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        reportFocus(false);
}

void MemoInnerTextView::reportFocus(bool focused)
{
    if (focused == m_reportedFocus)
        return;
    m_reportedFocus = focused;
    if (onFocusChange)
        onFocusChange(focused);
}

bool MemoInnerTextView::isComposing() const
{
    const QTextLayout *layout = textCursor().block().layout();
    return layout && !layout->preeditAreaText().isEmpty();
}

void MemoInnerTextView::restartCaretBlink()
{
    m_caretVisible = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_caretTimer->start(flash / 2);
    else
        m_caretTimer->stop();
    viewport()->update();
}

void MemoInnerTextView::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());

    if (document()->isEmpty() && !isComposing() && !m_placeholder.isEmpty()) {
        painter.save();
        painter.setPen(colorFromHex(kPlaceholderHex));
        QString text = m_placeholder;
        text.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(text, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(viewport()->width());
            line.setPosition(QPointF(0, y));
            y += line.height() + kPlaceholderLineSpacing;
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(0, 0));
        painter.restore();
    }

    if (hasFocus() && m_caretVisible && !isReadOnly() && !textCursor().hasSelection()) {
        const QRect caret = cursorRect();
        painter.fillRect(
            QRect(caret.left(), caret.top(), kCaretWidth, caret.height()), colorFromHex(kCaretHex));
    }
}

MemoNativeEditor::MemoNativeEditor(QWidget *parent)
    : QWidget(parent)
    , m_textView(new MemoInnerTextView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textView);
    setFocusProxy(m_textView);

    m_textView->onCommit = [this] { emit commitRequested(); };
    m_textView->onFocusChange = [this](bool focused) {
        // Reported on the next turn of the event loop, as the caller's state may be mid-update.
        QMetaObject::invokeMethod(
            this,
            [this, focused] {
                m_focused = focused;
                emit focusChanged(focused);
            },
            Qt::QueuedConnection);
    };
    connect(m_textView, &QPlainTextEdit::textChanged, this, &MemoNativeEditor::textDidChange);
    m_textView->viewport()->installEventFilter(this);
}

void MemoNativeEditor::setGrowthRange(int minimumHeight, int maximumHeight)
{
    m_minimumHeight = minimumHeight;
    m_maximumHeight = maximumHeight;
    fitHeight();
}

int MemoNativeEditor::heightForText() const
{
    // The document's own layout at the view's width; blocks not laid out yet (after a paste of
    // several lines) are laid out on the way. The view shows everything without scrolling once
    // its viewport is one point taller than the text.
    const QTextDocument *document = m_textView->document();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const int limit = m_maximumHeight > 0 ? m_maximumHeight : std::numeric_limits<int>::max();
    qreal text = 0;
    for (QTextBlock block = document->begin(); block.isValid() && text <= limit;
         block = block.next())
        text += layout->blockBoundingRect(block).height();
    return qCeil(text) + 1 + 2 * kTextInsetV;
}

void MemoNativeEditor::fitHeight()
{
    if (m_maximumHeight <= 0)
        return;
    const int needed = heightForText();
    const bool scrolls = needed > m_maximumHeight;
    // The scroll bar only past the range: shown early, it would narrow the text and flash while
    // the editor grows.
    const Qt::ScrollBarPolicy policy = scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (m_textView->verticalScrollBarPolicy() != policy)
        m_textView->setVerticalScrollBarPolicy(policy);
    const int height = std::clamp(needed, m_minimumHeight, m_maximumHeight);
    if (scrolls)
        m_textView->ensureCursorVisible();
    else
        m_textView->verticalScrollBar()->setValue(0); // all of it fits: from the first line
    if (minimumHeight() == height && maximumHeight() == height)
        return;
    setFixedHeight(height);
    emit heightFitted();
}

bool MemoNativeEditor::eventFilter(QObject *watched, QEvent *event)
{
    // A new width wraps the text anew; a new height may scroll it.
    if (watched == m_textView->viewport() && event->type() == QEvent::Resize)
        fitHeight();
    return QWidget::eventFilter(watched, event);
}

QString MemoNativeEditor::text() const
{
    return m_text;
}

QString MemoNativeEditor::placeholder() const
{
    return m_textView->placeholder();
}

void MemoNativeEditor::setPlaceholder(const QString &placeholder)
{
    m_textView->setPlaceholder(placeholder);
}

void MemoNativeEditor::setText(const QString &text)
{
    m_text = text;
    // A write-back while we report typed text must not touch the view.
    if (m_isInternalUpdate)
        return;
    const QString old = m_textView->toPlainText();
    if (sameText(old, text))
        return;

    const qsizetype oldStart = m_textView->textCursor().selectionStart();
    m_isApplyingText = true;
    m_textView->setPlainText(text);
    m_isApplyingText = false;

    const qsizetype length = text.size();
    const qsizetype position
        = !old.isEmpty() && oldStart != 0 ? std::min(oldStart, length) : length;
    QTextCursor cursor = m_textView->textCursor();
    cursor.setPosition(int(position));
    m_textView->setTextCursor(cursor);
    m_textView->viewport()->update();
    fitHeight();
}

void MemoNativeEditor::setFocused(bool focused)
{
    if (!focused || m_textView->hasFocus())
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_textView->window())
                m_textView->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

void MemoNativeEditor::textDidChange()
{
    if (m_isApplyingText)
        return; // our own setText, not typing
    m_isInternalUpdate = true;
    const QString typed = m_textView->toPlainText();
    if (!sameText(m_text, typed)) {
        m_text = typed;
        emit textEdited(typed);
    }
    m_isInternalUpdate = false;
    m_textView->viewport()->update();
    fitHeight();
}
