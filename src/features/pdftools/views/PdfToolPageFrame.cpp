/*
 * Builds the two-column frame shared by the PDF tool pages and routes its input to the view model.
 * Files arrive by dialog or by drop, and load() picks the view model call for the page; run() does
 * the same for the run button. The view model's changed signal requests a refresh(), which reads
 * the state again, switches between drop zone and loaded content, and ends in the page's own
 * refreshPage(). A derived page adds its content through the setter methods in its constructor and
 * then has to call refresh() itself, because the frame's constructor does not.
 */
#include "features/pdftools/views/PdfToolPageFrame.h"

#include "features/pdftools/views/PdfSectionTitle.h"

#include "features/pdftools/PdfToolsViewModel.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/PdfFileDialog.h"
#include "core/ui/TransparentScrollArea.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using PdfPageToolTexts::Page;

// Returns the fixed texts and sizes for one page. A field that a case leaves out keeps the default
// from Config, so only the split page sets its own column width, button text size and run button
// padding here. A new Page value needs a case here and also in load() and run(), which have no
// default branch either.
PdfToolPageFrame::Config PdfToolPageFrame::configFor(Page page)
{
    Config config;
    config.page = page;
    switch (page) {
    case Page::split:
        config.optionsWidth = 320;
        config.fileTitle = QStringLiteral("目标拆分文档");
        config.fileButtonTextSize = 11.5;
        config.dropZone = { QStringLiteral("square.grid.2x2"),
            QStringLiteral("拖拽待拆分的 PDF 文件到这里"), QStringLiteral("松开鼠标立即导入"),
            QStringLiteral("将在网格视图中直观呈现所有页面，支持点选、框选与多模式拆分导出"),
            QStringLiteral("选择本地 PDF 文件"), QStringLiteral("plus.circle.fill"), false };
        config.optionsTitle = QStringLiteral("拆分与操作配置");
        config.exportTitle = QStringLiteral("导出存储位置");
        config.exportSymbolSize = 11;
        config.exportArrow = true;
        config.runPaddingV = 10;
        break;
    case Page::pdfToImage:
        config.fileTitle = QStringLiteral("待转换 PDF 文档");
        config.dropZone = { QStringLiteral("photo.on.rectangle.angled"),
            QStringLiteral("拖拽 PDF 文件到这里转为图片"), QStringLiteral("松开鼠标立即导入"),
            QStringLiteral("支持将所有页面高清导出为独立图片，或一键无缝拼成竖向长图便于社交分享"),
            QStringLiteral("选择本地 PDF 文件") };
        config.optionsTitle = QStringLiteral("转图片参数配置");
        config.exportTitle = QStringLiteral("导出目录");
        break;
    case Page::watermark:
        config.fileTitle = QStringLiteral("目标处理文档");
        config.dropZone = { QStringLiteral("lock.shield.fill"),
            QStringLiteral("拖拽 PDF 文件到这里添加水印与保护"), QStringLiteral("松开鼠标立即导入"),
            QStringLiteral("支持全页倾斜平铺防盗用水印、扫描纠偏旋转与密码保护"),
            QStringLiteral("选取本地 PDF 文件") };
        config.optionsTitle = QStringLiteral("安全与水印配置");
        config.exportTitle = QStringLiteral("导出目录");
        break;
    }
    return config;
}

