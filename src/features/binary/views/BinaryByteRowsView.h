#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QString>

class BinaryPreviewModel;
class QPainter;

// The frame of the preview's hex table and bit view: a header row that stays in place over a
// divider, and under it the page's rows (bytesPerRow bytes each, 22 high, 4 of padding above and
// below) in a vertical scroll area on the panel background. Only the rows in view are painted.
// Nothing scrolls by itself: a selection, a search or a go-to changes the highlights only, and the
// scroll position stays where the user left it.
// A click on a byte's cell selects it, extending from the anchor with Shift.
class BinaryByteRowsView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 22;
    static constexpr int kVerticalPadding = 4;
    static constexpr int kHeaderPadding = 6;
    static constexpr qreal kOffsetBox = 90;
    static constexpr qreal kOffsetInset = 12;

    // offsetTitle heads the offset column, wrapped to its box (the header grows to hold it).
    BinaryByteRowsView(
        BinaryPreviewModel &model, int bytesPerRow, const QString &offsetTitle, QWidget *parent);

    int bytesPerRow() const { return m_bytesPerRow; }
    int rowCount() const;
    // The byte whose cell lies at a point of the viewport; -1 outside every cell.
    virtual int indexAt(const QPoint &point) const = 0;
    // The rows the last paint drew (tests, bench).
    int firstPaintedRow() const { return m_firstPainted; }
    int paintedRowCount() const { return m_paintedCount; }
    // The top of row r in viewport coordinates.
    int rowTop(int row) const;
    int headerHeight() const;

protected:
    // The header's content (its background and divider are drawn around it) and one row, with
    // the row's band in viewport coordinates.
    virtual void paintHeader(QPainter &painter, const QRectF &band) = 0;
    virtual void paintRow(QPainter &painter, int row, const QRectF &band) = 0;
    // Starts a paint: read colours and fonts once for all the rows.
    virtual void beginPaint() { }
    // The offset column's title in the header band; the header font.
    void paintOffsetTitle(QPainter &painter, const QRectF &band) const;
    static QFont headerFont();
    // The row under a viewport point; -1 when none.
    int rowAt(int y) const;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

    BinaryPreviewModel &m_model;

private:
    class Header;

    void updateScrollRange();

    int m_bytesPerRow;
    QString m_offsetTitle;
    Header *m_header = nullptr;
    int m_firstPainted = 0;
    int m_paintedCount = 0;
};
