/*
 * Hosts the text canvas as its viewport and divides the input events between the two. Paint and
 * mouse events go through to the canvas, while key presses arrive here and are either offered to
 * the canvas or turned into scrolling. Scrolling and resizing both end in boundsChanged, which
 * lets neighbours redraw in step.
 */
#include "core/ui/SublimeScrollView.h"

#include "core/ui/SublimeInnerTextView.h"

#include <QKeyEvent>
#include <QScrollBar>

SublimeScrollView::SublimeScrollView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_textView(new SublimeInnerTextView(this))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // The scroll area takes ownership of its viewport, so the canvas is deleted with it.
    setViewport(m_textView);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No background of its own: the host's card shows behind the text.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    clear.setColor(QPalette::Window, Qt::transparent);
    setPalette(clear);
    verticalScrollBar()->setSingleStep(1);
}

bool SublimeScrollView::event(QEvent *event)
{
    // Accepting the override makes Qt deliver the combination as an ordinary key press, which
    // keyPressEvent handles, instead of firing a window shortcut bound to the same keys.
    if (event->type() == QEvent::ShortcutOverride
        && SublimeInnerTextView::isKeyEquivalent(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

bool SublimeScrollView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // False lets the event carry on to the canvas's own handlers; the base class would route
        // it to the scroll area's handlers instead.
        return false; // the canvas handles these itself
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

void SublimeScrollView::scrollContentsBy(int, int)
{
    // The deltas are ignored because the whole viewport is repainted rather than shifted.
    viewport()->update();
    emit boundsChanged();
}

void SublimeScrollView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Rows are laid out before the signal, so listeners query the new layout.
    m_textView->relayout();
    emit boundsChanged();
}

void SublimeScrollView::keyPressEvent(QKeyEvent *event)
{
    if (m_textView->performKeyEquivalent(event)) {
        event->accept();
        return;
    }
    // Dropping the keypad flag lets Home and End on the numeric pad work too; with Ctrl or Shift
    // held they go to the base class.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier
        && (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)) {
        verticalScrollBar()->triggerAction(event->key() == Qt::Key_Home
                ? QAbstractSlider::SliderToMinimum
                : QAbstractSlider::SliderToMaximum);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}
