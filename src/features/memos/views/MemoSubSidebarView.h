#pragma once

#include "platform/CoalescedWork.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class ConfirmationSheet;
class KeloState;
class MemoHeatmapView;
class MemoImageListing;
class MemosViewModel;
class QAbstractButton;
class QMenu;
class QScrollArea;
class QVBoxLayout;

// The 220-point column at the left of the memos page: the totals, the 90-day heatmap, the
// entries that switch the page between the stream, the statistics and the gallery, and the tag
// list, where a tag filters the stream, is pinned or unpinned, or is deleted from every memo
// after a confirmation. It reads the view model and calls its operations; its only own state is
// the hovered tag and the tag named by the confirmation.
class MemoSubSidebarView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 220;

    enum Entry { allMemos, statistics, gallery };

    MemoSubSidebarView(KeloState &state, MemoImageListing &images, QWidget *parent = nullptr);
    ~MemoSubSidebarView() override;

    // Reads the view model again (normally after its changes, once per turn of the event loop).
    void refresh();

    // The parts, for tests.
    QAbstractButton *entryButton(Entry entry) const;
    MemoHeatmapView *heatmap() const { return m_heatmap; }
    QStringList shownTags() const { return m_shownTags; }
    QWidget *tagRow(const QString &tag) const;
    QString figureValue(int index) const;
    std::optional<QString> hoveredTag() const { return m_hoveredTag; }
    void setHoveredTag(const std::optional<QString> &tag);
    QMenu *createTagMenu(const QString &tag);
    // Asks before deleting the tag from every memo.
    void confirmDeleteTag(const QString &tag);
    ConfirmationSheet *deleteConfirmation() const;
    QString tagToDelete() const { return m_tagToDelete; }
    int galleryBadgeCount() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void scheduleRefresh();
    void rebuildTagRows();
    void selectTag(const QString &tag);

    KeloState &m_state;
    MemosViewModel &m_viewModel;
    MemoImageListing &m_images;
    QWidget *m_totals = nullptr;
    MemoHeatmapView *m_heatmap = nullptr;
    QWidget *m_caption = nullptr;
    QAbstractButton *m_entries[3] = {};
    QScrollArea *m_tagScroll = nullptr;
    QWidget *m_tagContent = nullptr;
    QVBoxLayout *m_tagLayout = nullptr;
    QStringList m_shownTags;
    QHash<QString, QWidget *> m_tagRows;
    QPointer<QWidget> m_tagHeader;
    std::optional<QString> m_hoveredTag;
    QString m_tagToDelete;
    QPointer<ConfirmationSheet> m_deleteConfirmation;
    CoalescedWork m_refresh { [this] { refresh(); } };
    bool m_statisticsDirty = true;
};
