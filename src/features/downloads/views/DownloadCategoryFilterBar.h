#pragma once

#include "features/downloads/DownloadItem.h"
#include "features/downloads/views/DownloadChipLook.h"

#include <QHash>
#include <QWidget>

class DownloadsViewModel;
class KeloState;
class PaintedButton;
class QScrollArea;

// The strip of category chips under the toolbar: one chip per category with its count in the
// whole listing; the chip of the chosen category is filled with the accent. A narrow window
// scrolls the strip sideways.
class DownloadCategoryFilterBar final : public QWidget
{
    Q_OBJECT

public:
    DownloadCategoryFilterBar(KeloState &state, QWidget *parent = nullptr);

    PaintedButton *chip(DownloadCategory category) const;
    DownloadChipLook chipLook(DownloadCategory category) const;
    QScrollArea *strip() const { return m_strip; }
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DownloadsViewModel &m_viewModel;
    QList<PaintedButton *> m_chips;
    QHash<DownloadCategory, int> m_counts; // read once per change
    QScrollArea *m_strip = nullptr;
};
