/*
 * Shows Markdown as a widget whose height follows its width, leaving layout, hit testing,
 * selection and sideways scrolling to m_painter. A left press records in m_press what it hit;
 * moves and the release then act on that record, so a gesture keeps its meaning wherever the
 * pointer goes. Changes to the painter's state are followed by update(), and what can alter the
 * height by updateGeometry().
 */
#include "core/ui/MarkdownContentView.h"

#include "core/markdown/MarkdownInlineText.h"
#include "core/ui/Painting.h"
#include "platform/Log.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QUrl>
#include <QWheelEvent>

#include <cmath>

MarkdownContentView::MarkdownContentView(QWidget *parent)
    : QWidget(parent)
{
    // Moves must arrive without a button held too, or the cursor would not change over links and
    // text.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Makes layouts ask heightForWidth() instead of relying on sizeHint() alone.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    Painting::repaintOnThemeChange(this);
}

MarkdownContentView::MarkdownContentView(const QString &markdown, QWidget *parent)
    : MarkdownContentView(parent)
{
    setMarkdown(markdown);
}

void MarkdownContentView::setMarkdown(const QString &markdown)
{
    if (markdown == m_painter.markdown())
        return;
    m_painter.setMarkdown(markdown);
    // A press under way holds a block or area index of the old text, so it is forgotten and its
    // release does nothing.
    m_press = Press::none;
    updateGeometry();
    update();
}

void MarkdownContentView::copyToPasteboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

bool MarkdownContentView::openLink(const QString &destination)
{
    const QUrl url(destination);
    if (!MarkdownInlineText::isOpenableLink(url)) {
        Log::warning(QStringLiteral("Markdown"), QStringLiteral("不打开此链接: ") + destination);
        return false;
    }
    return QDesktopServices::openUrl(url);
}

int MarkdownContentView::heightForWidth(int width) const
{
    // Rounded up, so a layout 100.2 high gets 101 pixels and its last line is not cut.
    return int(std::ceil(m_painter.layout(width).height()));
}

QSize MarkdownContentView::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : 400;
    return QSize(width, heightForWidth(width));
}

QSize MarkdownContentView::minimumSizeHint() const
{
    // The minimum height is that of the text at the current width, so a layout does not squeeze
    // the text vertically; widths below 60 count as 60.
    return QSize(60, heightForWidth(std::max(width(), 60)));
}

void MarkdownContentView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    m_painter.paint(painter, QRectF(rect()), QRectF(event->rect()));
}

void MarkdownContentView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A change of height alone needs no new geometry and would only cause another layout pass.
    if (event->oldSize().width() != width())
        updateGeometry(); // the height follows the width
}

void MarkdownContentView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF point = event->position();
    m_pressPoint = point;
    m_dragged = false;
    m_press = Press::none;

    // The first hit wins: scroll indicator, then copy button, then link or text. The first two
    // return early and so leave the selection as it was.
    if (const int area = m_painter.scrollIndicatorAt(point); area >= 0) {
        m_press = Press::indicator;
        m_draggedArea = area;
        return;
    }
    if (const int block = m_painter.copyButtonAt(point); block >= 0) {
        m_press = Press::copyButton;
        m_pressedButton = block;
        return;
    }
    m_pressedLink = m_painter.linkAt(point);
    if (const auto position = m_painter.textPositionAt(point)) {
        m_press = m_pressedLink.isEmpty() ? Press::text : Press::link;
        // An empty selection at the press point replaces the old one; dragging extends it.
        m_painter.setSelection(*position, *position);
    } else {
        m_press = m_pressedLink.isEmpty() ? Press::none : Press::link;
        m_painter.clearSelection();
    }
    update();
}

