/*
 * Shows the first 65536 UTF-16 units of a text in a read-only field, while m_text keeps all of it.
 * The setters here compare with the value stored last and return early when it is the same, so
 * callers may pass unchanged values again at little cost.
 */
#include "features/quickview/views/QuickFileTextViewer.h"

#include "core/Fonts.h"
#include "core/ui/TextFieldLook.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

QuickFileTextViewer::QuickFileTextViewer(QWidget *parent)
    : QWidget(parent)
    , m_edit(new QPlainTextEdit(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_edit->setReadOnly(true);
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    TextFieldLook::plain(m_edit, Fonts::monospaced(12));
    layout->addWidget(m_edit);
}

void QuickFileTextViewer::setText(const QString &text)
{
    if (text.isSharedWith(m_text) || text == m_text)
        return;
    m_text = text;
    m_edit->setPlainText(text.left(kShownLength));
    // Counted over the full text, not the shown part. A closing newline starts no further line:
    // "a\nb" and "a\nb\n" both give 2, and an empty text gives 1.
    emit totalLinesDetected(text.count(QLatin1Char('\n')) + (text.endsWith(QLatin1Char('\n')) ? 0 : 1));
}

void QuickFileTextViewer::setSoftWrap(bool softWrap)
{
    if (softWrap == m_softWrap)
        return;
    m_softWrap = softWrap;
    m_edit->setLineWrapMode(softWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void QuickFileTextViewer::setSearchText(const QString &searchText)
{
    if (searchText == m_searchText)
        return;
    m_searchText = searchText;
    if (!searchText.isEmpty()) {
        // find() searches forward from the cursor, so it must start at the top to reach the first
        // match.
        m_edit->moveCursor(QTextCursor::Start);
        m_edit->find(searchText);
    }
}

void QuickFileTextViewer::setScrollToTopTrigger(const QUuid &trigger)
{
    // The id carries no position: a different one asks for one jump, a repeated one does nothing.
    if (trigger == m_top)
        return;
    m_top = trigger;
    m_edit->verticalScrollBar()->setValue(0);
}

void QuickFileTextViewer::setScrollToBottomTrigger(const QUuid &trigger)
{
    if (trigger == m_bottom)
        return;
    m_bottom = trigger;
    m_edit->verticalScrollBar()->setValue(m_edit->verticalScrollBar()->maximum());
}
