#pragma once

#include "features/downloads/DownloadItem.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QWidget>

#include <optional>

class DownloadDetailDrawerView;
class DownloadItemRow;
class DownloadScrollTracker;
class DownloadsViewModel;
class EmptyStateView;
class KeloState;
class PanelSlide;
class PaintedButton;
class QStackedLayout;

// The rows of the downloads list, built only near the viewport and reused as they scroll by.
class DownloadRowsView final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    DownloadRowsView(KeloState &state, QWidget *parent = nullptr);

    void setItems(const QList<DownloadItem> &items);
    const QList<DownloadItem> &items() const { return m_items; }
    QList<DownloadItemRow *> builtRows() const { return m_rows.values(); }
    DownloadItemRow *rowFor(const QString &itemId) const { return m_rows.value(itemId); }
    void refreshStates();
    void scrollToItem(const QString &itemId);

signals:
    void rowSelected();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateScrollRange();
    void layoutRows();
    DownloadItemRow *takeRow();
    void applyState(DownloadItemRow *row, const DownloadItem &item);

    KeloState &m_state;
    DownloadsViewModel &m_viewModel;
    QList<DownloadItem> m_items;
    QHash<QString, int> m_indexOfId;
    QHash<QString, DownloadItemRow *> m_rows;
    QList<DownloadItemRow *> m_idle;
};

// The list mode of the downloads page: the header with the select-all checkbox, the rows (or an
// empty state with its way back or its reset), and the detail drawer of the entry last selected
// with a plain click, which slides in from the right. The scroll position is kept per folder and
// the folder's anchor row is centred on return.
class DownloadListView final : public QWidget
{
    Q_OBJECT

public:
    DownloadListView(KeloState &state, QWidget *parent = nullptr);

    DownloadRowsView *rows() const { return m_rows; }
    EmptyStateView *emptyState() const { return m_empty; }
    bool isEmptyStateShown() const;
    DownloadDetailDrawerView *drawer() const { return m_drawer; }
    bool isDrawerShown() const;
    bool isDrawerOpen() const { return m_isDrawerOpen; }
    // The header's select-all checkbox: its symbol and tooltip, or nothing while it is hidden.
    struct SelectAll
    {
        QString symbol;
        QString tooltip;
    };
    std::optional<SelectAll> selectAll() const;
    void setHeaderHovered(bool hovered);
    void pressSelectAll();
    PaintedButton *emptyButton(const QString &text) const;

private:
    void refresh();
    void closeDrawer();

    KeloState &m_state;
    DownloadsViewModel &m_viewModel;
    QWidget *m_header = nullptr;
    bool m_isHeaderHovered = false;
    QStackedLayout *m_stack = nullptr;
    DownloadRowsView *m_rows = nullptr;
    EmptyStateView *m_empty = nullptr;
    QList<PaintedButton *> m_emptyButtons;
    DownloadDetailDrawerView *m_drawer = nullptr;
    PanelSlide *m_slide = nullptr;
    DownloadScrollTracker *m_tracker = nullptr;
    bool m_isDrawerOpen = true;
    std::optional<QString> m_lastScrollTarget;
};
