#pragma once

#include "features/pdftools/views/PdfListRow.h"

#include <QHash>
#include <QList>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;

// A vertical list of rows in a scroll area, padded 14, rows 6 apart. Rows are made only when
// they scroll into view and are kept by item id: setting the items again refreshes the rows
// whose look changed and deletes those of items that left.
class PdfItemList final : public QWidget
{
    Q_OBJECT

public:
    // The look of the item at index, when that item is still the one with the id (the list may
    // have changed since it was set here, until it is set again).
    using LookAt = std::function<std::optional<PdfListRowLook>(qsizetype index, const QUuid &id)>;

    static constexpr qreal padding = 14;
    static constexpr qreal spacing = 6;

    PdfItemList(qreal rowHeight, QWidget *parent);

    void setItems(const QList<QUuid> &ids, LookAt look);
    qsizetype count() const { return m_ids.size(); }
    // The row of an item, when it has been made.
    PdfListRow *rowOf(const QUuid &id) const { return m_rows.value(id); }
    int madeRowCount() const { return int(m_rows.size()); }
    QScrollArea *scrollArea() const { return m_scroll; }

signals:
    void moveRequested(qsizetype from, qsizetype to);
    void removeRequested(const QUuid &id);
    // The items of the rows in view, in order, each time the rows are placed while the list is
    // shown: after a scroll, a resize or new items.
    void rowsShown(const QList<QUuid> &ids);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeRows();

    qreal m_rowHeight;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QList<QUuid> m_ids;
    LookAt m_look;
    QHash<QUuid, PdfListRow *> m_rows;
};
