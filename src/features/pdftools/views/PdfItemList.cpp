/*
 * Shows a long list while making row widgets just for the part scrolled into view. setItems()
 * stores the ids and the look callback, drops rows whose item has gone and sizes the content as if
 * every row existed, so the scroll bar is right from the start. Scrolling, resizing, showing and
 * new items all end in placeRows(), which makes, refreshes, places or hides rows. Ids should be
 * distinct, since a single row is kept for each.
 */
#include "features/pdftools/views/PdfItemList.h"

#include "features/pdftools/views/PdfToolPieces.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

#include <algorithm>
#include <cmath>

PdfItemList::PdfItemList(qreal rowHeight, QWidget *parent)
    : QWidget(parent)
    , m_rowHeight(rowHeight)
{
    m_content = new QWidget;
    m_scroll = transparentScrollArea(m_content, this);
    // The rows follow the content's width (the scroll bar coming and going changes it).
    m_content->installEventFilter(this);
    connect(
        m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeRows(); });
}

void PdfItemList::setItems(const QList<QUuid> &ids, LookAt look)
{
    m_ids = ids;
    m_look = std::move(look);
    const QSet<QUuid> listed(ids.cbegin(), ids.cend());
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (!listed.contains(it.key())) {
            delete it.value();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    const qsizetype count = ids.size();
    // Three rows of 50 give 28 + 150 + 12 = 190.
    const qreal height = count == 0 ? 0 : 2 * padding + count * m_rowHeight + (count - 1) * spacing;
    // Can resize the content at once and reach placeRows() through the event filter, so the ids,
    // the look and the rows must be up to date before it.
    m_content->setFixedHeight(int(std::ceil(height)));
    // Still needed when the height stays the same, as after a reordering.
    placeRows();
}

void PdfItemList::resizeEvent(QResizeEvent *)
{
    m_scroll->setGeometry(rect());
    placeRows();
}

void PdfItemList::showEvent(QShowEvent *)
{
    placeRows();
}

bool PdfItemList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::Resize)
        placeRows();
    return QWidget::eventFilter(watched, event);
}

void PdfItemList::placeRows()
{
    const int top = m_scroll->verticalScrollBar()->value();
    const int bottom = top + std::max(m_scroll->viewport()->height(), height());
    const qreal stride = m_rowHeight + spacing;
    // With rows of 50 the stride is 56: scrolled to 100 in a view 300 high, rows 1 to 6 are
    // placed. An empty list makes last -1, so the loop is skipped and m_look isn't called.
    const qsizetype first = std::max<qsizetype>(0, qsizetype((top - padding) / stride));
    const qsizetype last
        = std::min<qsizetype>(m_ids.size() - 1, qsizetype((bottom - padding) / stride));
    const int width = m_scroll->viewport()->width();
    QSet<PdfListRow *> shown;
    for (qsizetype i = first; i <= last; ++i) {
        const QUuid id = m_ids.at(i);
        PdfListRow *row = m_rows.value(id);
        if (!row) {
            row = new PdfListRow(m_content);
            m_rows.insert(id, row);
            // Keeps the id, not the index, because the row outlives reorderings; the index is
            // looked up at the click.
            connect(row, &PdfListRow::buttonClicked, this, [this, id](PdfListRow::Button button) {
                const qsizetype index = m_ids.indexOf(id);
                if (index < 0)
                    return;
                if (button == PdfListRow::Button::remove)
                    emit removeRequested(id);
                else
                    emit moveRequested(
                        index, button == PdfListRow::Button::up ? index - 1 : index + 1);
            });
        }
        // Without a look the row keeps the one it had.
        if (const std::optional<PdfListRowLook> look = m_look(i, id))
            row->setLook(*look);
        row->setGeometry(QRectF(padding, padding + i * stride, width - 2 * padding, m_rowHeight)
                             .toAlignedRect());
        row->show();
        shown.insert(row);
    }
    // Rows out of view are hidden, not deleted, and are used again when scrolled back.
    for (PdfListRow *row : std::as_const(m_rows)) {
        if (!shown.contains(row))
            row->hide();
    }
    if (isVisible() && first <= last)
        emit rowsShown(m_ids.mid(first, last - first + 1));
}
