/*
 * Describes the previews to the window as a list of overlays, without creating any of them here.
 * An entry pairs a function that reads from the state what is being presented, a function that
 * makes the modal, and the modal's place in the stacking order. An empty text from the first
 * function stands for a closed preview, and a changed text for another presentation. The open
 * flags and the items come from PreviewsViewModel, so opening or closing a preview is a change to
 * the state and not a call to this code.
 */
#include "features/previews/views/PreviewsFeatureViews.h"

#include "features/previews/PreviewsFeature.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/views/AudioPreviewModal.h"
#include "features/previews/views/DocumentPreviewModal.h"
#include "features/previews/views/DownloadJsonPreviewModal.h"
#include "features/previews/views/EpubReaderModal.h"
#include "features/previews/views/ImagePreviewModal.h"
#include "features/previews/views/PdfPreviewModal.h"
#include "features/previews/views/SpreadsheetPreviewModal.h"
#include "features/previews/views/TextPreviewModal.h"
#include "features/previews/views/VideoPreviewModal.h"

#include "state/KeloState.h"

namespace PreviewsFeatureViews {

namespace {

// What an open preview presents: its item's id (another item makes the overlay anew), or a
// fixed text while it has none.
QString presentation(bool isOpen, const std::optional<PreviewFile> &item)
{
    // The flag decides alone: a closed preview gives an empty text even if its item is still set.
    if (!isOpen)
        return {};
    // The fixed text must not be empty, or a preview opened without an item would look closed.
    // When the item then arrives, the text changes from "open" to its id, which counts as a new
    // presentation.
    return item ? item->id : QStringLiteral("open");
}

} // namespace

Feature feature()
{
    // The first member stays empty because the previews have no page; the model comes from
    // PreviewsFeature, and the overlays are added below.
    Feature feature { std::nullopt, PreviewsFeature::model() };
    // The functions capture nothing and receive the state as an argument, so they stay valid after
    // this function returns. In each entry the flag, the item and the modal must belong to the
    // same kind; a mixed-up pair would compile, as the items all go through presentation().
    feature.overlays = {
        { [](const KeloState &state) {
             const auto &previews = state.viewModel<PreviewsViewModel>();
             return presentation(previews.isTextPreviewModalOpen(), previews.previewingTextItem());
         },
            [](KeloState &state, QWidget *parent) -> QWidget * {
                return new TextPreviewModal(state, parent);
            },
            TextPreviewModal::zOrder },
        { [](const KeloState &state) {
             const auto &previews = state.viewModel<PreviewsViewModel>();
             return presentation(previews.isJsonPreviewModalOpen(), previews.previewingJsonItem());
         },
            [](KeloState &state, QWidget *parent) -> QWidget * {
                return new DownloadJsonPreviewModal(state, parent);
            },
            DownloadJsonPreviewModal::zOrder },
        { [](const KeloState &state) {
             const auto &previews = state.viewModel<PreviewsViewModel>();
             return presentation(
                 previews.isSpreadsheetPreviewModalOpen(), previews.previewingSpreadsheetItem());
         },
            [](KeloState &state, QWidget *parent) -> QWidget * {
                return new SpreadsheetPreviewModal(state, parent);
            },
            SpreadsheetPreviewModal::zOrder },
        { [](const KeloState &state) {
             const auto &previews = state.viewModel<PreviewsViewModel>();
             return presentation(previews.isEpubPreviewModalOpen(), previews.previewingEpubItem());
         },
            [](KeloState &state, QWidget *parent) -> QWidget * {
                return new EpubReaderModal(state, parent);
            },
            EpubReaderModal::zOrder },
        { [](const KeloState &state) {
             const auto &previews = state.viewModel<PreviewsViewModel>();
             return presentation(previews.isPdfPreviewModalOpen(), previews.previewingPdfItem());
         },
            [](KeloState &state, QWidget *parent) -> QWidget * {
                return new PdfPreviewModal(state, parent);
            },
            PdfPreviewModal::zOrder },
        { [](const KeloState &state) {
             const auto &previews = state.viewModel<PreviewsViewModel>();
             return presentation(previews.isDocPreviewModalOpen(), previews.previewingDocItem());
         },
            [](KeloState &state, QWidget *parent) -> QWidget * {
                // One modal class serves documents and presentations, told apart by the kind
                // passed here. Each has its own entry, flag and item, but both share the stacking
                // order of the class.
                return new DocumentPreviewModal(state, PreviewKind::document, parent);
            },
            DocumentPreviewModal::zOrder },
        { [](const KeloState &state) {
             const auto &previews = state.viewModel<PreviewsViewModel>();
             return presentation(previews.isPptPreviewModalOpen(), previews.previewingPptItem());
         },
            [](KeloState &state, QWidget *parent) -> QWidget * {
                return new DocumentPreviewModal(state, PreviewKind::presentation, parent);
            },
            DocumentPreviewModal::zOrder },
        { [](const KeloState &state) {
             // Does not go through presentation(): an item's id would change with each step
             // through the gallery and have the modal made anew, while a fixed text keeps the same
             // one open.
             const auto &previews = state.viewModel<PreviewsViewModel>();
             // One preview while open: it follows the image stepped to.
             return previews.isGalleryImagePreviewOpen() ? QStringLiteral("image") : QString();
         },
            [](KeloState &state, QWidget *parent) -> QWidget * {
                return new ImagePreviewModal(state, parent);
            },
            ImagePreviewModal::zOrder },
        { [](const KeloState &state) {
             const auto &previews = state.viewModel<PreviewsViewModel>();
             return presentation(
                 previews.isAudioPreviewModalOpen(), previews.previewingAudioItem());
         },
            [](KeloState &state, QWidget *parent) -> QWidget * {
                return new AudioPreviewModal(state, parent);
            },
            AudioPreviewModal::zOrder },
        { [](const KeloState &state) {
             const auto &previews = state.viewModel<PreviewsViewModel>();
             return presentation(
                 previews.isVideoPreviewModalOpen(), previews.previewingVideoItem());
         },
            [](KeloState &state, QWidget *parent) -> QWidget * {
                return new VideoPreviewModal(state, parent);
            },
            VideoPreviewModal::zOrder },
    };
    return feature;
}

} // namespace PreviewsFeatureViews
