#pragma once

#include "features/pdftools/PdfToolRecords.h"

#include <QDialog>

class PaintedButton;
class PdfToolsViewModel;

// The split page's full-size preview of one page: a window-modal sheet of at least 600 × 700
// with the title, the select, rotate and close buttons, the page's thumbnail enlarged and turned
// by its rotation (a spinner text until it arrives), and previous, size and next below. It shows
// the entry of the page list with the previewed page's id, so selection, turns and an arriving
// thumbnail show at once; any dismissal writes no page back to the view model.
class PdfPagePreviewDialog final : public QDialog
{
    Q_OBJECT

public:
    PdfPagePreviewDialog(PdfToolsViewModel &viewModel, QWidget *parent);

    // The page shown now (the list's entry with the previewed id, else the previewed value).
    std::optional<PdfPageItem> shownPage() const;
    QString titleText() const;
    QString sizeText() const;
    PaintedButton *selectButton() const { return m_select; }
    PaintedButton *rotateButton() const { return m_rotate; }
    PaintedButton *closeButton() const { return m_close; }
    PaintedButton *previousButton() const { return m_previous; }
    PaintedButton *nextButton() const { return m_next; }
    bool isShowingSpinner() const;

    void refresh();

private:
    void step(int by);

    PdfToolsViewModel &m_viewModel;
    QWidget *m_header = nullptr;
    QWidget *m_image = nullptr;
    QWidget *m_footer = nullptr;
    PaintedButton *m_select = nullptr;
    PaintedButton *m_rotate = nullptr;
    PaintedButton *m_close = nullptr;
    PaintedButton *m_previous = nullptr;
    PaintedButton *m_next = nullptr;
};
