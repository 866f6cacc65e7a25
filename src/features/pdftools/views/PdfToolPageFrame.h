#pragma once

#include "features/pdftools/PdfPageToolTexts.h"
#include "features/pdftools/views/PdfDropZone.h"
#include "features/pdftools/views/PdfExportLocationBox.h"
#include "features/pdftools/views/PdfHeaderBar.h"
#include "features/pdftools/views/PdfRunButton.h"

#include "platform/CoalescedWork.h"

#include <QFileDialog>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class KeloState;
class PaintedButton;
class PdfToolsViewModel;
class QHBoxLayout;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

// The frame of the three page tools (split, PDF to images, watermark): on the left the file
// column (header bar with the title or the page's own summary and the file button, then the drop
// zone or the page's loaded content), on the right the options column (header, the page's
// sections in a scroll area, the export location, the run area). The whole frame takes file
// drops: each URL one load call, the last good one staying. The page subclasses it, fills its
// parts and reads the view model again in refreshPage(), which the frame runs once per turn after
// a change.
class PdfToolPageFrame : public QWidget
{
    Q_OBJECT

public:
    // What differs between the three pages.
    struct Config
    {
        PdfPageToolTexts::Page page = PdfPageToolTexts::Page::pdfToImage;
        qreal optionsWidth = 300;
        QString fileTitle;
        qreal fileButtonTextSize = 12;
        PdfDropZone::Texts dropZone;
        QString optionsTitle;
        QString exportTitle;
        qreal exportSymbolSize = 10.5;
        bool exportArrow = false;
        qreal runPaddingV = 9;
    };
    static Config configFor(PdfPageToolTexts::Page page);

    bool isTargetedForDrop() const { return m_targeted; }
    bool isLoaded() const;
    PdfDropZone *dropZone() const { return m_dropZone; }
    PaintedButton *fileButton() const { return m_fileButton; }
    QString fileButtonText() const;
    PdfRunButton *runButton() const { return m_runButton; }
    PdfExportLocationBox *exportBox() const { return m_exportBox; }
    QFileDialog *openPanel() const { return m_panel; }

    // Reads the view model now (a refresh otherwise waits for the next turn).
    void refresh();

protected:
    PdfToolPageFrame(Config config, PdfToolsViewModel &viewModel, QWidget *parent);

    // The page's parts: its loaded content, a widget of its own in the file header (left of the
    // flexible space, shown while loaded; the title shows otherwise), a section of the options
    // column (added in order, before the export location), and a widget above the run button.
    void setLoadedContent(QWidget *content);
    void setHeaderContent(QWidget *content);
    QWidget *addSection(const QString &symbol, const QString &title, const QList<QWidget *> &body,
        qreal symbolSize = 10.5, int spacing = 8);
    void setRunAreaTop(QWidget *widget);
    QScrollArea *optionsScroll() const { return m_optionsScroll; }
    void requestRefresh() { m_refresh.request(); }

    virtual void refreshPage() = 0;

    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    PdfToolsViewModel &m_viewModel;

private:
    void load(const QUrl &url);
    void pickFile();
    void run();

    Config m_config;
    bool m_targeted = false;
    PdfHeaderBar *m_fileHeader = nullptr;
    QHBoxLayout *m_fileHeaderRow = nullptr;
    QWidget *m_headerContent = nullptr;
    PaintedButton *m_fileButton = nullptr;
    QStackedLayout *m_body = nullptr;
    PdfDropZone *m_dropZone = nullptr;
    QWidget *m_loaded = nullptr;
    QWidget *m_optionsContent = nullptr;
    QVBoxLayout *m_sections = nullptr;
    QScrollArea *m_optionsScroll = nullptr;
    PdfExportLocationBox *m_exportBox = nullptr;
    QVBoxLayout *m_runArea = nullptr;
    PdfRunButton *m_runButton = nullptr;
    QPointer<QFileDialog> m_panel;
    CoalescedWork m_refresh;
};
