#pragma once

#include <QAbstractScrollArea>
#include <QList>
#include <QRectF>

class JsonPreviewSession;
struct JsonFlattenedRow;

// The JSON preview's tree: one painted 24-point line per visible row of the session (guides,
// chevron, key, value or summary, copy buttons while hovered or selected), drawn only where it
// shows, so a list of any length scrolls alike. A click selects the row's node, its chevron
// toggles it, a copy button or the context menu copies through the session. The scroll position
// moves only by the user.
class JsonTreeListView final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 24;
    static constexpr int verticalPadding = 8;
    static constexpr int sidePadding = 14;
    static constexpr int guideWidth = 18;
    static constexpr int chevronSide = 16;

    enum class Fill { none, hovered, matched, selected };
    enum class CopyButton { path, value, subtree };

    JsonTreeListView(JsonPreviewSession &session, QWidget *parent);

    // The rows changed: the scroll range follows and the list repaints.
    void refresh();

    // Geometry in the viewport's coordinates, for tests.
    QRectF rowRect(qsizetype row) const;
    QRectF chevronRect(qsizetype row) const;
    // The copy buttons the row shows while hovered or selected, in their order.
    QList<std::pair<CopyButton, QRectF>> copyButtons(qsizetype row) const;
    qsizetype hoveredRow() const { return m_hovered; }
    Fill fillOf(qsizetype row) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    qsizetype rowAt(const QPointF &point) const;
    void setHovered(qsizetype row);
    void paintRow(QPainter &painter, qsizetype row);
    void copy(CopyButton button, qsizetype row);
    void updateScrollRange();

    JsonPreviewSession &m_session;
    qsizetype m_hovered = -1;
};
