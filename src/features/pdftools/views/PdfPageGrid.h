#pragma once

#include "features/pdftools/PdfToolRecords.h"

#include <QUuid>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class PdfToolsViewModel;

// The split page's grid of page cards, painted as one widget in the page's scroll area: only the
// cards in the visible part are drawn, and cards and their hover buttons are hit-tested here (no
// widget per page). Columns are adaptive between the card size and 1.3 times it, 18 apart; rows
// 20 apart; a card is the card size × 1.35 high, its caption below. While thumbnails are being
// rendered a banner sits above the grid; the thumbnails of the rows in view are asked for as
// they come into view. A click toggles the page; the hover buttons of the card
// under the pointer preview it or turn it a quarter turn clockwise, and do only that.
class PdfPageGrid final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal padding = 20;
    static constexpr qreal columnSpacing = 18;
    static constexpr qreal rowSpacing = 20;
    static constexpr qreal captionSpacing = 8;

    enum class HoverButton { preview, rotate };

    explicit PdfPageGrid(PdfToolsViewModel &viewModel, QWidget *parent = nullptr);

    // Reads the pages and the card size again (the height follows).
    void refresh();

    // Layout at the current width: columns, the column width and each card's rectangle.
    int columnCount() const;
    qreal columnWidth() const;
    qreal cardHeight() const;
    QRectF cardRect(qsizetype index) const;
    QRectF hoverButtonRect(qsizetype index, HoverButton button) const;
    // The index of the card at a point, or -1.
    qsizetype cardAt(const QPointF &point) const;
    std::optional<QUuid> hoveredCardId() const { return m_hovered; }
    // The hover buttons' opacity on the hovered card (0 to 1, eased over 0.15 s).
    qreal hoverOpacity() const { return m_fade; }
    // Cards painted by the last paint event.
    int cardsPainted() const { return m_cardsPainted; }
    bool isBannerShown() const;

    static QString bannerText();
    static QString captionText(const PdfPageItem &page);
    static QString tooltipOf(HoverButton button);
    // The size a thumbnail of image's size is drawn at, before its turn by rotation degrees, so
    // that the turned picture fits box whole.
    static QSizeF thumbnailSize(const QSizeF &image, int rotation, const QSizeF &box);

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Metrics
    {
        int columns = 1;
        qreal columnWidth = 0;
        qreal left = 0;
        qreal top = 0;
        qreal cellHeight = 0;
    };
    Metrics metrics(qreal width) const;
    qreal contentHeight(qreal width) const;
    void setHovered(const std::optional<QUuid> &id);
    void paintCard(QPainter &painter, const PdfPageItem &page, const QRectF &card, qreal hover);
    // Asks the view model for the thumbnails of the rows in view, once per document and rows.
    void requestVisibleThumbnails(const Metrics &m);

    PdfToolsViewModel &m_viewModel;
    std::optional<QUuid> m_hovered;
    std::optional<QUuid> m_leaving;
    qreal m_fade = 0;
    QVariantAnimation m_animation;
    int m_cardsPainted = 0;
    qsizetype m_pressed = -1;
    QString m_requested;
};
