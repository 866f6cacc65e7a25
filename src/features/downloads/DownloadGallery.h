#pragma once

#include "features/downloads/DownloadItem.h"
#include "features/downloads/DownloadItemActions.h"

#include "core/GallerySelection.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <optional>

// The image gallery of the downloads page without its widgets: its formats, its selection rules
// over the shared gallery selection (a plain click opens the preview without moving the anchor),
// what a send hands over (a stitch ends the selection), and a card's context menu. The gallery
// view and the probe drive the same functions.
namespace DownloadGallery {

// The format chips, in order; "ALL" reads "全部格式".
QStringList formats();
QString formatTitle(const QString &format);

// A selection as the downloads gallery keeps it.
GallerySelection newSelection();
QList<QUrl> shownURLs(const QList<DownloadItem> &shown);

// A card's plain click (or its "大图预览"): true when the image's preview is to open.
bool tap(GallerySelection &selection, const QUrl &url, bool shiftHeld, const QList<QUrl> &shown);

// The files a send hands over, from the bar (card empty) or from a card built as cardSelected:
// the selected images among the shown ones (the gallery after its search and format filter), in
// the shown order; a send to the stitching studio then ends the selection.
QList<QUrl> send(GallerySelection &selection, DownloadItemAction send,
    const std::optional<QUrl> &card, bool cardSelected, const QList<QUrl> &shown);

// A card's context menu: the counted send titles when it is selected among two or more.
QList<DownloadActionEntry> cardMenu(bool isSelected, int selectedCount);
// The card's hover bar.
QList<DownloadActionEntry> cardHoverBar();

// The edge a card asks its thumbnail at: three times its size, at least 720 pixels.
int thumbnailEdge(double cardSize);

} // namespace DownloadGallery
