#pragma once

#include <QLayout>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// Lays small children (tags, chips) out like words in a paragraph: left to right at their size
// hints, starting a new row when the next child would cross the right edge. spacing() is the gap
// between neighbours in a row and between rows. Children are never narrowed, stretched or
// clipped: the first child of a row stays on it however wide it is. Rows are top-aligned.
class FlowLayout final : public QLayout
{
    Q_OBJECT

public:
    explicit FlowLayout(qreal spacing = 8, QWidget *parent = nullptr);
    ~FlowLayout() override;

    qreal flowSpacing() const { return m_spacing; }
    void setFlowSpacing(qreal spacing);
    int spacing() const override { return qRound(m_spacing); }
    void setSpacing(int spacing) override { setFlowSpacing(spacing); }

    // The measuring step: the size needed for children of these sizes when at most widthLimit
    // is available (no limit given: 300). The width reported is the limit itself.
    static QSizeF measure(
        const QList<QSizeF> &sizes, std::optional<qreal> widthLimit, qreal spacing);
    // The placing step: each child's top-left inside bounds; rows break against bounds' right.
    static QList<QPointF> place(const QList<QSizeF> &sizes, const QRectF &bounds, qreal spacing);

    static constexpr qreal kDefaultWidthLimit = 300;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    QList<QSizeF> visibleSizes() const;

    QList<QLayoutItem *> m_items;
    qreal m_spacing = 8;
};
