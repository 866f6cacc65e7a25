#pragma once

#include "features/downloads/DownloadItem.h"
#include "features/downloads/DownloadItemActions.h"

class KeloState;

// The one binding of the downloads item views' actions: each action of a card (or row) goes to
// the downloads view model or to the window's state, the same for every view.
namespace DownloadItemBinding {

// Runs action for item; cardWasMultiSelected is the card's state when it was built (the send
// list depends on it).
void perform(KeloState &state, DownloadItemAction action, const DownloadItem &item,
    bool cardWasMultiSelected);
// Puts the entry's path on the clipboard as plain text (not the file), with a toast.
void copyPath(KeloState &state, const DownloadItem &item);
// A plain click: the single selection, and the entry as the folder's anchor.
void select(KeloState &state, const DownloadItem &item);
void toggle(KeloState &state, const DownloadItem &item);
void shiftSelect(KeloState &state, const DownloadItem &item);
void doubleClick(KeloState &state, const DownloadItem &item);
// The selection bar's sends: the selected entries of the filtered listing.
void sendSelection(KeloState &state, DownloadItemAction send);

} // namespace DownloadItemBinding
