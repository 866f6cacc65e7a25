#pragma once

#include "core/PublishedChanges.h"
#include "core/ToastKind.h"
#include "features/pdftools/ImageThumbnailQueue.h"
#include "features/pdftools/PdfProcessingService.h"
#include "features/pdftools/PdfToolRecords.h"
#include "platform/BackgroundWork.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace PdfToolsDetail {
class MainThreadPost;
}

// The state and operations of the five PDF tools: merge, split and extract, PDF to images, images
// to PDF, watermark and protection. Nothing of it is stored: every start begins from the
// defaults below. Every file is read and written on a worker through PdfProcessingModule: an
// operation checks its inputs on the main thread, sets its tool's busy flag (a second start while
// it is set is ignored), copies what the work needs and returns; the flag, the toast and the
// reveal of the first output come back on the main thread. The loaders of files apply their
// results in the order of the calls. Outputs go to the Downloads folder. A run of many outputs
// still going when the view model goes (the window ends) stops at its next page and keeps what
// it wrote whole.
class PdfToolsViewModel final : public QObject
{
    Q_OBJECT

public:
    // Which single-document field loadSinglePdfItem fills.
    enum class SingleSource { pdfToImage, watermark };

    static inline const QString defaultMergeOutputName = QStringLiteral("合并文档");
    static inline const QString defaultImageToPdfOutputName = QStringLiteral("图片生成文档");
    static inline const QString defaultWatermarkText = QStringLiteral("内部绝密 严禁外传");
    // The extensions the images-to-PDF tool takes, in lower case.
    static const QStringList &imageToPdfExtensions();

    explicit PdfToolsViewModel(QObject *parent = nullptr);
    ~PdfToolsViewModel() override;

    ToastCallback onShowToast;
    // Shows a written file in the file manager; tests and the probe replace it.
    std::function<void(const QString &path)> onReveal;

    // Work started and not yet back on the main thread (loaders, thumbnails, tools).
    int workInFlight() const;

    PdfToolTab selectedTab() const { return m_selectedTab; }
    void setSelectedTab(PdfToolTab tab);

    // Merge.
    const QList<PdfFileItem> &mergeItems() const { return m_mergeItems; }
    void setMergeItems(const QList<PdfFileItem> &items);
    const QString &mergeOutputName() const { return m_mergeOutputName; }
    void setMergeOutputName(const QString &name);
    bool isMerging() const { return m_isMerging; }
    void addMergeFiles(const QList<QUrl> &urls);
    void removeMergeItem(const QUuid &id);
    void mergePdfs();

    // Split and extract.
    const std::optional<PdfFileItem> &splitSourceItem() const { return m_splitSourceItem; }
    const QList<PdfPageItem> &splitPages() const { return m_splitPages; }
    bool isLoadingPages() const { return m_isLoadingPages; }
    SplitAction splitAction() const { return m_splitAction; }
    void setSplitAction(SplitAction action);
    SplitMode splitMode() const { return m_splitMode; }
    void setSplitMode(SplitMode mode);
    const QString &splitRangeText() const { return m_splitRangeText; }
    void setSplitRangeText(const QString &text);
    bool isSplitting() const { return m_isSplitting; }
    const std::optional<PdfPageItem> &previewPageItem() const { return m_previewPageItem; }
    void setPreviewPageItem(const std::optional<PdfPageItem> &item);
    double gridCardSize() const { return m_gridCardSize; }
    void setGridCardSize(double size);
    // The split pages' thumbnails are made on request, never all at once: at load the first
    // screen's (firstScreenPages), then the pages the grid shows (or the preview names), a few at
    // a time on a worker, the latest request first. Requests of pages since scrolled past are
    // dropped beyond thumbnailBacklog; a new document cancels the old one's. Split, extract and
    // delete never wait for them: while one runs, the thumbnails wait for it (a batch being drawn
    // stops at its next page) and follow once it is over. isLoadingPages() is true while some are
    // wanted.
    static constexpr qint64 firstScreenPages = 24;
    static constexpr qsizetype thumbnailBacklog = 72;
    void requestPageThumbnails(qint64 firstIndex, qint64 lastIndex);

    void loadSplitSource(const QUrl &url);
    qint64 selectedPageCount() const;
    bool isAllPagesSelected() const;
    // The selected pages in document order.
    QList<PdfPageItem> selectedPages() const;
    void togglePageSelection(const QUuid &id);
    void selectAllPages() { setAllPagesSelected(true); }
    void deselectAllPages() { setAllPagesSelected(false); }
    void setAllPagesSelected(bool selected);
    void invertPageSelection();
    void selectOddPages();
    void selectEvenPages();
    void applyRangeText(const QString &text);
    void updateRangeTextFromSelection();
    void rotatePage(const QUuid &id, bool clockwise);
    void rotateSelectedPages(bool clockwise);
    void runSplitAction();

