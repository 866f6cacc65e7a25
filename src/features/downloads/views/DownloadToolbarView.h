#pragma once

#include "features/downloads/DownloadItem.h"
#include "features/downloads/views/DownloadChipLook.h"

#include <QWidget>

#include <functional>

class DownloadsViewModel;
class KeloState;
class PaintedButton;
class QHBoxLayout;
class QLineEdit;
class QVariantAnimation;

// The top row of the downloads page: the view-mode switcher, the selection switch (not in the
// gallery), the search field, the sort menu with its direction, the time filter, the folder menu
// and the refresh button, which turns while a listing loads. Every control reads and writes the
// downloads view model.
class DownloadToolbarView final : public QWidget
{
    Q_OBJECT

public:
    // The folder dialog of "更改浏览目录..." (tests replace it): the chosen folder, or empty.
    using FolderDialog = std::function<QString(QWidget *parent)>;

    DownloadToolbarView(KeloState &state, QWidget *parent = nullptr);

    void setFolderDialog(FolderDialog dialog) { m_folderDialog = std::move(dialog); }

    PaintedButton *modeButton(DownloadViewMode mode) const;
    PaintedButton *selectionSwitch() const { return m_selectionSwitch; }
    QLineEdit *searchField() const { return m_search; }
    PaintedButton *clearSearchButton() const { return m_clearSearch; }
    PaintedButton *sortMenu() const { return m_sort; }
    PaintedButton *directionButton() const { return m_direction; }
    PaintedButton *timeMenu() const { return m_time; }
    PaintedButton *folderMenu() const { return m_folder; }
    PaintedButton *refreshButton() const { return m_refresh; }

    // What the chips show now.
    DownloadChipLook sortChip() const;
    DownloadChipLook timeChip() const;
    DownloadChipLook folderChip() const;
    QString directionSymbol() const;
    qreal refreshAngle() const { return m_refreshAngle; }
    bool isRefreshTurning() const;

    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildModeSwitcher();
    QWidget *buildSearchBox();
    QHBoxLayout *buildSortGroup();
    PaintedButton *buildFolderMenu();

    QString browsedFolder() const;
    void toggleSelection();

    KeloState &m_state;
    DownloadsViewModel &m_viewModel;
    QList<PaintedButton *> m_modeButtons;
    PaintedButton *m_selectionSwitch = nullptr;
    QWidget *m_searchBox = nullptr;
    QLineEdit *m_search = nullptr;
    PaintedButton *m_clearSearch = nullptr;
    PaintedButton *m_sort = nullptr;
    PaintedButton *m_direction = nullptr;
    PaintedButton *m_time = nullptr;
    PaintedButton *m_folder = nullptr;
    PaintedButton *m_refresh = nullptr;
    QVariantAnimation *m_turn = nullptr;
    qreal m_refreshAngle = 0;
    FolderDialog m_folderDialog;
};