// The view model is held by reference and must outlive the frame.
PdfToolPageFrame::PdfToolPageFrame(Config config, PdfToolsViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_config(std::move(config))
    , m_refresh([this] { refresh(); })
{
    // Drops are taken by the whole frame, not only by the drop zone, so a file dropped over loaded
    // content replaces the document.
    setAcceptDrops(true);
    auto *frame = new QHBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);

    // The file column.
    auto *fileColumn = new QVBoxLayout;
    fileColumn->setSpacing(0);
    m_fileHeader = new PdfHeaderBar(QString(), m_config.fileTitle, {}, this);
    m_fileHeaderRow = new QHBoxLayout(m_fileHeader);
    m_fileHeaderRow->setContentsMargins(16, 0, 16, 0);
    m_fileHeaderRow->setSpacing(m_config.page == Page::split ? 12 : 8);
    // The stretch keeps the file button at the right edge; setHeaderContent() later inserts at
    // index 0, to the left of it.
    m_fileHeaderRow->addStretch(1);
    // The look is a function because its text depends on isLoaded() and its colours on the theme;
    // refresh() has the button ask for it again.
    m_fileButton = PaintedButton::forCapsule(
        [this] {
            Painting::Capsule capsule;
            capsule.text = fileButtonText();
            capsule.font = Painting::font(m_config.fileButtonTextSize, QFont::Medium);
            capsule.padding = QMarginsF(10, 4, 10, 4);
            capsule.symbol = QStringLiteral("arrow.triangle.2.circlepath");
            capsule.symbolSize = 11;
            capsule.spacing = 4;
            capsule.radius = 5;
            capsule.textColor = Theme::accent();
            capsule.fill = Theme::accentSoft();
            return capsule;
        },
        m_fileHeader);
    m_fileButton->setCursor(Qt::PointingHandCursor);
    m_fileHeaderRow->addWidget(m_fileButton);
    fileColumn->addWidget(m_fileHeader);
    fileColumn->addWidget(new DividerLine(this));
    m_body = new QStackedLayout;
    m_dropZone = new PdfDropZone(m_config.dropZone, this);
    // The first widget added to a stacked layout becomes current, so the drop zone shows until
    // refresh() chooses otherwise.
    m_body->addWidget(m_dropZone);
    fileColumn->addLayout(m_body, 1);
    frame->addLayout(fileColumn, 1);
    frame->addWidget(new DividerLine(this, Qt::Vertical));

    // The options column.
    auto *options = new QWidget(this);
    options->setFixedWidth(int(m_config.optionsWidth));
    auto *optionsColumn = new QVBoxLayout(options);
    optionsColumn->setContentsMargins(0, 0, 0, 0);
    optionsColumn->setSpacing(0);
    optionsColumn->addWidget(new PdfHeaderBar(
        QStringLiteral("slider.horizontal.3"), m_config.optionsTitle, {}, options));
    optionsColumn->addWidget(new DividerLine(options));
    m_optionsContent = new QWidget;
    m_sections = new QVBoxLayout(m_optionsContent);
    m_sections->setContentsMargins(16, 16, 16, 16);
    m_sections->setSpacing(18);
    m_exportBox = new PdfExportLocationBox(nullptr);
    if (m_config.exportArrow)
        m_exportBox->setLeadingSymbol(QStringLiteral("arrow.down.circle.fill"), 7);
    auto *exportSection = new QWidget(m_optionsContent);
    auto *exportColumn = new QVBoxLayout(exportSection);
    exportColumn->setContentsMargins(0, 0, 0, 0);
    exportColumn->setSpacing(8);
    exportColumn->addWidget(new PdfSectionTitle(
        QStringLiteral("folder"), m_config.exportTitle, exportSection, m_config.exportSymbolSize));
    m_exportBox->setParent(exportSection);
    exportColumn->addWidget(m_exportBox);
    // The export section and the stretch after it must stay the last two items, since addSection()
    // counts back from the end by two.
    m_sections->addWidget(exportSection);
    m_sections->addStretch(1);
    m_optionsScroll = transparentScrollArea(m_optionsContent, options);
    optionsColumn->addWidget(m_optionsScroll, 1);
    optionsColumn->addWidget(new DividerLine(options));
    // The run area lies outside the scroll area, so the run button stays in view however long the
    // sections grow.
    auto *runArea = new QWidget(options);
    m_runArea = new QVBoxLayout(runArea);
    m_runArea->setContentsMargins(16, 16, 16, 16);
    m_runArea->setSpacing(8);
    m_runButton = new PdfRunButton(runArea);
    m_runButton->setVerticalPadding(m_config.runPaddingV);
    m_runArea->addWidget(m_runButton);
    optionsColumn->addWidget(runArea);
    frame->addWidget(options);

    connect(m_fileButton, &QAbstractButton::clicked, this, [this] { pickFile(); });
    connect(m_dropZone, &PdfDropZone::chooseRequested, this, [this] { pickFile(); });
    connect(m_runButton, &QAbstractButton::clicked, this, [this] { run(); });
    // Goes through m_refresh instead of calling refresh() directly, so that a direct refresh() can
    // cancel a request still waiting.
    connect(&m_viewModel, &PdfToolsViewModel::changed, this, [this] { m_refresh.request(); });
    Painting::onThemeChange(this, [this] { update(); });
}

// Uses the same run state that refresh() hands to the run button, so the body and the button agree
// on whether there is a source.
bool PdfToolPageFrame::isLoaded() const
{
    return PdfPageToolTexts::runState(m_config.page, m_viewModel).hasSource;
}

QString PdfToolPageFrame::fileButtonText() const
{
    return isLoaded() ? QStringLiteral("更换文档...") : QStringLiteral("选取 PDF...");
}

// Adds the content to the stack, which takes over its parenting, but does not show it; refresh()
// does that once a source is loaded.
void PdfToolPageFrame::setLoadedContent(QWidget *content)
{
    m_loaded = content;
    m_body->addWidget(content);
}

// Optional: a page that never calls this keeps the plain title in the header, also when a file is
// loaded.
void PdfToolPageFrame::setHeaderContent(QWidget *content)
{
    m_headerContent = content;
    content->setParent(m_fileHeader);
    m_fileHeaderRow->insertWidget(0, content, 0);
}

