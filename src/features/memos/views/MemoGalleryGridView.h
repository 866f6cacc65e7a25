#pragma once

#include "features/memos/KeloMemo.h"
#include "features/memos/views/MemoImageGalleryCard.h"

#include "core/GalleryLayout.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>

class GallerySelection;

// The scrolling grid of the image gallery. Only the cards of the rows on screen (and a screen's
// worth around them) exist; cards are reused as rows scroll by, and a card keeps its widget
// (and so its hover and picture) while its image stays in range. The grid shows the selection it
// is pointed at and reports every card's action with the card's image and selected state.
class MemoGalleryGridView final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit MemoGalleryGridView(const GallerySelection &selection, QWidget *parent = nullptr);
    ~MemoGalleryGridView() override;

    void setItems(const QList<MemoImageItem> &items);
    const QList<MemoImageItem> &items() const { return m_items; }
    void setThumbnailSize(qreal size);
    qreal thumbnailSize() const { return m_thumbnailSize; }
    // Re-reads the selection into the built cards.
    void selectionChanged();

    GalleryLayout::Grid grid() const;
    QList<MemoImageGalleryCard *> builtCards() const;
    MemoImageGalleryCard *cardFor(const QString &itemId) const;
    void scrollToItem(int index);

signals:
    void cardAction(
        const MemoImageItem &item, MemoImageGalleryCard::Action action, bool cardSelected);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateScrollRange();
    void layoutCards();
    MemoImageGalleryCard *takeCard();
    void applyState(MemoImageGalleryCard *card, const MemoImageItem &item);

    const GallerySelection &m_selection;
    QList<MemoImageItem> m_items;
    qreal m_thumbnailSize = 140;
    QHash<QString, MemoImageGalleryCard *> m_cards; // by item id
    QList<MemoImageGalleryCard *> m_idle;
};
