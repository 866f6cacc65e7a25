#pragma once

#include "features/previews/PreviewKind.h"

#include <QWidget>

#include <optional>

struct PreviewFile;

class KeloState;
class PaintedButton;
class PdfPagesView;
class PdfPreviewSession;
class PreviewCardFrame;
class PreviewsViewModel;
class QLabel;
class QStackedLayout;

// The PDF preview over the window: the pages in one continuous column on a light grey ground,
// fitted to the width until zoomed (×1.25 steps within 0.25–4.0); a header with the name, the
// "PDF", page ("第 3 / 12 页") and size badges, previous and next page, zoom out, "自适应", zoom
// in, "外部打开" and close; a footer with the path and "文件管理器中显示". While the document opens
// a spinner shows; a file that cannot be opened (a protected one too) shows the reason and
// "外部打开". Escape closes it.
class PdfPreviewModal final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int zOrder = 150;

    PdfPreviewModal(KeloState &state, QWidget *parent);

    PdfPreviewSession &session() const { return *m_session; }
    PreviewCardFrame *frame() const { return m_frame; }
    // "第 3 / 12 页" once the document is open, else empty.
    QString pageIndicatorText() const;
    QLabel *errorLabel() const { return m_errorLabel; }
    PdfPagesView *pagesView() const { return m_pages; }
    PaintedButton *previousButton() const { return m_previous; }
    PaintedButton *nextButton() const { return m_next; }
    // The body shown: 0 the spinner, 1 the error, 2 the pages.
    int shownBody() const;

    // Scrolls so the page's top shows and makes it the current page.
    void showPage(int page);

private:
    QWidget *makeHeader();
    QWidget *makeBody();
    QWidget *makeFooter();
    void refresh();
    std::optional<PreviewFile> item() const;
    void closePreview();

    PreviewsViewModel &m_previews;
    PdfPreviewSession *m_session;
    PreviewCardFrame *m_frame = nullptr;
    PaintedButton *m_pageIndicator = nullptr;
    QLabel *m_errorLabel = nullptr;
    PaintedButton *m_previous = nullptr;
    PaintedButton *m_next = nullptr;
    QStackedLayout *m_stack = nullptr;
    PdfPagesView *m_pages = nullptr;
};
