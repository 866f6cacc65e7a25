#pragma once

#include "features/downloads/DownloadsViewModel.h"

#include <QWidget>

class KeloState;
class PaintedButton;
class QHBoxLayout;
class QScrollArea;

// The path strip of a subfolder: "返回上一级", the segments from the root to the shown folder
// (the current one a pill, the others buttons with chevrons between), "回根目录" from two levels
// down, and the file manager button. The path scrolls sideways; names are never cut.
class DownloadBreadcrumbBar final : public QWidget
{
    Q_OBJECT

public:
    DownloadBreadcrumbBar(KeloState &state, QWidget *parent = nullptr);

    PaintedButton *upButton() const { return m_up; }
    PaintedButton *rootButton() const { return m_root; }
    PaintedButton *fileManagerButton() const { return m_fileManager; }
    // The segment widgets in order (buttons, separators and the current pill).
    QList<QWidget *> pathWidgets() const { return m_path; }
    QScrollArea *pathStrip() const { return m_strip; }
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DownloadsViewModel &m_viewModel;
    PaintedButton *m_up = nullptr;
    PaintedButton *m_root = nullptr;
    PaintedButton *m_fileManager = nullptr;
    QScrollArea *m_strip = nullptr;
    QHBoxLayout *m_pathRow = nullptr;
    QList<QWidget *> m_path;
    QList<DownloadBreadcrumbItem> m_shown;
};
