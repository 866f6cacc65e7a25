/*
 * Builds the two-column frame shared by the list tools and keeps it in step with the view model.
 * User actions (buttons, file panel, drops, row moves, typing in the name field) go out through
 * virtual methods that the tool implements. The way back is refresh(), which reads the ids, rows,
 * name and options again and shows either the drop zone or the list. A derived constructor adds
 * its sections first and then calls refresh(), because the base constructor cannot reach the
 * tool's overrides.
 */
#include "features/pdftools/views/PdfListToolView.h"

#include "features/pdftools/views/PdfExportLocationBox.h"
#include "features/pdftools/views/PdfFiguresBox.h"
#include "features/pdftools/views/PdfHeaderBar.h"
#include "features/pdftools/views/PdfSectionTitle.h"
#include "features/pdftools/views/PdfToolPieces.h"

#include "features/pdftools/PdfToolsViewModel.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/FormPieces.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

// Builds the widgets but fills in no data: refresh() and badgeText() call pure virtual methods, so
// neither may run before the derived object exists. The lambdas connected here call such methods
// too, but only once a signal arrives.
PdfListToolView::PdfListToolView(Texts texts, PdfToolsViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_texts(std::move(texts))
    , m_refresh([this] { refresh(); })
{
    setAcceptDrops(true);
    auto *frame = new QHBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);

    // The list column.
    auto *listColumn = new QVBoxLayout;
    listColumn->setSpacing(0);
    m_header = new PdfHeaderBar(
        QString(), m_texts.listTitle, [this] { return badgeText(); }, this);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(16, 0, 16, 0);
    headerRow->setSpacing(8);
    headerRow->addStretch(1);
    m_addButton = PdfToolPieces::headerButton(m_texts.addSymbol, m_texts.addText, false, m_header);
    m_clearButton = PdfToolPieces::headerButton(
        QStringLiteral("trash"), QStringLiteral("清空"), true, m_header);
    headerRow->addWidget(m_addButton);
    headerRow->addWidget(m_clearButton);
    listColumn->addWidget(m_header);
    listColumn->addWidget(new DividerLine(this));
    m_dropZone = new PdfDropZone(m_texts.dropZone, this);
    // The row height is fixed here from m_texts.thumbnailBox, so the looks from rowLook() should
    // carry the same box.
    m_list = new PdfItemList(PdfListRow::heightFor(m_texts.thumbnailBox), this);
    listColumn->addWidget(m_dropZone, 1);
    // The drop zone and the list have the same stretch because they take turns in one place:
    // refresh() hides one of them.
    listColumn->addWidget(m_list, 1);
    frame->addLayout(listColumn, 1);
    frame->addWidget(new DividerLine(this, Qt::Vertical));

    // The options panel.
    auto *options = new QWidget(this);
    options->setFixedWidth(int(optionsWidth));
    // Left unfilled so that the card background painted by paintEvent() shows through.
    options->setAutoFillBackground(false);
    auto *optionsColumn = new QVBoxLayout(options);
    optionsColumn->setContentsMargins(0, 0, 0, 0);
    optionsColumn->setSpacing(0);
    auto *optionsHeader = new PdfHeaderBar(
        QStringLiteral("slider.horizontal.3"), m_texts.optionsTitle, {}, options);
    optionsColumn->addWidget(optionsHeader);
    optionsColumn->addWidget(new DividerLine(options));
    m_optionsContent = new QWidget;
    m_sections = new QVBoxLayout(m_optionsContent);
    m_sections->setContentsMargins(16, 16, 16, 16);
    m_sections->setSpacing(18);
    QScrollArea *scroll = transparentScrollArea(m_optionsContent, options);
    optionsColumn->addWidget(scroll, 1);
    optionsColumn->addWidget(new DividerLine(options));
    auto *footer = new QWidget(options);
    auto *footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(16, 16, 16, 16);
    m_runButton = new PdfRunButton(footer);
    footerColumn->addWidget(m_runButton);
    optionsColumn->addWidget(footer);
    frame->addWidget(options);

    connect(m_addButton, &QAbstractButton::clicked, this, [this] { pickFiles(); });
    connect(m_dropZone, &PdfDropZone::chooseRequested, this, [this] { pickFiles(); });
    connect(m_clearButton, &QAbstractButton::clicked, this, [this] { clearItems(); });
    connect(m_list, &PdfItemList::moveRequested, this,
        [this](qsizetype from, qsizetype to) { moveItem(from, to); });
    connect(
        m_list, &PdfItemList::removeRequested, this, [this](const QUuid &id) { removeItem(id); });
    Painting::onThemeChange(this, [this] { update(); });
}