    // PDF to images.
    const std::optional<PdfFileItem> &pdfToImageSourceItem() const
    {
        return m_pdfToImageSourceItem;
    }
    PdfImageMode pdfImageMode() const { return m_pdfImageMode; }
    void setPdfImageMode(PdfImageMode mode);
    PdfImageExportFormat pdfImageFormat() const { return m_pdfImageFormat; }
    void setPdfImageFormat(PdfImageExportFormat format);
    PdfRenderScale pdfRenderScale() const { return m_pdfRenderScale; }
    void setPdfRenderScale(PdfRenderScale scale);
    bool isConvertingToImage() const { return m_isConvertingToImage; }
    double imageConversionProgress() const { return m_imageConversionProgress; }
    void loadPdfToImageSource(const QUrl &url);
    void exportPdfToImages();
    void updateImageConversionProgress(double fraction);

    // Images to PDF.
    const QList<ImageToPdfItem> &imageToPdfItems() const { return m_imageToPdfItems; }
    void setImageToPdfItems(const QList<ImageToPdfItem> &items);
    PdfPageSizeOption imageToPdfPageSize() const { return m_imageToPdfPageSize; }
    void setImageToPdfPageSize(PdfPageSizeOption size);
    const QString &imageToPdfOutputName() const { return m_imageToPdfOutputName; }
    void setImageToPdfOutputName(const QString &name);
    bool isCreatingPdfFromImages() const { return m_isCreatingPdfFromImages; }
    // Reads each image's header only: its thumbnail is decoded once a view asks for its row.
    // A file of another kind or an empty one is left out without a message; one with nothing to
    // read for another reason (a FIFO, a file gone) is named with why. done (optional) runs on the
    // main thread once the images are added (or none was), after the toast, with how many of urls
    // are in the list now (those listed before too): a hand-off's own message follows it when all
    // arrived.
    void addImageToPdfItems(const QList<QUrl> &urls, std::function<void(int arrived)> done = {});
    // The rows a view shows now (ids in order): their thumbnails not made yet are decoded on
    // workers, what was asked before and not again is skipped (ImageThumbnailQueue). Building
    // the PDF never waits for them.
    void requestImageThumbnails(const QList<QUuid> &ids);
    void removeImageToPdfItem(const QUuid &id);
    void createPdfFromImages();

    // Watermark and protection.
    const std::optional<PdfFileItem> &watermarkSourceItem() const { return m_watermarkSourceItem; }
    const QString &watermarkText() const { return m_watermarkText; }
    void setWatermarkText(const QString &text);
    bool isWatermarkEnabled() const { return m_isWatermarkEnabled; }
    void setWatermarkEnabled(bool enabled);
    WatermarkLayout watermarkLayout() const { return m_watermarkLayout; }
    void setWatermarkLayout(WatermarkLayout layout);
    double watermarkOpacity() const { return m_watermarkOpacity; }
    void setWatermarkOpacity(double opacity);
    double watermarkAngle() const { return m_watermarkAngle; }
    void setWatermarkAngle(double angle);
    double watermarkFontSize() const { return m_watermarkFontSize; }
    void setWatermarkFontSize(double size);
    WatermarkColor watermarkColor() const { return m_watermarkColor; }
    void setWatermarkColor(WatermarkColor color);
    int pageRotationDegrees() const { return m_pageRotationDegrees; }
    void setPageRotationDegrees(int degrees);
    // Never logged or stored.
    const QString &pdfPassword() const { return m_pdfPassword; }
    void setPdfPassword(const QString &password);
    bool isApplyingWatermark() const { return m_isApplyingWatermark; }
    void loadWatermarkSource(const QUrl &url);
    void applyWatermark();

    void loadSinglePdfItem(const QUrl &url, SingleSource target);

    // The folder the tools' file dialogs open in: the one the last file was picked from (kept
    // across restarts) while it is there, else the Downloads folder.
    static inline const QString dialogFolderKey = QStringLiteral("kelo_pdf_tools_dialog_folder");
    QString fileDialogFolder() const;
    void rememberPickedFile(const QString &path);

