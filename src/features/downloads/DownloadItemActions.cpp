#include "features/downloads/DownloadItemActions.h"

#include <optional>

namespace {

using Action = DownloadItemAction;

DownloadActionEntry entry(const QString &title, const QString &symbol, Action action)
{
    return { title, symbol, action, false, false };
}

DownloadActionEntry separator()
{
    DownloadActionEntry entry;
    entry.isSeparator = true;
    return entry;
}

// The entry's own preview in the menu (row titles differ from the quick bar's tooltips).
std::optional<DownloadActionEntry> ownMenuPreview(const DownloadItem &item)
{
    if (item.category == DownloadCategory::images)
        return entry(QStringLiteral("大图预览"), QStringLiteral("photo"), Action::previewImage);
    if (item.isDirectory)
        return std::nullopt;
    switch (item.previewKind()) {
    case DownloadPreviewKind::json:
        return entry(QStringLiteral("JSON 专业工具查看"), QStringLiteral("curlybraces"),
            Action::previewJson);
    case DownloadPreviewKind::spreadsheet:
        return entry(
            QStringLiteral("表格预览"), QStringLiteral("tablecells"), Action::previewSpreadsheet);
    case DownloadPreviewKind::audio:
        return entry(QStringLiteral("试听音乐"), QStringLiteral("music.note"), Action::previewAudio);
    case DownloadPreviewKind::video:
        return entry(
            QStringLiteral("播放视频"), QStringLiteral("play.rectangle"), Action::previewVideo);
    case DownloadPreviewKind::pdf:
        return entry(QStringLiteral("阅读 PDF"), QStringLiteral("doc.richtext"), Action::previewPdf);
    case DownloadPreviewKind::epub:
        return entry(
            QStringLiteral("阅读 EPUB 电子书"), QStringLiteral("book.fill"), Action::previewEpub);
    case DownloadPreviewKind::doc:
        return entry(
            QStringLiteral("阅读 Word 文档"), QStringLiteral("doc.text.fill"), Action::previewDoc);
    case DownloadPreviewKind::ppt:
        return entry(QStringLiteral("预览 PPT 演示文稿"),
            QStringLiteral("rectangle.on.rectangle.angled"), Action::previewPpt);
    case DownloadPreviewKind::text:
        return entry(QStringLiteral("预览文本"), QStringLiteral("doc.text"), Action::previewText);
    case DownloadPreviewKind::image:
    case DownloadPreviewKind::other:
        break;
    }
    return std::nullopt;
}

} // namespace

