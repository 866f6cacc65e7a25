/*
 * Turns a downloads entry into the data the views show: quick-bar buttons, grid and row menus, a
 * row's kind button, the detail drawer's card and texts, and the URLs a send hands over. Nothing
 * here runs an action; a returned entry just names one for the caller to bind. The menu preview,
 * the quick buttons and the drawer card are chosen in the same order, images category, then
 * folder, then preview kind, and each repeats that order in its own code. The drawer's subtitle
 * and buttons both start from drawerCard, so they agree with the card shown. The click pairing at
 * the end is the one part that keeps state between calls.
 */
#include "features/downloads/DownloadItemActions.h"

#include "core/EnumText.h"

#include <optional>

namespace {

// One row for each enumerator, twelve in all, in the order of the enum; a new card needs its row
// added here by hand. As a namespace-scope constant it outlives any table built on it.
constexpr EnumTextRow<DownloadDrawerCard> kDrawerCardNames[] = {
    { DownloadDrawerCard::image, u"image" },
    { DownloadDrawerCard::folder, u"folder" },
    { DownloadDrawerCard::json, u"json" },
    { DownloadDrawerCard::spreadsheet, u"spreadsheet" },
    { DownloadDrawerCard::audio, u"audio" },
    { DownloadDrawerCard::video, u"video" },
    { DownloadDrawerCard::pdf, u"pdf" },
    { DownloadDrawerCard::epub, u"epub" },
    { DownloadDrawerCard::word, u"word" },
    { DownloadDrawerCard::presentation, u"presentation" },
    { DownloadDrawerCard::text, u"text" },
    { DownloadDrawerCard::binary, u"binary" },
};

using Action = DownloadItemAction;

// Fills the struct by position, so the order of its fields matters: title, symbol, action,
// isSeparator, isDestructive. Both flags start false, which is why the trash entries set
// isDestructive afterwards.
DownloadActionEntry actionEntry(const QString &title, const QString &symbol, Action action)
{
    return { title, symbol, action, false, false };
}

DownloadActionEntry actionSeparator()
{
    // The local variable hides the function of the same name. Its action keeps the default, open,
    // so a reader of a menu must test isSeparator before it looks at action.
    DownloadActionEntry actionEntry;
    actionEntry.isSeparator = true;
    return actionEntry;
}

// The entry's own preview in the menu (row titles differ from the quick bar's tooltips).
std::optional<DownloadActionEntry> ownMenuPreview(const DownloadItem &item)
{
    // Category comes before the folder test and the preview kind, so an entry in the images
    // category gets this preview whatever the other two say.
    if (item.category == DownloadCategory::images)
        return actionEntry(
            QStringLiteral("大图预览"), QStringLiteral("photo"), Action::previewImage);
    // Folders have no preview entry; both menus add a separate enter entry for them.
    if (item.isDirectory)
        return std::nullopt;
    switch (item.previewKind()) {
    case DownloadPreviewKind::json:
        return actionEntry(QStringLiteral("JSON 专业工具查看"), QStringLiteral("curlybraces"),
            Action::previewJson);
    case DownloadPreviewKind::spreadsheet:
        return actionEntry(
            QStringLiteral("表格预览"), QStringLiteral("tablecells"), Action::previewSpreadsheet);
    case DownloadPreviewKind::audio:
        return actionEntry(
            QStringLiteral("试听音乐"), QStringLiteral("music.note"), Action::previewAudio);
    case DownloadPreviewKind::video:
        return actionEntry(
            QStringLiteral("播放视频"), QStringLiteral("play.rectangle"), Action::previewVideo);
    case DownloadPreviewKind::pdf:
        return actionEntry(
            QStringLiteral("阅读 PDF"), QStringLiteral("doc.richtext"), Action::previewPdf);
    case DownloadPreviewKind::epub:
        return actionEntry(
            QStringLiteral("阅读 EPUB 电子书"), QStringLiteral("book.fill"), Action::previewEpub);
    case DownloadPreviewKind::doc:
        return actionEntry(
            QStringLiteral("阅读 Word 文档"), QStringLiteral("doc.text.fill"), Action::previewDoc);
    case DownloadPreviewKind::ppt:
        return actionEntry(QStringLiteral("预览 PPT 演示文稿"),
            QStringLiteral("rectangle.on.rectangle.angled"), Action::previewPpt);
    case DownloadPreviewKind::text:
        return actionEntry(
            QStringLiteral("预览文本"), QStringLiteral("doc.text"), Action::previewText);
    // An image kind gets this far only when the category is not images, and it then adds no
    // preview entry. With no default label, a compiler that warns about unhandled enumerators can
    // point out a newly added kind.
    case DownloadPreviewKind::image:
    case DownloadPreviewKind::other:
        break;
    }
    return std::nullopt;
}

// The hand-offs at the top of a menu, then a separator: the image tools' three for every entry,
// folders and other files too (the tools keep what they take); sending several names the count.
QList<DownloadActionEntry> sendEntries(bool several, int multiCount)
{
    // With several true and multiCount 3 the suffix is " (3 个)", so the first title reads "发往批量处理
    // (3 个)". Otherwise the suffix is empty and multiCount is ignored.
    const QString count = several
        ? QStringLiteral(" (") + QString::number(multiCount) + QStringLiteral(" 个)")
        : QString();
    // The list carries its own closing separator, so a caller appends the next group directly and
    // must not add another one.
    return { actionEntry(QStringLiteral("发往批量处理") + count,
                 QStringLiteral("square.grid.3x3.fill.square"), Action::sendToBatch),
        actionEntry(QStringLiteral("发往图片拼接") + count, QStringLiteral("rectangle.split.2x2"),
            Action::sendToStitch),
        actionEntry(QStringLiteral("发往图片转PDF") + count, QStringLiteral("doc.richtext"),
            Action::sendToImageToPdf),
        actionSeparator() };
}

} // namespace

