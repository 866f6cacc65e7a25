#pragma once

#include <QUrl>
#include <QWidget>

class OfficeDocumentConverter;
class PdfPagesView;
class PdfPreviewSession;
class QLabel;
class QStackedLayout;

// The preview of a word-processing document or a presentation: the file named by url turned into
// PDF by LibreOffice (core/documents/OfficeDocumentConverter, cached) and its pages shown in one
// continuous column fitted to the width, on the light grey ground the previews lie on (the same
// in both appearances). While it converts, a spinner with "正在生成文档预览..."; when it cannot,
// the converter's message (LibreOffice missing, or "文档预览生成失败: " + reason). Setting the url
// it already shows does nothing; a conversion finishing for an earlier url is dropped, and one
// still running for it is stopped.
class DocumentPreviewView final : public QWidget
{
    Q_OBJECT

public:
    enum class Shown { nothing, converting, pages, message };

    explicit DocumentPreviewView(QWidget *parent = nullptr);
    // Uses converter instead of the program's one (tests).
    DocumentPreviewView(OfficeDocumentConverter &converter, QWidget *parent = nullptr);
    ~DocumentPreviewView() override;

    const QUrl &url() const { return m_url; }
    void setUrl(const QUrl &url);

    Shown shown() const;
    // The message shown, else empty.
    QString message() const;
    PdfPreviewSession &session() const { return *m_session; }
    PdfPagesView *pagesView() const { return m_pages; }

signals:
    // What it shows changed (converting, pages, message).
    void shownChanged();

private:
    void refresh();

    OfficeDocumentConverter &m_converter;
    QUrl m_url;
    bool m_isConverting = false;
    QString m_conversionError;
    PdfPreviewSession *m_session;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_blank = nullptr;
    QWidget *m_converting = nullptr;
    PdfPagesView *m_pages = nullptr;
    QWidget *m_messageView = nullptr;
    QLabel *m_message = nullptr;
};
