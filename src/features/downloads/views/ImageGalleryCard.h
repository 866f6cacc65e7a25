#pragma once

#include "features/downloads/DownloadItem.h"
#include "features/downloads/DownloadItemActions.h"

#include <QImage>
#include <QWidget>

class QMenu;

// One card of the downloads image gallery: the square thumbnail with the extension badge, the
// checkbox and the hover bar, then the name, size and date. A click opens the image (Shift: a
// range; in selection mode: a toggle); the card reports each action and decides nothing.
class ImageGalleryCard final : public QWidget
{
    Q_OBJECT

public:
    struct State
    {
        DownloadItem item;
        double cardSize = 150;
        bool isSelected = false;
        bool isSelectionMode = false;
        int selectedCount = 0;
    };
    static constexpr int kMargin = 8; // room for the shadow

    explicit ImageGalleryCard(QWidget *parent = nullptr);

    static qreal cardHeight(double cardSize);
    void setState(const State &state);
    const State &state() const { return m_state; }
    const DownloadItem &item() const { return m_state.item; }
    const QImage &thumbnail() const { return m_thumbnail; }
    int requestedEdge() const { return m_requestedEdge; }

    void click(bool shift);
    void pressCheckbox(bool shift);
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered);
    bool showsCheckbox() const;
    bool showsHoverBar() const;
    QRectF thumbnailRect() const;
    QRectF checkboxRect() const;
    QRectF hoverButtonRect(int index) const;
    void fillMenu(QMenu &menu);

signals:
    void tapRequested();
    void toggleRequested();
    void shiftRequested();
    void actionRequested(DownloadItemAction action);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void loadThumbnail();

    State m_state;
    bool m_hovered = false;
    QImage m_thumbnail;
    int m_requestedEdge = 0;
};
