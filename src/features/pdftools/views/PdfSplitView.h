#pragma once

#include "features/pdftools/views/PdfPagePreviewDialog.h"
#include "features/pdftools/views/PdfToolPageFrame.h"

#include <QPointer>

class PdfPageGrid;
class QLineEdit;
class QSlider;

// The split and extract tool on the page frame: the page grid with the file summary, the card
// size slider and the selection tools in the header; the options column with the selection
// count, the quick selection buttons, the page range field, the four action cards and the
// rotation buttons; the full-size preview while the view model names a page to preview.
class PdfSplitView final : public PdfToolPageFrame
{
    Q_OBJECT

public:
    PdfSplitView(PdfToolsViewModel &viewModel, KeloState &state, QWidget *parent = nullptr);
    ~PdfSplitView() override;

    PdfPageGrid *grid() const { return m_grid; }
    QScrollArea *gridScroll() const { return m_gridScroll; }
    QSlider *sizeSlider() const { return m_size; }
    PaintedButton *selectAllButton() const { return m_selectAll; }
    PaintedButton *invertButton() const { return m_invert; }
    PaintedButton *rotateSelectedButton() const { return m_rotateSelected; }
    // The header's texts as painted: the badge and the select-all label.
    QString badgeText() const;
    QString selectAllText() const;
    // The file's name as the header paints it at its width (elided only when it does not fit).
    QString shownFileName() const;
    // The quick selection buttons in order: 全选, 奇数页, 偶数页, 反选, 清空.
    QList<PaintedButton *> quickButtons() const { return m_quick; }
    QLineEdit *rangeField() const { return m_range; }
    // The action cards in the order of the actions.
    QList<QAbstractButton *> actionCards() const { return m_cards; }
    PaintedButton *rotateLeftButton() const { return m_rotateLeft; }
    PaintedButton *rotateRightButton() const { return m_rotateRight; }
    PdfPagePreviewDialog *preview() const { return m_preview; }

protected:
    void refreshPage() override;

private:
    QWidget *buildHeader();
    QWidget *buildSummary(QWidget *header);
    void addSelectionSection();
    void addActionSection();
    void addRotationSection();

    PdfPageGrid *m_grid = nullptr;
    QScrollArea *m_gridScroll = nullptr;
    QWidget *m_summary = nullptr;
    QSlider *m_size = nullptr;
    PaintedButton *m_selectAll = nullptr;
    PaintedButton *m_invert = nullptr;
    PaintedButton *m_rotateSelected = nullptr;
    QWidget *m_selectionBox = nullptr;
    QList<PaintedButton *> m_quick;
    QLineEdit *m_range = nullptr;
    QString m_appliedRange;
    QList<QAbstractButton *> m_cards;
    PaintedButton *m_rotateLeft = nullptr;
    PaintedButton *m_rotateRight = nullptr;
    QPointer<PdfPagePreviewDialog> m_preview;
};
