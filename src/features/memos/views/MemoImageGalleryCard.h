#pragma once

#include "features/memos/KeloMemo.h"
#include "features/memos/MemoGalleryTexts.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

class QMenu;
class QVariantAnimation;

// One image of the memo gallery: a square thumbnail with rounded corners, the file-type badge, a
// selection control, an action bar under the pointer, a context menu, and two caption lines (the
// memo's text or the file name; size and date). It holds no selection: it shows the state it is
// given and reports each gesture as an action, which the gallery carries out. The thumbnail is
// decoded off the main thread by the shared image loader and cached there per file and size.
// The widget keeps margins() around the card for its shadow.
class MemoImageGalleryCard final : public QWidget
{
    Q_OBJECT

public:
    enum class Action {
        tap,
        toggleSelect,
        shiftSelect,
        sendToBatch,
        sendToStitch,
        sendToImageToPdf,
        edit,
        reveal,
        copy,
        saveToDownloads,
        jumpToMemo
    };

    explicit MemoImageGalleryCard(QWidget *parent = nullptr);
    ~MemoImageGalleryCard() override;

    static int margin(); // on every side, for the shadow
    static qreal cardHeight(qreal cardSize); // the square and the caption

    void setState(const MemoImageItem &item, qreal cardSize, bool isSelected, bool isSelectionMode,
        int selectedCount);
    const MemoImageItem &item() const { return m_item; }
    qreal cardSize() const { return m_cardSize; }
    bool isSelected() const { return m_isSelected; }
    bool isSelectionMode() const { return m_isSelectionMode; }
    bool isHovered() const { return m_isHovered; }
    bool hasThumbnail() const { return !m_thumbnail.isNull(); }
    QSize requestedThumbnailSize() const { return m_requestedSize; }

    // Where things are, in widget coordinates (for tests and hit testing).
    QRectF squareRect() const;
    QRectF selectionControlRect() const; // empty when the control is not shown
    bool isSelectionControlShown() const;
    QList<Action> actionBarActions() const; // empty while the bar is not shown
    QRectF actionButtonRect(int position) const;

    QMenu *createContextMenu();
    void setHovered(bool hovered);

signals:
    void actionRequested(MemoImageGalleryCard::Action action);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void requestThumbnail();
    void paintSquare(QPainter &painter);
    void paintCaption(QPainter &painter);
    std::optional<Action> actionAt(const QPointF &point, bool shiftHeld) const;
    QString tooltipAt(const QPointF &point) const;
    QRectF actionBarRect() const;
    void updateCaption();

    MemoImageItem m_item;
    // The caption's texts, made when the item or the size changes, not at every paint.
    MemoGalleryTexts::Title m_title;
    QString m_shownTitle;
    QString m_sizeText;
    QString m_dateText;
    qreal m_cardSize = 140;
    bool m_isSelected = false;
    bool m_isSelectionMode = false;
    int m_selectedCount = 0;
    bool m_isHovered = false;
    bool m_pointerOnSquare = false;
    qreal m_hoverProgress = 0; // 0...1, the action bar's fade and slide
    QVariantAnimation *m_hoverAnimation = nullptr;
    QImage m_thumbnail;
    QString m_thumbnailPath;
    QSize m_requestedSize;
    std::unique_ptr<QObject> m_request; // deleting it drops a pending decode
    bool m_pressed = false;
};
