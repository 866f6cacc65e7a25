#pragma once

#include "features/memos/KeloMemo.h"
#include "features/memos/views/MemoImageGalleryCard.h"

#include "core/GallerySelection.h"
#include "platform/CoalescedWork.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class KeloState;
class MemoCapsuleButton;
class MemoGalleryGridView;
class MemoImageListing;
class MemoTextLabel;
class MemosViewModel;
class QMenu;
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

    const GallerySelection &selection() const { return m_selection; }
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
    QWidget *header() const { return m_header; }
    MemoCapsuleButton *formatChip(const QString &format) const;
    // Where the header is narrow the format chips fold into this one chip and its menu.
    bool areFormatChipsFolded() const;
    MemoCapsuleButton *formatMenuButton() const { return m_formatMenuButton; }
    QMenu *openFormatMenu();
    // Whether the folder button shows its text (it gives it up where the header is narrow).
    bool isFolderButtonLabelled() const;
    MemoCapsuleButton *selectAllButton() const { return m_selectAll; }
    MemoCapsuleButton *selectionModeButton() const { return m_modeButton; }
    MemoCapsuleButton *resetButton() const { return m_resetButton; }
    QSlider *thumbnailSlider() const { return m_slider; }
    QWidget *selectionBar() const { return m_bar; }
    QWidget *emptyState() const { return m_empty; }
    QString countText() const;
    QString selectionCountText() const; // "已选 3 张"
    bool isSelectionBarShown() const;
    bool isEmptyStateShown() const;

signals:
    void refreshed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildFormatChips(QWidget *header);
    QWidget *buildControls(QWidget *header);
    QWidget *buildContent();

    void scheduleRefresh();
    void selectionChanged(bool animated);
    void placeSelectionBar();
    void finishStitchHandOff();
    void fitHeader(int width);
    void setHeaderTier(int tier);
    int widestHeaderWidth() const;

    KeloState &m_state;
    MemosViewModel &m_viewModel;
    MemoImageListing &m_images;
    GallerySelection m_selection;
    QList<MemoImageItem> m_shown;

    QList<MemoCapsuleButton *> m_chips;
    QWidget *m_chipsBox = nullptr;
    QWidget *m_controlsBox = nullptr;
    MemoCapsuleButton *m_formatMenuButton = nullptr;
    QPointer<QMenu> m_formatMenu;
    MemoCapsuleButton *m_folderButton = nullptr;
    QList<QWidget *> m_sizeIcons;
    int m_headerTier = 0;
    MemoCapsuleButton *m_selectAll = nullptr;
    MemoCapsuleButton *m_modeButton = nullptr;
    MemoTextLabel *m_count = nullptr;
    QSlider *m_slider = nullptr;
    QStackedLayout *m_content = nullptr;
    QWidget *m_gridArea = nullptr;
    QWidget *m_header = nullptr;
    MemoGalleryGridView *m_grid = nullptr;
    QWidget *m_bar = nullptr;
    QVariantAnimation *m_barAnimation = nullptr;
    qreal m_barProgress = 0;
    QWidget *m_empty = nullptr;
    MemoCapsuleButton *m_resetButton = nullptr;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
