#pragma once

#include "features/downloads/DownloadItem.h"
#include "features/downloads/DownloadItemActions.h"
#include "features/downloads/DownloadsViewModel.h"

#include <QWidget>

class DownloadBreadcrumbBar;
class DownloadCategoryFilterBar;
class DownloadToolbarView;
class KeloState;
class PaintedButton;
class DownloadSendBar;

// The view of a view mode of the downloads page.
QWidget *makeDownloadModeView(DownloadViewMode mode, KeloState &state, QWidget *parent);

// The downloads page: the toolbar, the category chips, the breadcrumb of a subfolder, the view of
// the current mode with the floating selection bar over it, and the status bar with the folder,
// its count and size; the page's own previews (the image preview and the binary inspector) lie
// over everything while their flags are set. Follows the downloads view model.
class DownloadsMainView final : public QWidget
{
    Q_OBJECT

public:
    DownloadsMainView(KeloState &state, QWidget *parent = nullptr);

    DownloadToolbarView *toolbar() const { return m_toolbar; }
    DownloadCategoryFilterBar *categoryBar() const { return m_categories; }
    DownloadBreadcrumbBar *breadcrumbBar() const { return m_breadcrumb; }
    QWidget *modeView() const { return m_modeView; }
    bool isSelectionBarShown() const;
    // The texts of the status bar: the folder path (whole), the count and the size badge.
    QString statusPath() const;
    QString statusCount() const;
    QString statusSize() const;
    PaintedButton *statusFileManagerButton() const { return m_statusOpen; }
    QString selectionCountText() const;
    PaintedButton *sendButton(DownloadItemAction action) const;
    PaintedButton *clearSelectionButton() const;
    // The preview layers shown, bottom to top.
    QList<QWidget *> previewLayers() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void updateSelectionBar();
    void updatePreviews();

    KeloState &m_state;
    DownloadsViewModel &m_viewModel;
    DownloadToolbarView *m_toolbar = nullptr;
    DownloadCategoryFilterBar *m_categories = nullptr;
    DownloadBreadcrumbBar *m_breadcrumb = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_modeView = nullptr;
    DownloadViewMode m_mode = DownloadViewMode::list;
    QWidget *m_status = nullptr;
    QWidget *m_statusPath = nullptr;
    PaintedButton *m_statusCount = nullptr;
    PaintedButton *m_statusSize = nullptr;
    PaintedButton *m_statusOpen = nullptr;
    DownloadSendBar *m_selectionBar = nullptr;
    QWidget *m_previewLayers[2] = { nullptr, nullptr };
    std::optional<DownloadItem> m_previewItems[2];
};