    // An output file name from a typed name, kept as typed (line breaks and tabs too): the
    // fallback when it is blank, "." or ".."; "/" and NUL, which no file name holds, become "_";
    // leading dots are dropped and it is shortened (OutputFiles::fittedName) so that name + tail
    // fits in a file name with room for a free-name suffix.
    static QString typedFileName(
        const QString &typed, const QString &fallback, const QString &tail);

signals:
    void changed();
    void tabChanged();
    void mergeChanged();
    void splitChanged();
    void pdfToImageChanged();
    void imageToPdfChanged();
    void watermarkChanged();

private:
    enum Aspect : unsigned {
        Tab = 1 << 0,
        Merge = 1 << 1,
        Split = 1 << 2,
        PdfToImage = 1 << 3,
        ImageToPdf = 1 << 4,
        Watermark = 1 << 5,
    };

    struct PageLoader;

    void showToast(const QString &message, ToastKind kind = ToastKind::success) const;
    void reveal(const QStringList &files) const;
    // Runs work on a worker; the main-thread step it returns runs in the order of the calls.
    void runLoader(std::function<std::function<void()>()> work);
    void applyLoadedSplitSource(const QUrl &url, const PdfProcessingService::PdfFileInfo &info,
        const QList<QSizeF> &pageSizes);
    void renderWantedThumbnails();
    void applyImageThumbnail(const QUuid &id, const PdfProcessingService::ImageThumbnail &made);
    // The rows of the images a build left out say why.
    void markLeftOutImages(const PdfToolOutcome &outcome);
    void setLoadingPages(bool loading);

    PublishedChanges m_changes { this,
        {
            { Tab, &PdfToolsViewModel::tabChanged },
            { Merge, &PdfToolsViewModel::mergeChanged },
            { Split, &PdfToolsViewModel::splitChanged },
            { PdfToImage, &PdfToolsViewModel::pdfToImageChanged },
            { ImageToPdf, &PdfToolsViewModel::imageToPdfChanged },
            { Watermark, &PdfToolsViewModel::watermarkChanged },
        } };

    std::shared_ptr<PdfToolsDetail::MainThreadPost> m_post;
    // Set when the view model goes: the runs of many outputs still going stop.
    std::shared_ptr<std::atomic_bool> m_ending = std::make_shared<std::atomic_bool>(false);
    BackgroundWork m_loads;
    BackgroundWork m_thumbnails;
    BackgroundWork m_work;
    ImageThumbnailQueue m_imageThumbnails { this,
        [this](const QUuid &id, const PdfProcessingService::ImageThumbnail &made) {
            applyImageThumbnail(id, made);
        } };
    quint64 m_nextLoadTicket = 0;
    quint64 m_nextAppliedLoad = 0;
    QHash<quint64, std::function<void()>> m_loadedSteps;
    std::shared_ptr<PageLoader> m_pageLoader;

    PdfToolTab m_selectedTab = PdfToolTab::merge;

    QList<PdfFileItem> m_mergeItems;
    QString m_mergeOutputName = defaultMergeOutputName;
    bool m_isMerging = false;

    std::optional<PdfFileItem> m_splitSourceItem;
    QList<PdfPageItem> m_splitPages;
    bool m_isLoadingPages = false;
    SplitAction m_splitAction = SplitAction::extractSelected;
    SplitMode m_splitMode = SplitMode::extractRange;
    QString m_splitRangeText;
    bool m_isSplitting = false;
    std::optional<PdfPageItem> m_previewPageItem;
    double m_gridCardSize = 160;

    std::optional<PdfFileItem> m_pdfToImageSourceItem;
    PdfImageMode m_pdfImageMode = PdfImageMode::separateImages;
    PdfImageExportFormat m_pdfImageFormat = PdfImageExportFormat::png;
    PdfRenderScale m_pdfRenderScale = PdfRenderScale::retina;
    bool m_isConvertingToImage = false;
    double m_imageConversionProgress = 0;

    QList<ImageToPdfItem> m_imageToPdfItems;
    PdfPageSizeOption m_imageToPdfPageSize = PdfPageSizeOption::fitImage;
    QString m_imageToPdfOutputName = defaultImageToPdfOutputName;
    bool m_isCreatingPdfFromImages = false;

    std::optional<PdfFileItem> m_watermarkSourceItem;
    QString m_watermarkText = defaultWatermarkText;
    bool m_isWatermarkEnabled = true;
    WatermarkLayout m_watermarkLayout = WatermarkLayout::tile;
    double m_watermarkOpacity = 0.25;
    double m_watermarkAngle = -30;
    double m_watermarkFontSize = 22;
    WatermarkColor m_watermarkColor = WatermarkColor::gray;
    int m_pageRotationDegrees = 0;
    QString m_pdfPassword;
    bool m_isApplyingWatermark = false;
};