namespace DownloadItemActions {

QList<DownloadActionEntry> ownQuickActions(const DownloadItem &item)
{
    if (item.category == DownloadCategory::images)
        return { entry(QStringLiteral("编辑图片"), QStringLiteral("pencil.tip.crop.circle"),
                     Action::editImage),
            entry(QStringLiteral("查看大图"), QStringLiteral("photo"), Action::previewImage) };
    if (item.isDirectory)
        return { entry(
            QStringLiteral("进入浏览"), QStringLiteral("arrow.right.circle"), Action::enterFolder) };
    switch (item.previewKind()) {
    case DownloadPreviewKind::json:
        return { entry(QStringLiteral("JSON 专业工具查看"), QStringLiteral("curlybraces"),
            Action::previewJson) };
    case DownloadPreviewKind::spreadsheet:
        return { entry(
            QStringLiteral("表格预览"), QStringLiteral("tablecells"), Action::previewSpreadsheet) };
    case DownloadPreviewKind::audio:
        return { entry(
            QStringLiteral("试听音乐"), QStringLiteral("music.note"), Action::previewAudio) };
    case DownloadPreviewKind::video:
        return { entry(QStringLiteral("播放视频"), QStringLiteral("play.rectangle.fill"),
            Action::previewVideo) };
    case DownloadPreviewKind::pdf:
        return { entry(
            QStringLiteral("阅读 PDF"), QStringLiteral("doc.richtext"), Action::previewPdf) };
    case DownloadPreviewKind::epub:
        return { entry(
            QStringLiteral("阅读 EPUB 电子书"), QStringLiteral("book.fill"), Action::previewEpub) };
    case DownloadPreviewKind::doc:
        return { entry(
            QStringLiteral("阅读 Word/DOC"), QStringLiteral("doc.text.fill"), Action::previewDoc) };
    case DownloadPreviewKind::ppt:
        return { entry(QStringLiteral("预览 PPT"), QStringLiteral("rectangle.on.rectangle.angled"),
            Action::previewPpt) };
    case DownloadPreviewKind::text:
        return { entry(QStringLiteral("预览全文"), QStringLiteral("doc.text.magnifyingglass"),
            Action::previewText) };
    case DownloadPreviewKind::image:
    case DownloadPreviewKind::other:
        break;
    }
    return {};
}

QList<DownloadActionEntry> quickActions(const DownloadItem &item)
{
    QList<DownloadActionEntry> actions = ownQuickActions(item);
    actions.append(entry(QStringLiteral("文件管理器定位"), QStringLiteral("folder"), Action::reveal));
    DownloadActionEntry trash = entry(QStringLiteral("移至回收站"), QStringLiteral("trash"), Action::trash);
    trash.isDestructive = true;
    actions.append(trash);
    return actions;
}

QList<DownloadActionEntry> gridMenu(const DownloadItem &item, bool isMultiSelected, int multiCount)
{
    const bool several = isMultiSelected && multiCount > 1;
    const auto sendTitle = [several, multiCount](const QString &title) {
        return several ? title + QStringLiteral(" (") + QString::number(multiCount)
                + QStringLiteral(" 个)")
                       : title;
    };
    QList<DownloadActionEntry> menu {
        entry(sendTitle(QStringLiteral("发往批量处理")), QStringLiteral("square.grid.3x3.fill.square"),
            Action::sendToBatch),
        entry(sendTitle(QStringLiteral("发往图片拼接")), QStringLiteral("rectangle.split.2x2"),
            Action::sendToStitch),
        entry(sendTitle(QStringLiteral("发往图片转PDF")), QStringLiteral("doc.richtext"),
            Action::sendToImageToPdf),
        separator(),
    };
    if (item.category == DownloadCategory::images) {
        menu.append(entry(
            QStringLiteral("编辑图片"), QStringLiteral("pencil.tip.crop.circle"), Action::editImage));
        menu.append(separator());
    }
    if (item.isDirectory) {
        menu.append(entry(QStringLiteral("进入浏览文件夹"), QStringLiteral("arrow.right.circle"),
            Action::enterFolder));
        menu.append(separator());
    }
    menu.append(entry(QStringLiteral("打开文件"), QStringLiteral("arrow.up.forward.app"), Action::open));
    if (const auto preview = ownMenuPreview(item))
        menu.append(*preview);
    if (!item.isDirectory)
        menu.append(entry(QStringLiteral("查看二进制"), QStringLiteral("memorychip"), Action::previewBinary));
    menu.append(entry(QStringLiteral("在文件管理器中显示"), QStringLiteral("folder"), Action::reveal));
    menu.append(separator());
    DownloadActionEntry trash = entry(QStringLiteral("移到回收站"), QStringLiteral("trash"), Action::trash);
    trash.isDestructive = true;
    menu.append(trash);
    return menu;
}

QList<QUrl> selectedInListing(const QList<DownloadItem> &filtered, const QSet<QUrl> &selected)
{
    QList<QUrl> urls;
    for (const DownloadItem &entry : filtered) {
        if (selected.contains(entry.url))
            urls.append(entry.url);
    }
    return urls;
}

QList<QUrl> sendList(const DownloadItem &item, bool cardWasMultiSelected,
    const QList<DownloadItem> &filtered, const QSet<QUrl> &selected)
{
    if (cardWasMultiSelected && selected.size() >= 2)
        return selectedInListing(filtered, selected);
    return { item.url };
}

} // namespace DownloadItemActions

bool DownloadClickPairing::click(double now)
{
    if (now - m_lastClickTime < kInterval) {
        m_lastClickTime = 0;
        return true;
    }
    m_lastClickTime = now;
    return false;
}