void MarkdownContentView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF point = event->position();
    if (!(event->buttons() & Qt::LeftButton) || m_press == Press::none) {
        updateCursor(point);
        return;
    }
    // Stays set until the next press, so a drag that comes back to its start still does not count
    // as a click on a link.
    if ((point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance())
        m_dragged = true;
    if (m_press == Press::indicator) {
        const qreal viewport = m_painter.scrollViewportWidth(m_draggedArea);
        const qreal range = m_painter.scrollRange(m_draggedArea);
        if (viewport > 0 && range > 0) {
            const qreal dx = point.x() - m_pressPoint.x();
            // Scales the pointer's way to the content's: with a viewport of 200 and a range of
            // 300, moving 10 scrolls by 10 * 500 / 200 = 25.
            m_painter.scrollBy(m_draggedArea, dx * (range + viewport) / viewport);
            // The next move is measured from here, as scrollBy() takes a step and not a total.
            m_pressPoint = point;
            update();
        }
        return;
    }
    if ((m_press == Press::text || m_press == Press::link) && m_dragged) {
        // A drag begun on a link becomes a text selection, so the release will not open the link.
        // m_pressPoint stays put in this case and serves as the anchor.
        m_press = Press::text;
        const auto anchor = m_painter.textPositionAt(m_pressPoint);
        if (anchor) {
            m_painter.setSelection(*anchor, m_painter.nearestTextPosition(point));
            update();
        }
    }
}

void MarkdownContentView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPointF point = event->position();
    // Cleared before acting, so whatever the signal's receivers do finds no press under way.
    const Press press = std::exchange(m_press, Press::none);
    // Copies only when the button is released over the same block's copy button; sliding off it
    // cancels.
    if (press == Press::copyButton && m_painter.copyButtonAt(point) == m_pressedButton) {
        copyToPasteboard(m_painter.codeOfBlock(m_pressedButton));
    } else if (press == Press::link && !m_dragged && m_painter.linkAt(point) == m_pressedLink) {
        m_painter.clearSelection();
        // Receivers hear of the click before the link is opened, and also when openLink() then
        // refuses it.
        emit linkActivated(m_pressedLink);
        openLink(m_pressedLink);
    }
    update();
    updateCursor(point);
}

void MarkdownContentView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto position = m_painter.textPositionAt(event->position())) {
        m_painter.selectWordAt(*position);
        // With no press recorded, the second click's moves and release leave the selected word
        // alone.
        m_press = Press::none;
        update();
    }
}

void MarkdownContentView::wheelEvent(QWheelEvent *event)
{
    const int area = m_painter.scrollAreaAt(event->position());
    if (area < 0 || m_painter.scrollRange(area) <= 0) {
        event->ignore();
        return;
    }
    // Without pixel deltas, the angle in eighths of a degree is converted: a notch of 120 is 15
    // degrees, hence 37.5 pixels.
    QPointF delta = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 8.0 * 2.5
                                                 : QPointF(event->pixelDelta());
    // Shift turns a plain vertical wheel into a sideways one; a device that already reports a
    // sideways delta keeps it.
    if (event->modifiers() & Qt::ShiftModifier && delta.x() == 0)
        delta = QPointF(delta.y(), 0);
    if (delta.x() == 0 || std::abs(delta.y()) > std::abs(delta.x())) {
        event->ignore(); // vertical scrolling belongs to the page around us
        return;
    }
    if (m_painter.scrollBy(area, -delta.x()))
        update();
    // Accepted even when scrollBy() reports no change, so the surrounding page does not take over
    // a sideways scroll.
    event->accept();
}

void MarkdownContentView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) && m_painter.hasSelection()) {
        copySelection();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        m_painter.selectAll();
        update();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MarkdownContentView::contextMenuEvent(QContextMenuEvent *event)
{
    // Ignored without a selection, so the event passes on to the parent widget.
    if (!m_painter.hasSelection()) {
        event->ignore();
        return;
    }
    QMenu menu(this);
    menu.addAction(QStringLiteral("复制"), this, [this] { copySelection(); });
    menu.exec(event->globalPos());
}

void MarkdownContentView::leaveEvent(QEvent *event)
{
    unsetCursor();
    QWidget::leaveEvent(event);
}

void MarkdownContentView::updateCursor(const QPointF &point)
{
    // Asked before the text, because a link's words are text positions too and would otherwise
    // show the I-beam.
    if (m_painter.copyButtonAt(point) >= 0 || !m_painter.linkAt(point).isEmpty())
        setCursor(Qt::PointingHandCursor);
    else if (m_painter.textPositionAt(point))
        setCursor(Qt::IBeamCursor);
    else
        unsetCursor();
}

void MarkdownContentView::copySelection()
{
    const QString text = m_painter.selectedText();
    // An empty text leaves the clipboard's content in place.
    if (!text.isEmpty())
        copyToPasteboard(text);
}
