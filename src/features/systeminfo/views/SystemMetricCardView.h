#pragma once

#include "features/systeminfo/SystemCards.h"

#include "core/ui/Painting.h"

#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

// One live metric of the machine on a card 190 points high: the icon tile and title with a tag
// (or a hint that details open), the main value with its unit and caption, up to a row of
// secondary values, and the dot-matrix history at the bottom. Everything is painted in one pass
// from the card's contents. With a detail action the card lights its outline and shadow in its
// colour while the pointer is over it and runs the action on a click; without one it is a
// static display.
class SystemMetricCardView final : public QWidget
{
    Q_OBJECT

public:
    struct Metrics
    {
        static constexpr qreal height = 190;
        static constexpr qreal spacing = 10;
        static constexpr qreal iconTile = 22;
        static constexpr qreal headerGap = 8;
        static constexpr qreal valueGap = 3;
        static constexpr qreal subItemGap = 8;
        static constexpr qreal subItemTopPadding = 2;
        static constexpr int hoverMs = 150;
    };

    explicit SystemMetricCardView(QWidget *parent = nullptr);

    // Repaints only when the contents changed.
    void setCard(const SystemMetricCard &card);
    const SystemMetricCard &card() const { return m_card; }

    void setDetailAction(std::function<void()> action);
    bool hasDetailAction() const { return bool(m_onTapDetail); }

    bool isHovered() const { return m_isHovered; }
    qreal hoverProgress() const { return m_hoverProgress; } // 0 resting ... 1 hovered

    // The look that hover decides, for the hover progress now.
    QColor outlineColor() const;
    Painting::Shadow shadow() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHovered(bool hovered);
    // The frame and its shadow as a picture, drawn again only when the size or the look changed.
    const QPixmap &framePicture();

    SystemMetricCard m_card;
    std::function<void()> m_onTapDetail;
    bool m_isHovered = false;
    bool m_pressed = false;
    qreal m_hoverProgress = 0;
    QVariantAnimation *m_hoverAnimation = nullptr;
    QPixmap m_frame;
    QList<QVariant> m_frameKey;
};
