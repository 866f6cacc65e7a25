/*
 * Carries out what the cards and rows report, by turning an action and an item into a call on the
 * downloads view model or the window state. It keeps no state of its own and looks the view model
 * up from the window state when a function needs it. Sends to other tools take a list of files,
 * worked out from the filtered listing and the current selection, while the other actions work on
 * the one item they are given.
 */
#include "features/downloads/views/DownloadItemBinding.h"

#include "features/downloads/DownloadsViewModel.h"
#include "state/KeloState.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Chooses the target tool for a list that is already worked out, for the single item's actions as
// well as the selection bar. An action that is not a send falls to the default and does nothing,
// and an empty list is passed on as it is.
void send(KeloState &state, DownloadItemAction action, const QList<QUrl> &files)
{
    switch (action) {
    case DownloadItemAction::sendToBatch:
        state.sendFilesToBatchStudio(files);
        return;
    case DownloadItemAction::sendToStitch:
        state.sendFilesToStitchStudio(files);
        return;
    case DownloadItemAction::sendToImageToPdf:
        state.sendFilesToImageToPdf(files);
        return;
    default:
        return;
    }
}

} // namespace

namespace DownloadItemBinding {

void perform(KeloState &state, DownloadItemAction action, const DownloadItem &item,
    bool cardWasMultiSelected)
{
    DownloadsViewModel &vm = state.viewModel<DownloadsViewModel>();
    using A = DownloadItemAction;
    // Without a default label, a compiler that warns about unhandled enum values can point out a
    // new action that has no case here.
    switch (action) {
    case A::sendToBatch:
    case A::sendToStitch:
    case A::sendToImageToPdf:
        // The listing and the selection are read now, but the flag comes from the caller, because
        // it describes the card that was acted on.
        send(state, action,
            DownloadItemActions::sendList(
                item, cardWasMultiSelected, vm.filteredDownloadFiles(), vm.selectedDownloadURLs()));
        return;
    case A::editImage:
        state.openImageInEditor(item.url);
        return;
    case A::enterFolder:
        // A file with this action is ignored, since only a folder can be navigated into.
        if (item.isDirectory)
            vm.navigateToFolder(item.url);
        return;
    case A::open:
        vm.openWithDefaultApplication(item);
        return;
    case A::previewImage:
        vm.openPreview(item, DownloadPreviewModal::galleryImage);
        return;
    case A::previewJson:
        vm.openPreview(item, DownloadPreviewKind::json);
        return;
    case A::previewSpreadsheet:
        vm.openPreview(item, DownloadPreviewKind::spreadsheet);
        return;
    case A::previewAudio:
        vm.openPreview(item, DownloadPreviewKind::audio);
        return;
    case A::previewVideo:
        vm.openPreview(item, DownloadPreviewKind::video);
        return;
    case A::previewPdf:
        vm.openPreview(item, DownloadPreviewKind::pdf);
        return;
    case A::previewDoc:
        vm.openPreview(item, DownloadPreviewKind::doc);
        return;
    case A::previewPpt:
        vm.openPreview(item, DownloadPreviewKind::ppt);
        return;
    case A::previewEpub:
        vm.openPreview(item, DownloadPreviewKind::epub);
        return;
    case A::previewText:
        vm.openPreview(item, DownloadPreviewKind::text);
        return;
    case A::previewBinary:
        vm.openPreview(item, DownloadPreviewModal::binary);
        return;
    case A::reveal:
        vm.revealInFileManager(item);
        return;
    case A::copyPath:
        copyPath(state, item);
        return;
    case A::trash:
        vm.moveToTrash(item);
        return;
    }
}

void copyPath(KeloState &state, const DownloadItem &item)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(item.path());
    }
    DownloadsViewModel &vm = state.viewModel<DownloadsViewModel>();
    // The handler is optional, so it is tested before the call.
    if (vm.onShowToast)
        vm.onShowToast(QStringLiteral("已复制文件路径"), ToastKind::success);
}

void select(KeloState &state, const DownloadItem &item)
{
    DownloadsViewModel &vm = state.viewModel<DownloadsViewModel>();
    vm.setSelectedDownloadItem(item);
    vm.rememberScrollAnchor(vm.shownFolder(), item.id);
}

void toggle(KeloState &state, const DownloadItem &item)
{
    state.viewModel<DownloadsViewModel>().toggleMultiSelect(item.url);
}

void shiftSelect(KeloState &state, const DownloadItem &item)
{
    DownloadsViewModel &vm = state.viewModel<DownloadsViewModel>();
    // The filtered listing goes along so that a range can follow the entries the user sees, in
    // their order.
    vm.shiftSelect(item, vm.filteredDownloadFiles());
}

void doubleClick(KeloState &state, const DownloadItem &item)
{
    state.viewModel<DownloadsViewModel>().openItem(item);
}

void sendSelection(KeloState &state, DownloadItemAction action)
{
    const DownloadsViewModel &vm = state.viewModel<DownloadsViewModel>();
    send(state, action,
        DownloadItemActions::selectedInListing(
            vm.filteredDownloadFiles(), vm.selectedDownloadURLs()));
}

} // namespace DownloadItemBinding
