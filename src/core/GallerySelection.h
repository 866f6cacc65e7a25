#pragma once

#include <QList>
#include <QSet>
#include <QUrl>

#include <optional>

// The multiple selection of an image gallery (the memos' and the downloads'): the mode, the
// selected images (by file URL) and the anchor of Shift ranges. The selection is never pruned when
// the filter changes, so it may hold images the grid does not show now; those count in the
// selection bar, but are never handed on. Operations that depend on what is shown take the shown
// list (the filtered gallery in grid order).
class GallerySelection
{
public:
    // Whether a plain click that opens the preview also makes the image the anchor of the next
    // Shift range (the memo gallery's way) or leaves the anchor where it was (the downloads').
    enum class PreviewTap { movesAnchor, keepsAnchor };

    explicit GallerySelection(PreviewTap previewTap = PreviewTap::movesAnchor)
        : m_previewTap(previewTap)
    { }

    bool isSelectionMode() const { return m_isSelectionMode; }
    const QSet<QUrl> &selectedURLs() const { return m_selectedURLs; }
    const std::optional<QUrl> &lastAnchorURL() const { return m_lastAnchorURL; }
    int selectedCount() const { return int(m_selectedURLs.size()); }
    bool isSelected(const QUrl &url) const { return m_selectedURLs.contains(url); }

    enum class TapOutcome { openPreview, selectionChanged };
    // A click that reached the gallery (outside the selection mode, or the preview entry of a
    // card): Shift extends the range; outside the mode its preview opens (and the image becomes
    // the anchor, by PreviewTap); in the mode the image is toggled.
    TapOutcome handleTap(const QUrl &url, bool shiftHeld, const QList<QUrl> &shown);
    // Adds or removes; the anchor follows an added image and is cleared when nothing is left.
    void toggleSelection(const QUrl &url);
    // Turns the mode on and adds the span from the anchor to url (both ends) when both are shown,
    // else url alone; url becomes the anchor.
    void selectRange(const QUrl &url, const QList<QUrl> &shown);
    // A card's plain click in the mode or its selection control, given whether the card showed
    // the image as selected: removing keeps mode and anchor, adding turns the mode on.
    void toggleFromCard(const QUrl &url, bool wasSelected);
    // Every shown image is selected (and there is at least one).
    bool isAllSelected(const QList<QUrl> &shown) const;
    // Nothing when all shown are selected, else exactly the shown ones; the anchor stays.
    void toggleSelectAll(const QList<QUrl> &shown);
    // Leaving the mode empties the selection and the anchor.
    void toggleSelectionMode();
    // Empties the selection and the anchor; the mode stays.
    void cancelAllSelections();
    // After a stitch hand-off: mode off, nothing selected, no anchor.
    void finishStitchHandOff();
    // The selected images among the shown ones, in the shown order: what a send hands on.
    QList<QUrl> selectedVisibleURLs(const QList<QUrl> &shown) const;
    // Whether a card's send takes the whole selection: the card is selected and two or more
    // images are (hidden ones counted).
    bool cardTakesSelection(bool cardSelected) const;
    // The files a card's batch, stitch or PDF entry hands on: the shown selection when the card
    // takes it, else the card's image alone.
    QList<QUrl> cardHandOffURLs(const QUrl &url, bool cardSelected, const QList<QUrl> &shown) const;

    bool operator==(const GallerySelection &) const = default;

private:
    PreviewTap m_previewTap = PreviewTap::movesAnchor;
    bool m_isSelectionMode = false;
    QSet<QUrl> m_selectedURLs;
    std::optional<QUrl> m_lastAnchorURL;
};
