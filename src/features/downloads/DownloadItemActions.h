#pragma once

#include "features/downloads/DownloadItem.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What an entry of the downloads browser offers, the same for every view that shows it: the
// actions, the buttons of the quick bar under the pointer, the entries of the context menu, the
// files a send hands over, and the pairing of two clicks into a double click. Pure functions of
// the entry (and the multi-selection); the views call them and bind each action once.
enum class DownloadItemAction {
    sendToBatch,
    sendToStitch,
    sendToImageToPdf,
    editImage,
    enterFolder,
    open,
    previewImage,
    previewJson,
    previewSpreadsheet,
    previewAudio,
    previewVideo,
    previewPdf,
    previewDoc,
    previewPpt,
    previewEpub,
    previewText,
    previewBinary,
    reveal,
    copyPath,
    trash,
};

// One button of the quick bar, or one entry of a menu (a separator has no action).
struct DownloadActionEntry
{
    QString title; // a menu entry's title, a quick button's tooltip
    QString symbol;
    DownloadItemAction action = DownloadItemAction::open;
    bool isSeparator = false;
    bool isDestructive = false; // drawn in red

    bool operator==(const DownloadActionEntry &) const = default;
};

// The kind button of a list row: its look and what it opens.
struct DownloadKindButton
{
    QString symbol;
    QString text;
    QString tooltip;
    QString colorHex; // empty: the accent on the soft accent
    bool monospaced = false;
    DownloadItemAction action = DownloadItemAction::open;

    bool operator==(const DownloadKindButton &) const = default;
};

// The preview card the detail drawer shows for an entry.
enum class DownloadDrawerCard {
    image,
    folder,
    json,
    spreadsheet,
    audio,
    video,
    pdf,
    epub,
    word,
    presentation,
    text,
    binary,
};

// Named by its case name ("image", "folder", "word", ...).
EnumTextTable<DownloadDrawerCard> enumTextTable(DownloadDrawerCard);

namespace DownloadItemActions {

// The entry's own preview action and its button (images first, then folders, then the preview
// kind); none for other files.
QList<DownloadActionEntry> ownQuickActions(const DownloadItem &item);
// The quick bar: the entry's own buttons, then reveal and trash.
QList<DownloadActionEntry> quickActions(const DownloadItem &item);
// The context menu of a grid card; sending several (a multi-selected card among more than one)
// names the count in the send titles.
QList<DownloadActionEntry> gridMenu(const DownloadItem &item, bool isMultiSelected, int multiCount);

// A list row: its kind button (folders and files that have a preview), its quick buttons and its
// context menu.
std::optional<DownloadKindButton> rowKindButton(const DownloadItem &item);
QList<DownloadActionEntry> rowQuickActions();
QList<DownloadActionEntry> rowMenu(const DownloadItem &item, bool isMultiSelected, int multiCount);

// The detail drawer: the card of an entry, its subtitle (the header cards and the binary card's
// line), and the texts of its buttons.
DownloadDrawerCard drawerCard(const DownloadItem &item);
QString drawerSubtitle(const DownloadItem &item);
QStringList drawerButtons(const DownloadItem &item);
// The drawer's snippet of a text read: its first 10 lines joined by line feeds.
QString snippet(const QStringList &lines);

// The files a send of item hands over: the selected entries of the filtered listing in its order
// when the card was multi-selected and at least two are selected, else the item alone.
QList<QUrl> sendList(const DownloadItem &item, bool cardWasMultiSelected,
    const QList<DownloadItem> &filtered, const QSet<QUrl> &selected);
// The selection bar's send list: the selected entries of the filtered listing, in its order.
QList<QUrl> selectedInListing(const QList<DownloadItem> &filtered, const QSet<QUrl> &selected);

} // namespace DownloadItemActions

// The click rule of a card or row: a plain click less than 0.35 s after the last unpaired one
// opens, and a pair starts over (a third quick click only selects). Times in seconds.
class DownloadClickPairing
{
public:
    static constexpr double kInterval = 0.35;

    // A plain click at now; true when it completes a double click.
    bool click(double now);
    void reset() { m_lastClickTime = 0; }

private:
    double m_lastClickTime = 0;
};
