#pragma once

#include "features/previews/PreviewKind.h"

#include <QWidget>

#include <optional>

struct PreviewFile;

class KeloState;
class PaintedButton;
class PdfPreviewSession;
class PreviewCardFrame;
class PreviewsViewModel;
class QLabel;
class QScrollArea;
class QStackedLayout;

// The PDF preview over the window: the pages in one continuous column on a light grey ground,
// fitted to the width until zoomed; a header with the name, the page indicator, previous and next
// page, zoom out, zoom in and "自适应", reveal, open and close. While the document opens a spinner
// shows; a file that cannot be opened shows the reason and "外部打开". Escape closes it. The
// document and presentation previews are the same card over the PDF LibreOffice makes of the
// file ("正在生成文档预览..." while it converts; the converter's message when it cannot).
class PdfPreviewModal final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int zOrder = 150;

    PdfPreviewModal(KeloState &state, QWidget *parent);
    // kind: pdf, document or presentation.
    PdfPreviewModal(KeloState &state, PreviewKind kind, QWidget *parent);
    ~PdfPreviewModal() override;

    PdfPreviewSession &session() const { return *m_session; }
    PreviewCardFrame *frame() const { return m_frame; }
    QLabel *pageLabel() const { return m_pageLabel; }
    QLabel *errorLabel() const { return m_errorLabel; }
    QLabel *loadingLabel() const { return m_loadingLabel; }
    bool isConverting() const { return m_isConverting; }
    QScrollArea *scrollArea() const { return m_scroll; }
    PaintedButton *previousButton() const { return m_previous; }
    PaintedButton *nextButton() const { return m_next; }
    // The body shown: 0 the spinner, 1 the error, 2 the pages.
    int shownBody() const;

    // Scrolls so the page's top shows and makes it the current page.
    void showPage(int page);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class PagesColumn;

    QWidget *makeHeader();
    QWidget *makeBody();
    void refresh();
    void followScroll();
    std::optional<PreviewFile> item() const;
    void closePreview();

    PreviewsViewModel &m_previews;
    PreviewKind m_kind;
    PdfPreviewSession *m_session;
    QLabel *m_loadingLabel = nullptr;
    bool m_isConverting = false;
    QString m_conversionError;
    PreviewCardFrame *m_frame = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_zoomLabel = nullptr;
    QLabel *m_errorLabel = nullptr;
    PaintedButton *m_previous = nullptr;
    PaintedButton *m_next = nullptr;
    QStackedLayout *m_stack = nullptr;
    QScrollArea *m_scroll = nullptr;
    PagesColumn *m_column = nullptr;
    bool m_isScrollingToPage = false;
};