// Sections appear in the order of the calls. At first the layout holds two items, the export
// section and the stretch, so the first section goes to index 2 - 2 = 0; the next call counts
// three items and inserts at index 1. The body widgets may come without a parent, as the section
// adopts them.
QWidget *PdfToolPageFrame::addSection(const QString &symbol, const QString &title,
    const QList<QWidget *> &body, qreal symbolSize, int spacing)
{
    auto *section = new QWidget(m_optionsContent);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(new PdfSectionTitle(symbol, title, section, symbolSize));
    for (QWidget *widget : body) {
        widget->setParent(section);
        column->addWidget(widget);
    }
    // Before the export location and the stretch, which stay last.
    m_sections->insertWidget(m_sections->count() - 2, section);
    return section;
}

// Puts the widget above the run button. It inserts at index 0, so a second call would land above
// the first.
void PdfToolPageFrame::setRunAreaTop(QWidget *widget)
{
    widget->setParent(m_runButton->parentWidget());
    m_runArea->insertWidget(0, widget);
}

// Brings the whole frame in line with the view model. It is safe to call repeatedly, as it derives
// everything from current state and adds no widgets.
void PdfToolPageFrame::refresh()
{
    // This call already covers what a waiting request would do, so that request is dropped.
    m_refresh.cancel();
    const bool loaded = isLoaded();
    // The drop zone also stays up when a source is loaded but the page has set no loaded content.
    m_body->setCurrentWidget(loaded && m_loaded ? m_loaded : static_cast<QWidget *>(m_dropZone));
    // The page's header content and the title share the same bar, so the title is emptied while
    // the content is visible; otherwise both would be drawn there.
    const bool ownHeader = loaded && m_headerContent;
    m_fileHeader->setTitle(ownHeader ? QString() : m_config.fileTitle);
    if (m_headerContent) {
        m_headerContent->setVisible(ownHeader);
        // Its size follows what it shows (a file's name): the header row asks it again, also
        // after it was hidden, when the row kept its last answer.
        m_headerContent->updateGeometry();
    }
    m_fileButton->refresh();
    const PdfPageToolTexts::RunButton run = PdfPageToolTexts::runButton(
        m_config.page, PdfPageToolTexts::runState(m_config.page, m_viewModel));
    m_runButton->setLook({ run.symbol, run.title, run.spinner, m_config.page == Page::split });
    m_runButton->setEnabled(run.enabled);
    // Runs last, so the page updates its widgets after the frame has switched its body and header.
    refreshPage();
}

void PdfToolPageFrame::load(const QUrl &url)
{
    switch (m_config.page) {
    case Page::split:
        m_viewModel.loadSplitSource(url);
        break;
    case Page::pdfToImage:
        m_viewModel.loadPdfToImageSource(url);
        break;
    case Page::watermark:
        m_viewModel.loadWatermarkSource(url);
        break;
    }
}

void PdfToolPageFrame::run()
{
    switch (m_config.page) {
    case Page::split:
        m_viewModel.runSplitAction();
        break;
    case Page::pdfToImage:
        m_viewModel.exportPdfToImages();
        break;
    case Page::watermark:
        m_viewModel.applyWatermark();
        break;
    }
}

// Does nothing while a dialog is still held, so repeated clicks do not stack dialogs.
void PdfToolPageFrame::pickFile()
{
    if (m_panel)
        return;
    m_panel = createPdfFileDialog(this, PdfFileDialogFiles::one);
    m_panel->setDirectory(m_viewModel.fileDialogFolder());
    // The choice arrives here later, because open() returns at once. Cancelling emits no
    // fileSelected, so the current document and the remembered file stay as they are.
    connect(m_panel, &QFileDialog::fileSelected, this, [this](const QString &file) {
        m_viewModel.rememberPickedFile(file);
        load(QUrl::fromLocalFile(file));
    });
    m_panel->open();
}

// Only checks that the drag carries URLs; whether they are local files is decided in dropEvent().
// A drag of plain text, for instance, leaves the highlight off.
void PdfToolPageFrame::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    m_targeted = true;
    m_dropZone->setTargeted(true);
}

void PdfToolPageFrame::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PdfToolPageFrame::dragLeaveEvent(QDragLeaveEvent *)
{
    m_targeted = false;
    m_dropZone->setTargeted(false);
}

void PdfToolPageFrame::dropEvent(QDropEvent *event)
{
    // Qt sends no leave event after a drop, so the highlight has to be cleared here as well.
    m_targeted = false;
    m_dropZone->setTargeted(false);
    event->acceptProposedAction();
    // Each file is one load; the view model applies them in order, so the last good one stays.
    for (const QUrl &url : event->mimeData()->urls()) {
        // Other URLs, such as a web link, are skipped; a drop holding nothing else loads nothing.
        if (url.isLocalFile())
            load(url);
    }
}

// Paints both column backgrounds in the parent. The options strip is measured from the right edge
// with the same width that the options column is fixed to: on the split page, a frame 1000 wide
// gets the card colour from 680 to 1000.
void PdfToolPageFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
    painter.fillRect(QRectF(width() - m_config.optionsWidth, 0, m_config.optionsWidth, height()),
        Theme::cardBackground());
}
