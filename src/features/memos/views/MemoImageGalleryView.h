#pragma once

#include "features/memos/KeloMemo.h"
#include "features/memos/MemoGallerySelection.h"
#include "features/memos/views/MemoImageGalleryCard.h"
#include "platform/CoalescedWork.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class KeloState;
class MemoCapsuleButton;
class MemoGalleryGridView;
class MemoImageListing;
class MemoTextLabel;
class MemosViewModel;
class QSlider;
class QStackedLayout;
class QVariantAnimation;

// The gallery mode of the memos page: every image of the attachments folder in one scrolling
// grid, filtered by the format chips and the page's search, with a thumbnail-size slider, a
// button that opens the folder, and a multiple selection (click, Shift ranges, select all) whose
// floating bar hands the images to the batch, stitching and image-to-PDF tools. A click outside
// the selection mode opens the full-size preview. The view owns only the selection; it starts
// empty each time the gallery is built.
class MemoImageGalleryView final : public QWidget
{
    Q_OBJECT

public:
    MemoImageGalleryView(KeloState &state, MemoImageListing &images, QWidget *parent = nullptr);
    ~MemoImageGalleryView() override;

    static const QStringList &imageFormats(); // "ALL", "PNG", "JPG", "WEBP", "GIF", "SVG"

    void refresh();

    const MemoGallerySelection &selection() const { return m_selection; }
    // The images shown now (the filtered list), in grid order.
    const QList<MemoImageItem> &shownItems() const { return m_shown; }
    QList<QUrl> shownURLs() const;

    // The operations behind the controls.
    void handleCardAction(
        const MemoImageItem &item, MemoImageGalleryCard::Action action, bool cardSelected);
    void toggleSelectAll();
    void toggleSelectionMode();
    void cancelAllSelections();
    void sendSelectedToBatch();
    void sendSelectedToStitch();
    void sendSelectedToImageToPdf();
    void resetGalleryFilters();
    void openAttachmentsFolder();

    // The parts, for tests.
    MemoGalleryGridView *grid() const { return m_grid; }
    MemoCapsuleButton *formatChip(const QString &format) const;
    MemoCapsuleButton *selectAllButton() const { return m_selectAll; }
    MemoCapsuleButton *selectionModeButton() const { return m_modeButton; }
    MemoCapsuleButton *resetButton() const { return m_resetButton; }
    QSlider *thumbnailSlider() const { return m_slider; }
    QWidget *selectionBar() const { return m_bar; }
    QWidget *emptyState() const { return m_empty; }
    QString countText() const;
    bool isSelectionBarShown() const;
    bool isEmptyStateShown() const;

signals:
    void refreshed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void scheduleRefresh();
    void selectionChanged(bool animated);
    void placeSelectionBar();
    void finishStitchHandOff();

    KeloState &m_state;
    MemosViewModel &m_viewModel;
    MemoImageListing &m_images;
    MemoGallerySelection m_selection;
    QList<MemoImageItem> m_shown;

    QList<MemoCapsuleButton *> m_chips;
    MemoCapsuleButton *m_selectAll = nullptr;
    MemoCapsuleButton *m_modeButton = nullptr;
    MemoTextLabel *m_count = nullptr;
    QSlider *m_slider = nullptr;
    QStackedLayout *m_content = nullptr;
    QWidget *m_gridArea = nullptr;
    MemoGalleryGridView *m_grid = nullptr;
    QWidget *m_bar = nullptr;
    QVariantAnimation *m_barAnimation = nullptr;
    qreal m_barProgress = 0;
    QWidget *m_empty = nullptr;
    MemoCapsuleButton *m_resetButton = nullptr;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