// Sections stack in the order of the calls. The body widgets may come without a parent; the new
// section becomes their parent and so their owner.
QWidget *PdfListToolView::addSection(
    const QString &symbol, const QString &title, const QList<QWidget *> &body)
{
    auto *section = new QWidget(m_optionsContent);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new PdfSectionTitle(symbol, title, section));
    for (QWidget *widget : body) {
        widget->setParent(section);
        column->addWidget(widget);
    }
    m_sections->addWidget(section);
    return section;
}

void PdfListToolView::addNameSection(const QString &placeholder)
{
    m_nameField = new QLineEdit;
    m_nameField->setFont(Painting::font(12));
    m_nameField->setPlaceholderText(placeholder);
    // File drags over the field are the tool's, not text for the field.
    m_nameField->setAcceptDrops(false);
    QWidget *frame = FormPieces::formFieldFrame(m_nameField, nullptr);
    addSection(QStringLiteral("character.cursor.ibeam"), QStringLiteral("导出文件名"), { frame });
    // textEdited reports typing only, not setText(), so the text that refresh() puts in does not
    // come back as an edit.
    connect(m_nameField, &QLineEdit::textEdited, this,
        [this](const QString &text) { setOutputName(text); });
}

void PdfListToolView::addFiguresAndFolderSections(const QString &figuresTitle)
{
    m_figures = new PdfFiguresBox(nullptr);
    addSection(QStringLiteral("chart.bar.doc.horizontal"), figuresTitle, { m_figures });
    addSection(QStringLiteral("folder"), QStringLiteral("导出目录"),
        { new PdfExportLocationBox(nullptr) });
    // The stretch takes the spare height and keeps the sections at the top. A section added after
    // it would sit at the bottom, so this call comes last.
    m_sections->addStretch(1);
}

void PdfListToolView::pickFiles()
{
    // One panel at a time. m_panel is a QPointer and turns null when the panel is deleted, so a
    // panel from createFilePanel() has to be deleted after closing for the next request to get
    // through.
    if (m_panel)
        return;
    m_panel = createFilePanel();
    m_panel->setDirectory(m_viewModel.fileDialogFolder());
    // open() returns at once, so the choice arrives here later. Picked files go to addFiles()
    // together in one call, unlike dropped ones.
    connect(m_panel, &QFileDialog::filesSelected, this, [this](const QStringList &files) {
        if (!files.isEmpty())
            m_viewModel.rememberPickedFile(files.first());
        QList<QUrl> urls;
        for (const QString &file : files)
            urls << QUrl::fromLocalFile(file);
        addFiles(urls);
    });
    m_panel->open();
}

// With three items and the unit 个 this gives "3 个".
QString PdfListToolView::badgeText() const
{
    const qsizetype count = itemIds().size();
    return count == 0 ? QString() : QString::number(count) + QLatin1Char(' ') + m_texts.badgeUnit;
}

void PdfListToolView::refresh()
{
    // This call does the work of a pending request. Cancelling at the start, not at the end,
    // leaves alone a request made while the refresh runs.
    m_refresh.cancel();
    const QList<QUuid> ids = itemIds();
    const bool empty = ids.isEmpty();
    m_list->setItems(ids, [this](qsizetype index, const QUuid &id) { return rowLook(index, id); });
    m_dropZone->setVisible(empty);
    m_list->setVisible(!empty);
    m_clearButton->setVisible(!empty);
    // The field is null in a tool without a name section. Setting the text only when it differs
    // keeps the cursor and selection while the user types, as the typed text is already the output
    // name by then.
    if (m_nameField && m_nameField->text() != outputName())
        m_nameField->setText(outputName());
    m_header->update();
    refreshOptions();
}

void PdfListToolView::setTargeted(bool targeted)
{
    m_targeted = targeted;
    m_dropZone->setTargeted(targeted);
}

void PdfListToolView::dragEnterEvent(QDragEnterEvent *event)
{
    // Without acceptance Qt sends no move or drop for this drag, so other content does not
    // highlight the drop zone.
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    setTargeted(true);
}

void PdfListToolView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PdfListToolView::dragLeaveEvent(QDragLeaveEvent *)
{
    setTargeted(false);
}

void PdfListToolView::dropEvent(QDropEvent *event)
{
    // A drop is not followed by a leave event, so the highlight has to be cleared here as well.
    setTargeted(false);
    event->acceptProposedAction();
    // One call per file, in the drop's order; the view model keeps what it can use.
    for (const QUrl &url : event->mimeData()->urls()) {
        // Other URLs are skipped: two local files and a web link make two calls.
        if (url.isLocalFile())
            addFiles({ url });
    }
}

// At a width of 1000 the card colour covers 700 to 1000, which matches the options panel because
// both use optionsWidth.
void PdfListToolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
    // The options panel's card background.
    painter.fillRect(
        QRectF(width() - optionsWidth, 0, optionsWidth, height()), Theme::cardBackground());
}