EnumTextTable<DownloadDrawerCard> enumTextTable(DownloadDrawerCard)
{
    // The parameter has no name because its type alone selects this overload; the value passed
    // makes no difference.
    return kDrawerCardNames;
}

namespace DownloadItemActions {

// The actions match those of ownMenuPreview, but some titles and symbols differ on purpose of
// place, for instance "预览全文" here and "预览文本" in the menus. A new preview kind has to be added to
// both switches.
QList<DownloadActionEntry> ownQuickActions(const DownloadItem &item)
{
    // Images are the one case with two buttons, editing ahead of viewing.
    if (item.category == DownloadCategory::images)
        return { actionEntry(QStringLiteral("编辑图片"), QStringLiteral("pencil.tip.crop.circle"),
                     Action::editImage),
            actionEntry(
                QStringLiteral("查看大图"), QStringLiteral("photo"), Action::previewImage) };
    if (item.isDirectory)
        return { actionEntry(QStringLiteral("进入浏览"), QStringLiteral("arrow.right.circle"),
            Action::enterFolder) };
    switch (item.previewKind()) {
    case DownloadPreviewKind::json:
        return { actionEntry(QStringLiteral("JSON 专业工具查看"), QStringLiteral("curlybraces"),
            Action::previewJson) };
    case DownloadPreviewKind::spreadsheet:
        return { actionEntry(
            QStringLiteral("表格预览"), QStringLiteral("tablecells"), Action::previewSpreadsheet) };
    case DownloadPreviewKind::audio:
        return { actionEntry(
            QStringLiteral("试听音乐"), QStringLiteral("music.note"), Action::previewAudio) };
    case DownloadPreviewKind::video:
        return { actionEntry(QStringLiteral("播放视频"), QStringLiteral("play.rectangle.fill"),
            Action::previewVideo) };
    case DownloadPreviewKind::pdf:
        return { actionEntry(
            QStringLiteral("阅读 PDF"), QStringLiteral("doc.richtext"), Action::previewPdf) };
    case DownloadPreviewKind::epub:
        return { actionEntry(
            QStringLiteral("阅读 EPUB 电子书"), QStringLiteral("book.fill"), Action::previewEpub) };
    case DownloadPreviewKind::doc:
        return { actionEntry(
            QStringLiteral("阅读 Word/DOC"), QStringLiteral("doc.text.fill"), Action::previewDoc) };
    case DownloadPreviewKind::ppt:
        return { actionEntry(QStringLiteral("预览 PPT"),
            QStringLiteral("rectangle.on.rectangle.angled"), Action::previewPpt) };
    case DownloadPreviewKind::text:
        return { actionEntry(QStringLiteral("预览全文"), QStringLiteral("doc.text.magnifyingglass"),
            Action::previewText) };
    // Kinds without a button fall out of the switch to the empty list, which quickActions can
    // extend without a special case.
    case DownloadPreviewKind::image:
    case DownloadPreviewKind::other:
        break;
    }
    return {};
}

// The length depends on the entry: four buttons for an image (edit, view, reveal, trash), three
// for a folder or a PDF, two for a file with no preview. Trash stays last, and it is the one
// marked destructive.
QList<DownloadActionEntry> quickActions(const DownloadItem &item)
{
    QList<DownloadActionEntry> actions = ownQuickActions(item);
    actions.append(
        actionEntry(QStringLiteral("文件管理器定位"), QStringLiteral("folder"), Action::reveal));
    DownloadActionEntry trash
        = actionEntry(QStringLiteral("移至回收站"), QStringLiteral("trash"), Action::trash);
    trash.isDestructive = true;
    actions.append(trash);
    return actions;
}

// Builds the menu top to bottom in display order, so moving a block moves its entries. A PDF gives
// ten entries: three sends and a separator, open, preview, binary view, reveal, a separator and
// trash. An image gives twelve, with edit and its separator added after the sends.
QList<DownloadActionEntry> gridMenu(const DownloadItem &item, bool isMultiSelected, int multiCount)
{
    // Both conditions are needed: a card outside the selection sends just itself, however many
    // others are selected, and a count of 1 keeps the plain titles. The selection affects nothing
    // else in this menu.
    QList<DownloadActionEntry> menu = sendEntries(isMultiSelected && multiCount > 1, multiCount);
    if (item.category == DownloadCategory::images) {
        menu.append(actionEntry(QStringLiteral("编辑图片"),
            QStringLiteral("pencil.tip.crop.circle"), Action::editImage));
        menu.append(actionSeparator());
    }
    // Comes after the sends and does not depend on the selection; rowMenu differs on both points.
    if (item.isDirectory) {
        menu.append(actionEntry(QStringLiteral("进入浏览文件夹"),
            QStringLiteral("arrow.right.circle"), Action::enterFolder));
        menu.append(actionSeparator());
    }
    menu.append(actionEntry(
        QStringLiteral("打开文件"), QStringLiteral("arrow.up.forward.app"), Action::open));
    // An empty optional adds nothing, so folders and files without a preview go straight on to the
    // next entry.
    if (const auto preview = ownMenuPreview(item))
        menu.append(*preview);
    // Offered for files with and without a preview of their own; a folder has no bytes to show.
    if (!item.isDirectory)
        menu.append(actionEntry(
            QStringLiteral("查看二进制"), QStringLiteral("memorychip"), Action::previewBinary));
    menu.append(actionEntry(
        QStringLiteral("在文件管理器中显示"), QStringLiteral("folder"), Action::reveal));
    menu.append(actionSeparator());
    DownloadActionEntry trash
        = actionEntry(QStringLiteral("移到回收站"), QStringLiteral("trash"), Action::trash);
    trash.isDestructive = true;
    menu.append(trash);
    return menu;
}

// Tests the folder flag first and then the preview kind, without looking at the category, so an
// image gets its button through the image kind. The structs are filled by position: symbol, text,
// tooltip, colour, monospaced, action. The first four are all strings, so swapping two of them
// would still compile.
std::optional<DownloadKindButton> rowKindButton(const DownloadItem &item)
{
    using A = Action;
    if (item.isDirectory)
        return DownloadKindButton { QStringLiteral("folder"), QStringLiteral("浏览"),
            QStringLiteral("在应用内进入此文件夹浏览"), QStringLiteral("0288D1"), false,
            A::enterFolder };
    switch (item.previewKind()) {
    // JSON is the one kind whose button text is monospaced.
    case DownloadPreviewKind::json:
        return DownloadKindButton { QStringLiteral("curlybraces"), QStringLiteral("JSON"),
            QStringLiteral("查看专业美观的结构化 JSON 工具 (树形/表格/源码/分析)"),
            QStringLiteral("D97706"), true, A::previewJson };
    case DownloadPreviewKind::spreadsheet:
        return DownloadKindButton { QStringLiteral("tablecells"), QStringLiteral("表格"),
            QStringLiteral("查看表格网格结构 (支持调宽/分页/JSON查看)"), QStringLiteral("2E7D32"),
            false, A::previewSpreadsheet };
    case DownloadPreviewKind::image:
        return DownloadKindButton { QStringLiteral("photo"), QStringLiteral("查看"),
            QStringLiteral("查看大图与画廊浏览"), QStringLiteral("E65100"), false,
            A::previewImage };
    case DownloadPreviewKind::epub:
        return DownloadKindButton { QStringLiteral("book.fill"), QStringLiteral("阅读"),
            QStringLiteral("应用内极速阅读 EPUB 电子书并查看多级目录"), QStringLiteral("8E24AA"),
            false, A::previewEpub };
    case DownloadPreviewKind::audio:
        return DownloadKindButton { QStringLiteral("music.note"), QStringLiteral("播放"),
            QStringLiteral("应用内轻量播放/试听音乐"), QStringLiteral("2E7D32"), false,
            A::previewAudio };
    case DownloadPreviewKind::video:
        return DownloadKindButton { QStringLiteral("play.rectangle.fill"), QStringLiteral("视频"),
            QStringLiteral("应用内硬件加速播放视频"), QStringLiteral("1976D2"), false,
            A::previewVideo };
    case DownloadPreviewKind::pdf:
        return DownloadKindButton { QStringLiteral("doc.richtext"), QStringLiteral("阅读"),
            QStringLiteral("应用内极速阅读 PDF"), QStringLiteral("D32F2F"), false, A::previewPdf };
    case DownloadPreviewKind::doc:
        return DownloadKindButton { QStringLiteral("doc.text.fill"), QStringLiteral("阅读"),
            QStringLiteral("阅读 Word 文档"), QStringLiteral("2B579A"), false, A::previewDoc };
    case DownloadPreviewKind::ppt:
        return DownloadKindButton { QStringLiteral("rectangle.on.rectangle.angled"),
            QStringLiteral("放映"), QStringLiteral("预览 PPT 演示文稿"), QStringLiteral("D24726"),
            false, A::previewPpt };
    // The one button without a colour of its own; the empty string selects the accent look.
    case DownloadPreviewKind::text:
        return DownloadKindButton { QStringLiteral("doc.text.magnifyingglass"),
            QStringLiteral("预览"), QStringLiteral("快速预览文本全文"), QString(), false,
            A::previewText };
    // No button at all, rather than an empty one, so the caller has to test the optional before
    // using it.
    case DownloadPreviewKind::other:
        break;
    }
    return std::nullopt;
}

// Takes no entry because these three are the same for every row; what depends on the entry is in
// rowKindButton. Unlike quickActions, the list includes copying the path.
QList<DownloadActionEntry> rowQuickActions()
{
    DownloadActionEntry trash
        = actionEntry(QStringLiteral("移至回收站"), QStringLiteral("trash"), Action::trash);
    trash.isDestructive = true;
    return { actionEntry(
                 QStringLiteral("在文件管理器中显示"), QStringLiteral("folder"), Action::reveal),
        actionEntry(QStringLiteral("复制路径"), QStringLiteral("link"), Action::copyPath), trash };
}

// Like gridMenu with two differences: a folder's enter entry goes to the top and disappears when
// several are sent, and copying the path follows reveal. A single PDF therefore gives eleven
// entries against ten in the grid.
QList<DownloadActionEntry> rowMenu(const DownloadItem &item, bool isMultiSelected, int multiCount)
{
    QList<DownloadActionEntry> menu;
    // The same test as gridMenu's multiCount > 1. The result decides both the count in the send
    // titles and whether a folder can be entered.
    const bool several = isMultiSelected && multiCount >= 2;
    // Entering applies to one folder, so with three rows selected the menu of a folder row starts
    // with the sends instead.
    if (!several && item.isDirectory) {
        menu.append(actionEntry(QStringLiteral("进入浏览文件夹"),
            QStringLiteral("arrow.right.circle"), Action::enterFolder));
        menu.append(actionSeparator());
    }
    menu.append(sendEntries(several, multiCount));
    // From here on the entries depend on the item alone, so they are the same whether one or
    // several rows are selected.
    if (item.category == DownloadCategory::images) {
        menu.append(actionEntry(QStringLiteral("编辑图片"),
            QStringLiteral("pencil.tip.crop.circle"), Action::editImage));
        menu.append(actionSeparator());
    }
    menu.append(actionEntry(
        QStringLiteral("打开文件"), QStringLiteral("arrow.up.forward.app"), Action::open));
    if (const auto preview = ownMenuPreview(item))
        menu.append(*preview);
    if (!item.isDirectory)
        menu.append(actionEntry(
            QStringLiteral("查看二进制"), QStringLiteral("memorychip"), Action::previewBinary));
    menu.append(actionEntry(
        QStringLiteral("在文件管理器中显示"), QStringLiteral("folder"), Action::reveal));
    menu.append(
        actionEntry(QStringLiteral("复制文件路径"), QStringLiteral("link"), Action::copyPath));
    menu.append(actionSeparator());
    DownloadActionEntry trash
        = actionEntry(QStringLiteral("移到回收站"), QStringLiteral("trash"), Action::trash);
    trash.isDestructive = true;
    menu.append(trash);
    return menu;
}

// Every entry gets a card, so callers need no empty case: what matches nothing falls through to
// binary. A new card also needs a case in drawerSubtitle and drawerButtons, which switch on this
// result.
DownloadDrawerCard drawerCard(const DownloadItem &item)
{
    if (item.category == DownloadCategory::images)
        return DownloadDrawerCard::image;
    if (item.isDirectory)
        return DownloadDrawerCard::folder;
    switch (item.previewKind()) {
    case DownloadPreviewKind::json:
        return DownloadDrawerCard::json;
    case DownloadPreviewKind::spreadsheet:
        return DownloadDrawerCard::spreadsheet;
    case DownloadPreviewKind::audio:
        return DownloadDrawerCard::audio;
    case DownloadPreviewKind::video:
        return DownloadDrawerCard::video;
    case DownloadPreviewKind::pdf:
        return DownloadDrawerCard::pdf;
    case DownloadPreviewKind::epub:
        return DownloadDrawerCard::epub;
    case DownloadPreviewKind::doc:
        return DownloadDrawerCard::word;
    case DownloadPreviewKind::ppt:
        return DownloadDrawerCard::presentation;
    case DownloadPreviewKind::text:
        return DownloadDrawerCard::text;
    // Reached when the kind is image but the category is not; the entry still gets the image card.
    case DownloadPreviewKind::image:
        return DownloadDrawerCard::image;
    case DownloadPreviewKind::other:
        break;
    }
    return DownloadDrawerCard::binary;
}

QString drawerSubtitle(const DownloadItem &item)
{
    // Upper case is for display, so "xlsx" gives "格式: XLSX 电子表格 · " followed by the size. JSON,
    // PDF and EPUB have fixed wording and ignore the extension.
    const QString ext = item.fileExtension.toUpper();
    const QString size = item.formattedSize();
    switch (drawerCard(item)) {
    case DownloadDrawerCard::json:
        return QStringLiteral("格式: JSON 结构化数据 · ") + size;
    case DownloadDrawerCard::spreadsheet:
        return QStringLiteral("格式: ") + ext + QStringLiteral(" 电子表格 · ") + size;
    case DownloadDrawerCard::audio:
        return QStringLiteral("格式: ") + ext + QStringLiteral(" 音频 · ") + size;
    case DownloadDrawerCard::video:
        return QStringLiteral("格式: ") + ext + QStringLiteral(" 视频 · ") + size;
    case DownloadDrawerCard::pdf:
        return QStringLiteral("格式: PDF 文档 · ") + size;
    case DownloadDrawerCard::epub:
        return QStringLiteral("格式: EPUB 电子书 · ") + size;
    case DownloadDrawerCard::word:
        return QStringLiteral("格式: 微软 ") + ext + QStringLiteral(" 文档 · ") + size;
    case DownloadDrawerCard::presentation:
        return QStringLiteral("格式: 微软 ") + ext + QStringLiteral(" 演示文稿 · ") + size;
    // The + operators bind tighter than ?:, so the whole joined text is the second choice: "bin"
    // gives ".BIN 文件", and an empty extension gives "无后缀". Neither form includes the size.
    case DownloadDrawerCard::binary:
        return ext.isEmpty() ? QStringLiteral("无后缀")
                             : QStringLiteral(".") + ext + QStringLiteral(" 文件");
    case DownloadDrawerCard::folder:
        return QStringLiteral("文件夹 · 包含子项目");
    // These two cards have no subtitle, and the caller receives an empty string.
    case DownloadDrawerCard::image:
    case DownloadDrawerCard::text:
        break;
    }
    return QString();
}

// Returns texts without actions, in display order: the card's own buttons first, then the shared
// bar. An image has seven, a PDF six and a folder five.
QStringList drawerButtons(const DownloadItem &item)
{
    const QString ext = item.fileExtension.toUpper();
    QStringList buttons;
    switch (drawerCard(item)) {
    case DownloadDrawerCard::image:
        buttons = { QStringLiteral("大图预览"), QStringLiteral("编辑图片") };
        break;
    case DownloadDrawerCard::folder:
        buttons = { QStringLiteral("进入浏览此文件夹") };
        break;
    case DownloadDrawerCard::json:
        buttons = { QStringLiteral("打开专业 JSON 查看工具") };
        break;
    case DownloadDrawerCard::spreadsheet:
        buttons = { QStringLiteral("结构化表格网格预览") };
        break;
    case DownloadDrawerCard::audio:
        buttons = { QStringLiteral("在应用内试听播放") };
        break;
    case DownloadDrawerCard::video:
        buttons = { QStringLiteral("应用内硬件加速播放") };
        break;
    case DownloadDrawerCard::pdf:
        buttons = { QStringLiteral("在应用内阅读 PDF") };
        break;
    case DownloadDrawerCard::epub:
        buttons = { QStringLiteral("快速高保真阅读 EPUB") };
        break;
    // The extension goes into the text, so a "docx" file reads "在应用内阅读 DOCX 文档".
    case DownloadDrawerCard::word:
        buttons = { QStringLiteral("在应用内阅读 ") + ext + QStringLiteral(" 文档") };
        break;
    case DownloadDrawerCard::presentation:
        buttons = { QStringLiteral("放映 ") + ext + QStringLiteral(" 演示文稿") };
        break;
    case DownloadDrawerCard::text:
        buttons = { QStringLiteral("快速预览全文 (带行号/搜索)") };
        break;
    case DownloadDrawerCard::binary:
        buttons = { QStringLiteral("查看文件二进制") };
        break;
    }
    // The action bar under the card.
    buttons << QStringLiteral("打开") << QStringLiteral("文件管理器定位");
    // Tests the entry rather than the card, and sits between the appends so that the button lands
    // before trash.
    if (!item.isDirectory)
        buttons << QStringLiteral("查看二进制 (Hex)");
    buttons << QStringLiteral("移至回收站") << QStringLiteral("复制路径");
    return buttons;
}

QString snippet(const QStringList &lines)
{
    // mid stops at the end of a shorter list: 3 lines give 3, 12 give the first 10 with nine line
    // feeds between them and none at the end, and an empty list gives an empty string.
    return lines.mid(0, 10).join(QLatin1Char('\n'));
}

QList<QUrl> selectedInListing(const QList<DownloadItem> &filtered, const QSet<QUrl> &selected)
{
    QList<QUrl> urls;
    // Walks the listing instead of the set because a QSet has no dependable order. With a, b, c
    // listed and c, a, x selected the result is a, c; x is dropped because the listing does not
    // hold it. The loop variable is a DownloadItem, despite sharing its name with the helper
    // above.
    for (const DownloadItem &actionEntry : filtered) {
        if (selected.contains(actionEntry.url))
            urls.append(actionEntry.url);
    }
    return urls;
}

QList<QUrl> sendList(const DownloadItem &item, bool cardWasMultiSelected,
    const QList<DownloadItem> &filtered, const QSet<QUrl> &selected)
{
    // The threshold counts the whole selection, while the result holds just what the filter shows,
    // so it can be shorter than the selection. A card outside the selection sends itself even when
    // others are selected.
    if (cardWasMultiSelected && selected.size() >= 2)
        return selectedInListing(filtered, selected);
    return { item.url };
}

} // namespace DownloadItemActions

bool DownloadClickPairing::click(double now)
{
    // The comparison is strict, so a gap of exactly the interval does not pair. Zero stands for no
    // waiting click, which holds as long as now is at least 0.35.
    if (now - m_lastClickTime < kInterval) {
        m_lastClickTime = 0;
        return true;
    }
    // A click that comes too late is not lost; it becomes the first of a possible new pair.
    m_lastClickTime = now;
    return false;
}
