#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QString>

#include <optional>

class UniversalTableModel;

// The scrolling grid of the universal data table: the header row (row-number header and one
// header per column with its resize handle), which stays at the top while the rows scroll unless
// the presentation lets it scroll with them, and under it the rows of the current page, or the
// no-match state when no row is left. Custom painted; only the rows in view are drawn, so a page of
// any size scrolls smoothly. Double-clicking a data cell opens its detail; dragging a header handle
// resizes the column, double-clicking it restores the default width.
class UniversalTableGrid final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int padding = 12;
    static constexpr int handleWidth = 12;

    explicit UniversalTableGrid(UniversalTableModel &model, QWidget *parent = nullptr);

    // Takes in the model's current state: content size, scroll position, repaint.
    void refresh();

    // What a data cell shows for a value: the value, "NULL" (absent) or "--" (empty).
    enum class CellKind { value, null, empty };
    static CellKind cellKind(const std::optional<QString> &value);
    static QString cellText(const std::optional<QString> &value);

    // Geometry in content coordinates (before scrolling), for tests and hit testing.
    QSize contentSize() const;
    QRectF headerCellRect(int column) const; // -1: the row-number header; where it stands now
    QRectF handleRect(int column) const;
    // The primary-key marker in a column's header; none when the column is no key.
    std::optional<QRectF> keyMarkerRect(int column) const;
    QRectF cellRect(qsizetype pagedRow, int column) const; // column -1: the index cell
    QPoint contentOffset() const;
    // Positions in the viewport of the given content point (for tests driving the mouse).
    QPoint viewportPoint(QPointF contentPoint) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Hit
    {
        enum class Kind { none, handle, keyMarker, cell } kind = Kind::none;
        int column = -1;
        qsizetype pagedRow = -1;
    };
    Hit hitTest(QPointF viewportPos) const;
    std::optional<QString> handleColumnAt(QPointF viewportPos) const;
    void updateScrollBars();
    void updateCursor(QPointF viewportPos);
    void setHoveredHandle(const std::optional<QString> &column);
    qreal noMatchHeight() const;

    void paintHeader(QPainter &painter, const QRectF &visible) const;
    void paintRows(QPainter &painter, const QRectF &visible) const;
    void paintNoMatch(QPainter &painter) const;

    UniversalTableModel &m_model;
    std::optional<QString> m_pointerHandle; // the handle under the pointer, drag or not
    std::optional<QString> m_pressedHandle; // pressed, drag not yet recognised or running
    QPointF m_pressGlobal;
    bool m_dragging = false;
    // What the rows were when the scroll position was last reset: a new page starts at the top.
    struct PageKey
    {
        int page = 0;
        int pageSize = 0;
        QString search;
        qsizetype rows = -1;
        bool operator==(const PageKey &) const = default;
    } m_pageKey;
};
