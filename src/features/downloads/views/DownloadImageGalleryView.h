/*
 * Declares an image gallery as two widgets: a scroll area that holds cards in a hash by item id,
 * and a page view that holds the selection, the controls and references to the shared state. The
 * selection is a value in the view, while the grid has only a const pointer to one, so the grid
 * can read a selection but not change it. The view's gesture methods take the item and the
 * modifier or selection flags as arguments, so they can be called without a mouse event.
 */
#pragma once

#include "features/downloads/DownloadItem.h"
#include "features/downloads/DownloadItemActions.h"

#include "core/GallerySelection.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QWidget>

// Used here only through pointers and references, so these declarations are enough; code that
// calls into them or converts them to a base class has to include their headers.
class DownloadSendBar;
class DownloadsViewModel;
class EmptyStateView;
class ImageGalleryCard;
class KeloState;
class PaintedButton;
class QSlider;
class QStackedLayout;

// The cards of the image gallery, built only near the viewport.
class DownloadGalleryGrid final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit DownloadGalleryGrid(QWidget *parent = nullptr);

    void setItems(const QList<DownloadItem> &items, double cardSize);
    // Stores the pointer and nothing more: the grid does not own the selection, which must stay
    // alive as long as the grid may read it.
    void setSelection(const GallerySelection *selection) { m_selection = selection; }
    void refreshStates();
    // Copies the card pointers out of a hash, so their order is not the order of the items.
    QList<ImageGalleryCard *> builtCards() const { return m_cards.values(); }
    // Null for an id that has no card at the moment, which is normal for an item far from the
    // viewport.
    ImageGalleryCard *cardFor(const QString &itemId) const { return m_cards.value(itemId); }
    const QList<DownloadItem> &items() const { return m_items; }

signals:
    void cardMade(ImageGalleryCard *card);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateScrollRange();
    void layoutCards();
    void applyState(ImageGalleryCard *card, const DownloadItem &item);

    const GallerySelection *m_selection = nullptr;
    QList<DownloadItem> m_items;
    double m_cardSize = 150;
    QHash<QString, ImageGalleryCard *> m_cards;
    QList<ImageGalleryCard *> m_idle;
};

// The image-gallery mode of the downloads page: the format chips, the selection controls, the
// count and the size slider; the loading or empty state, or the grid of image cards with the
// gallery's own selection and its floating send bar.
class DownloadImageGalleryView final : public QWidget
{
    Q_OBJECT

public:
    DownloadImageGalleryView(KeloState &state, QWidget *parent = nullptr);

    const GallerySelection &selection() const { return m_selection; }
    DownloadGalleryGrid *grid() const { return m_grid; }
    PaintedButton *formatChip(const QString &format) const;
    PaintedButton *modeButton() const { return m_modeButton; }
    PaintedButton *selectAllButton() const { return m_selectAll; }
    QString selectAllText() const;
    QString countText() const;
    QSlider *sizeSlider() const { return m_slider; }
    bool isLoadingShown() const;
    bool isEmptyShown() const;
    EmptyStateView *emptyState() const { return m_empty; }
    PaintedButton *resetButton() const { return m_reset; }
    bool isBarShown() const;
    QString barCountText() const;
    PaintedButton *barButton(DownloadItemAction send) const;
    PaintedButton *barClearButton() const;

    // What the cards' gestures do (the cards call these; tests too).
    void tap(const DownloadItem &item, bool shift);
    void toggleFromCard(const DownloadItem &item, bool wasSelected);
    void shiftSelect(const DownloadItem &item);
    void perform(DownloadItemAction action, const DownloadItem &item, bool cardSelected);
    void sendFromBar(DownloadItemAction send);

private:
    QWidget *buildStrip();
    QWidget *buildEmptyView();
    QWidget *buildGridArea();
    void refresh();
    void selectionChanged();
    QList<QUrl> shown() const;
    void send(DownloadItemAction action, const QList<QUrl> &urls);

    KeloState &m_state;
    DownloadsViewModel &m_viewModel;
    // Destroyed before the QWidget base deletes the child widgets, so a child that points to it
    // must not read it while being destroyed.
    GallerySelection m_selection;
    QList<PaintedButton *> m_chips;
    PaintedButton *m_modeButton = nullptr;
    PaintedButton *m_selectAll = nullptr;
    PaintedButton *m_count = nullptr;
    QSlider *m_slider = nullptr;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_loading = nullptr;
    EmptyStateView *m_empty = nullptr;
    PaintedButton *m_reset = nullptr;
    QWidget *m_gridArea = nullptr;
    DownloadGalleryGrid *m_grid = nullptr;
    DownloadSendBar *m_bar = nullptr;
};
