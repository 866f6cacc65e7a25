#pragma once

#include "features/downloads/DownloadGridLayout.h"
#include "features/downloads/DownloadItem.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>

#include <optional>

class DownloadScrollTracker;
class DownloadsViewModel;
class FileGridCard;
class KeloState;

// The grid mode of the downloads page: one card per entry of the filtered listing, built only
// for the rows near the viewport (cards are reused as rows scroll by), its scroll position kept
// per folder by the scroll tracker, and the target entry of a return centred at once and again
// on the next turn. Follows the view model on every change.
class DownloadFileGridView final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    DownloadFileGridView(KeloState &state, QWidget *parent = nullptr);
    ~DownloadFileGridView() override;

    DownloadGridLayout::Grid grid() const;
    QList<FileGridCard *> builtCards() const { return m_cards.values(); }
    FileGridCard *cardFor(const QString &itemId) const { return m_cards.value(itemId); }
    const QList<DownloadItem> &items() const { return m_items; }
    // Centres the card of that entry (nothing when it is not shown).
    void scrollToItem(const QString &itemId);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void updateScrollRange();
    void layoutCards();
    FileGridCard *takeCard();
    void applyState(FileGridCard *card, const DownloadItem &item);
    QString folderKey() const;

    KeloState &m_state;
    DownloadsViewModel &m_viewModel;
    QList<DownloadItem> m_items;
    QHash<QString, int> m_indexOfId;
    QHash<QString, FileGridCard *> m_cards;
    QList<FileGridCard *> m_idle;
    DownloadScrollTracker *m_tracker = nullptr;
    std::optional<QString> m_lastScrollTarget;
};
