/*
 * Lays out a page of bytes as fixed-height rows under a header and turns scrolling, painting and
 * left clicks into row numbers and byte indices. Subclasses supply the drawing of a header band
 * and a row, and the hit test. Row positions come from the scroll bar's value alone, through
 * rowTop and its inverse rowAt. The scroll range depends on the page's size and the viewport's
 * height, so it is recomputed when the model changes and on each resize.
 */
#include "features/binary/views/BinaryByteRowsView.h"

#include "features/binary/BinaryPreviewModel.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

// The fixed header row: the content background, the view's labels and the divider under them.
class BinaryByteRowsView::Header final : public QWidget
{
public:
    explicit Header(BinaryByteRowsView &view)
        : QWidget(&view)
        , m_view(view)
    {
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The last pixel row is left out for the divider.
        const QRectF band(0, 0, width(), height() - 1);
        painter.fillRect(band, Theme::contentBackground());
        m_view.paintHeader(painter, band);
        painter.fillRect(QRectF(0, height() - 1, width(), 1), Theme::border());
    }

private:
    BinaryByteRowsView &m_view;
};

BinaryByteRowsView::BinaryByteRowsView(
    BinaryPreviewModel &model, int bytesPerRow, const QString &offsetTitle, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_model(model)
    , m_bytesPerRow(bytesPerRow)
    , m_offsetTitle(offsetTitle)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(kRowHeight);
    // The header is a child of the view, not of the viewport, so it stays put while rows scroll;
    // the top margin below keeps the viewport clear of it.
    m_header = new Header(*this);
    setViewportMargins(0, headerHeight(), 0, 0);
    Painting::repaintOnThemeChange(viewport());
    // A change may bring a page of another length, so the range is updated along with the repaint.
    connect(&m_model, &BinaryPreviewModel::changed, this, [this] {
        updateScrollRange();
        viewport()->update();
    });
    updateScrollRange();
}

QFont BinaryByteRowsView::headerFont()
{
    return Fonts::monospaced(11, QFont::Bold);
}

int BinaryByteRowsView::headerHeight() const
{
    const qreal title
        = Painting::wrappedTextSize(m_offsetTitle, headerFont(), kOffsetBox - kOffsetInset)
              .height();
    const qreal text = std::max<qreal>(title, QFontMetrics(headerFont()).height());
    // Padding above and below plus 1 for the divider: text 14 high gives 6 + 14 + 6 + 1 = 27.
    // Rounding up keeps fractional text heights from being cut.
    return kHeaderPadding + int(std::ceil(text)) + kHeaderPadding + 1;
}

void BinaryByteRowsView::paintOffsetTitle(QPainter &painter, const QRectF &band) const
{
    const qreal width = kOffsetBox - kOffsetInset;
    const QSizeF size = Painting::wrappedTextSize(m_offsetTitle, headerFont(), width);
    Painting::paintWrappedText(painter,
        QRectF(kOffsetInset, band.center().y() - size.height() / 2, width, size.height()),
        m_offsetTitle, headerFont(), Theme::textTertiary());
}

int BinaryByteRowsView::rowCount() const
{
    // Rounds up so a partial last row counts: 20 bytes at 8 per row give 3 rows. An empty page
    // gives 0.
    return int((m_model.pageData().size() + m_bytesPerRow - 1) / m_bytesPerRow);
}

int BinaryByteRowsView::rowTop(int row) const
{
    // Unscrolled, row 0 starts at 4 and row 3 at 4 + 66 = 70; the result is negative for rows
    // scrolled off the top.
    return kVerticalPadding + row * kRowHeight - verticalScrollBar()->value();
}

int BinaryByteRowsView::rowAt(int y) const
{
    const int content = y + verticalScrollBar()->value() - kVerticalPadding;
    // Must come before the division, which truncates towards zero: in the top padding -3 / 22
    // would be 0 and pass for row 0.
    if (content < 0)
        return -1;
    const int row = content / kRowHeight;
    return row < rowCount() ? row : -1;
}

void BinaryByteRowsView::updateScrollRange()
{
    const int content = rowCount() * kRowHeight + 2 * kVerticalPadding;
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // 256 rows take 256 * 22 + 8 = 5640, so a viewport 400 high scrolls to at most 5240. Content
    // that fits gives a maximum of 0.
    bar->setRange(0, std::max(0, content - viewport()->height()));
}

void BinaryByteRowsView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Theme::panelBackground());
    beginPaint();
    const int rows = rowCount();
    // The row at the top edge, even if partly hidden: at scroll value 100, 96 / 22 gives row 4,
    // whose top is at -8.
    const int first = std::max(0, (verticalScrollBar()->value() - kVerticalPadding) / kRowHeight);
    m_firstPainted = first;
    m_paintedCount = 0;
    const qreal width = viewport()->width();
    for (int row = first; row < rows; ++row) {
        const int top = rowTop(row);
        // Tops only grow from row to row, so the first one below the viewport ends the loop.
        if (top >= viewport()->height())
            break;
        const QRectF band(0, top, width, kRowHeight);
        if (band.intersects(event->rect())) {
            paintRow(painter, row, band);
            ++m_paintedCount;
        }
    }
}

void BinaryByteRowsView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = indexAt(event->position().toPoint());
    if (index >= 0)
        m_model.selectByte(index, event->modifiers().testFlag(Qt::ShiftModifier));
}

void BinaryByteRowsView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const QRect inner = contentsRect();
    // Uses the same height as the viewport's top margin, so the first row's padding begins right
    // under the divider.
    m_header->setGeometry(inner.left(), inner.top(), inner.width(), headerHeight());
    updateScrollRange();
}

void BinaryByteRowsView::scrollContentsBy(int, int)
{
    // Rows are drawn from the scroll bar's value and no child widgets need moving, so a repaint is
    // all a scroll takes.
    viewport()->update();
}
