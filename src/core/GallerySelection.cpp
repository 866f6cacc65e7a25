/*
 * Updates the selected set, the mode and the Shift anchor together as clicks arrive. handleTap
 * passes a click to selectRange or toggleSelection, or asks for the preview, while toggleFromCard
 * takes the state the card showed. The set has no order of its own, so the lists handed on are
 * built by walking the caller's shown list.
 */
#include "core/GallerySelection.h"

GallerySelection::TapOutcome GallerySelection::handleTap(
    const QUrl &url, bool shiftHeld, const QList<QUrl> &shown)
{
    // Tested before the mode, so a Shift click selects even while the mode is off.
    if (shiftHeld) {
        selectRange(url, shown);
        return TapOutcome::selectionChanged;
    }
    if (!m_isSelectionMode) {
        if (m_previewTap == PreviewTap::movesAnchor)
            m_lastAnchorURL = url;
        return TapOutcome::openPreview;
    }
    toggleSelection(url);
    return TapOutcome::selectionChanged;
}

void GallerySelection::toggleSelection(const QUrl &url)
{
    if (m_selectedURLs.remove(url)) {
        if (m_selectedURLs.isEmpty())
            m_lastAnchorURL.reset();
        return;
    }
    m_selectedURLs.insert(url);
    m_lastAnchorURL = url;
}

void GallerySelection::selectRange(const QUrl &url, const QList<QUrl> &shown)
{
    m_isSelectionMode = true;
    const qsizetype clicked = shown.indexOf(url);
    const qsizetype anchor = m_lastAnchorURL ? shown.indexOf(*m_lastAnchorURL) : -1;
    if (clicked >= 0 && anchor >= 0) {
        // Runs in either direction and only adds: with C as anchor in A B C D, Shift on A adds A,
        // B and C and leaves a selected D alone.
        for (qsizetype i = std::min(clicked, anchor); i <= std::max(clicked, anchor); ++i)
            m_selectedURLs.insert(shown.at(i));
    } else {
        m_selectedURLs.insert(url);
    }
    m_lastAnchorURL = url;
}

void GallerySelection::toggleFromCard(const QUrl &url, bool wasSelected)
{
    // Goes by what the card showed, not by the set; remove and insert change nothing where the set
    // already agrees.
    if (wasSelected) {
        m_selectedURLs.remove(url);
        return;
    }
    m_selectedURLs.insert(url);
    m_isSelectionMode = true;
    m_lastAnchorURL = url;
}

bool GallerySelection::isAllSelected(const QList<QUrl> &shown) const
{
    if (shown.isEmpty())
        return false;
    for (const QUrl &url : shown) {
        if (!m_selectedURLs.contains(url))
            return false;
    }
    return true;
}

void GallerySelection::toggleSelectAll(const QList<QUrl> &shown)
{
    // An empty shown list does not count as all selected, so it takes the else branch, which also
    // leaves an empty set.
    if (isAllSelected(shown))
        m_selectedURLs.clear();
    else
        m_selectedURLs = QSet<QUrl>(shown.begin(), shown.end());
}

void GallerySelection::toggleSelectionMode()
{
    m_isSelectionMode = !m_isSelectionMode;
    if (!m_isSelectionMode) {
        m_selectedURLs.clear();
        m_lastAnchorURL.reset();
    }
}

void GallerySelection::cancelAllSelections()
{
    m_selectedURLs.clear();
    m_lastAnchorURL.reset();
}

void GallerySelection::finishStitchHandOff()
{
    m_selectedURLs.clear();
    m_isSelectionMode = false;
    m_lastAnchorURL.reset();
}

QList<QUrl> GallerySelection::selectedVisibleURLs(const QList<QUrl> &shown) const
{
    QList<QUrl> urls;
    for (const QUrl &url : shown) {
        if (m_selectedURLs.contains(url))
            urls.append(url);
    }
    return urls;
}

bool GallerySelection::cardTakesSelection(bool cardSelected) const
{
    return cardSelected && m_selectedURLs.size() >= 2;
}

QList<QUrl> GallerySelection::cardHandOffURLs(
    const QUrl &url, bool cardSelected, const QList<QUrl> &shown) const
{
    // With two images selected and one filtered out, a selected card still takes this path, and
    // only the shown one is returned.
    if (cardTakesSelection(cardSelected))
        return selectedVisibleURLs(shown);
    return { url };
}
