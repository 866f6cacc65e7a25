/*
 * Supplies the gallery's rules as free functions that keep no state of their own: the caller
 * passes in the selection and the list of shown URLs on each call. Clicks and sends are delegated
 * to GallerySelection, whose answers are reduced to a flag or a list of URLs. The menus are built
 * as plain lists of entries through three small helpers, so whoever displays them only has to map
 * each entry's action.
 */
#include "features/downloads/DownloadGallery.h"

#include <algorithm>
#include <cmath>

namespace {

DownloadActionEntry entry(const QString &title, const QString &symbol, DownloadItemAction action)
{
    // Filled by position, so this must follow the field order of DownloadActionEntry; both
    // trailing flags start false.
    return { title, symbol, action, false, false };
}

DownloadActionEntry separator()
{
    DownloadActionEntry entry;
    entry.isSeparator = true;
    return entry;
}

DownloadActionEntry trash(const QString &title)
{
    // Named e because a local called entry would hide the helper called on this line.
    DownloadActionEntry e = entry(title, QStringLiteral("trash"), DownloadItemAction::trash);
    e.isDestructive = true;
    return e;
}

} // namespace

namespace DownloadGallery {

QStringList formats()
{
    return { QStringLiteral("ALL"), QStringLiteral("PNG"), QStringLiteral("JPG"),
        QStringLiteral("WEBP"), QStringLiteral("GIF"), QStringLiteral("SVG") };
}

QString formatTitle(const QString &format)
{
    return format == QLatin1String("ALL") ? QStringLiteral("全部格式") : format;
}

GallerySelection newSelection()
{
    return GallerySelection(GallerySelection::PreviewTap::keepsAnchor);
}

QList<QUrl> shownURLs(const QList<DownloadItem> &shown)
{
    QList<QUrl> urls;
    urls.reserve(shown.size());
    for (const DownloadItem &item : shown)
        urls.append(item.url);
    return urls;
}

bool tap(GallerySelection &selection, const QUrl &url, bool shiftHeld, const QList<QUrl> &shown)
{
    return selection.handleTap(url, shiftHeld, shown) == GallerySelection::TapOutcome::openPreview;
}

QList<QUrl> send(GallerySelection &selection, DownloadItemAction send,
    const std::optional<QUrl> &card, bool cardSelected, const QList<QUrl> &shown)
{
    // Collected before the selection is ended below, because the visible URLs are read from that
    // same selection. With a card the selection decides between card and group; without one the
    // selected visible images are taken.
    const QList<QUrl> urls = card ? selection.cardHandOffURLs(*card, cardSelected, shown)
                                  : selection.selectedVisibleURLs(shown);
    if (send == DownloadItemAction::sendToStitch)
        selection.finishStitchHandOff();
    return urls;
}

QList<DownloadActionEntry> cardMenu(bool isSelected, int selectedCount)
{
    // A single selected card, or an unselected card beside a selection, keeps the plain titles.
    // With three selected, cardMenu(true, 3) gives "发往批量处理 (3 张)", while cardMenu(false, 3) gives
    // "发往批量处理". Only the three send titles go through this; the other entries never show a count.
    const bool counted = isSelected && selectedCount >= 2;
    const QString count
        = QStringLiteral(" (") + QString::number(selectedCount) + QStringLiteral(" 张)");
    const auto title
        = [counted, &count](const QString &text) { return counted ? text + count : text; };
    return {
        entry(title(QStringLiteral("发往批量处理")), QStringLiteral("square.grid.3x3.fill.square"),
            DownloadItemAction::sendToBatch),
        entry(title(QStringLiteral("发往图片拼接")), QStringLiteral("rectangle.split.2x2"),
            DownloadItemAction::sendToStitch),
        entry(title(QStringLiteral("发往图片转PDF")), QStringLiteral("doc.richtext"),
            DownloadItemAction::sendToImageToPdf),
        separator(),
        entry(QStringLiteral("编辑图片"), QStringLiteral("pencil.tip.crop.circle"),
            DownloadItemAction::editImage),
        separator(),
        entry(QStringLiteral("大图预览"), QStringLiteral("arrow.up.left.and.arrow.down.right"),
            DownloadItemAction::previewImage),
        entry(QStringLiteral("在文件管理器中显示"), QStringLiteral("folder"),
            DownloadItemAction::reveal),
        entry(QStringLiteral("查看二进制"), QStringLiteral("memorychip"),
            DownloadItemAction::previewBinary),
        entry(QStringLiteral("复制文件路径"), QStringLiteral("link"), DownloadItemAction::copyPath),
        separator(),
        trash(QStringLiteral("移到回收站")),
    };
}

QList<DownloadActionEntry> cardHoverBar()
{
    return {
        entry(QStringLiteral("编辑图片"), QStringLiteral("pencil.tip.crop.circle"),
            DownloadItemAction::editImage),
        entry(QStringLiteral("大图预览"), QStringLiteral("arrow.up.left.and.arrow.down.right"),
            DownloadItemAction::previewImage),
        entry(QStringLiteral("在文件管理器中显示"), QStringLiteral("folder"),
            DownloadItemAction::reveal),
        entry(QStringLiteral("复制路径"), QStringLiteral("link"), DownloadItemAction::copyPath),
        trash(QStringLiteral("移到回收站")),
    };
}

int thumbnailEdge(double cardSize)
{
    // The floor applies up to a card size of 240: 122 gives 366 and so 720, while 300 gives 900.
    return std::max(720, int(std::lround(cardSize * 3)));
}

} // namespace DownloadGallery
