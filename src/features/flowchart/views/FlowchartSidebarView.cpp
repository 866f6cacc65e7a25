#include "features/flowchart/views/FlowchartSidebarView.h"

#include "features/flowchart/FlowchartPalette.h"
#include "features/flowchart/FlowchartShapes.h"
#include "features/flowchart/FlowchartViewModel.h"
#include "features/flowchart/views/FlowchartCanvasOverlays.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/DocumentListWidgets.h"
#include "core/ui/Painting.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString tabSymbol(FlowchartSidebarTab tab)
{
    return tab == FlowchartSidebarTab::documents ? QStringLiteral("doc.text.magnifyingglass")
                                                 : QStringLiteral("square.on.circle");
}

QString tabTitle(FlowchartSidebarTab tab)
{
    return tab == FlowchartSidebarTab::documents ? QStringLiteral("文档列表")
                                                 : QStringLiteral("图形库");
}

QScrollArea *scrollArea(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}

// The outline a palette entry previews (the process shape with a radius of 3 here).
QPainterPath previewPath(FlowchartShapeType shape, const QRectF &rect)
{
    if (shape == FlowchartShapeType::process)
        return FlowchartShapes::roundedRectangle(rect, 3);
    return FlowchartShapes::outline(shape, rect);
}

} // namespace

FlowchartSidebarView::FlowchartSidebarView(FlowchartViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_refresh([this] { refresh(); })
{
    setFixedWidth(panelWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 1, 0);
    layout->setSpacing(0);

    auto *tabBar = new QWidget(this);
    tabBar->setAutoFillBackground(false);
    auto *tabLayout = new QHBoxLayout(tabBar);
    tabLayout->setContentsMargins(10, 10, 10, 8);
    tabLayout->setSpacing(4);
    for (const FlowchartSidebarTab tab : { FlowchartSidebarTab::documents, FlowchartSidebarTab::shapes }) {
        const QString title = tabTitle(tab);
        const QFont font = Painting::font(12, QFont::DemiBold);
        const QSizeF size = Painting::textSize(title, font);
        auto *button = new PaintedButton(
            QSize(int(std::ceil(10 + 11 + 5 + size.width() + 10)), int(std::ceil(size.height() + 12))),
            [this, tab, title, size](QPainter &painter, const QRectF &rect, bool) {
                const bool current = m_viewModel.sidebarTab() == tab;
                if (current)
                    Painting::paintRoundedRect(painter, rect, 6, Theme::accentSoft());
                const QColor color = current ? Theme::accent() : Theme::textSecondary();
                Painting::paintSymbol(painter, QRectF(rect.left() + 10, rect.center().y() - 5.5, 11, 11),
                    tabSymbol(tab), color);
                painter.setFont(Painting::font(12, current ? QFont::DemiBold : QFont::Medium));
                painter.setPen(color);
                painter.drawText(QRectF(rect.left() + 26, rect.top(), size.width() + 2, rect.height()),
                    Qt::AlignVCenter | Qt::AlignLeft, title);
            },
            tabBar);
        button->setObjectName(QStringLiteral("tab:") + rawValue(tab));
        connect(button, &QAbstractButton::clicked, this, [this, tab] { m_viewModel.setSidebarTab(tab); });
        m_tabs.append(button);
        tabLayout->addWidget(button);
    }
    tabLayout->addStretch();
    layout->addWidget(tabBar);
    layout->addWidget(new DividerLine(this));

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildDocumentsTab());
    m_pages->addWidget(buildShapesTab());
    layout->addWidget(m_pages, 1);

    connect(&viewModel, &FlowchartViewModel::changed, this, [this] { m_refresh.request(); });
    Painting::repaintOnThemeChange(this);
    refresh();
}

QList<FlowchartDocument> FlowchartSidebarView::filteredDocuments(
    const QList<FlowchartDocument> &documents, const QString &searchText)
{
    if (searchText.trimmed().isEmpty())
        return documents;
    QList<FlowchartDocument> rows;
    for (const FlowchartDocument &document : documents) {
        if (document.title.contains(searchText, Qt::CaseInsensitive))
            rows.append(document);
    }
    return rows;
}

QWidget *FlowchartSidebarView::buildDocumentsTab()
{
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(tab);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 10, 12, 6);
    auto *caption = new QLabel(QStringLiteral("全部流程图"), header);
    caption->setFont(Painting::font(11, QFont::Bold));
    Painting::onThemeChange(caption, [caption] {
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, Theme::textTertiary());
        caption->setPalette(palette);
    });
    headerLayout->addWidget(caption);
    headerLayout->addStretch();
    {
        const QFont font = Painting::font(11, QFont::DemiBold);
        const QSizeF size = Painting::textSize(QStringLiteral("新建"), font);
        auto *create = new PaintedButton(
            QSize(int(std::ceil(8 + 10 + 4 + size.width() + 8)), int(std::ceil(size.height() + 6))),
            [font, size](QPainter &painter, const QRectF &rect, bool hovered) {
                const QColor fill = Theme::accent();
                Painting::paintRoundedRect(painter, rect, 5, hovered ? fill.darker(110) : fill);
                const QColor text = Painting::textColorOn(fill);
                Painting::paintSymbol(painter, QRectF(rect.left() + 8, rect.center().y() - 5, 10, 10),
                    QStringLiteral("plus"), text, QFont::Bold);
                painter.setFont(font);
                painter.setPen(text);
                painter.drawText(QRectF(rect.left() + 22, rect.top(), size.width() + 1, rect.height()),
                    Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("新建"));
            },
            header);
        create->setObjectName(QStringLiteral("createDocument"));
        connect(create, &QAbstractButton::clicked, this,
            [this] { m_viewModel.createDocument(QStringLiteral("新建流程图")); });
        headerLayout->addWidget(create);
    }
    layout->addWidget(header);

    auto *searchHost = new QWidget(tab);
    auto *searchHostLayout = new QHBoxLayout(searchHost);
    searchHostLayout->setContentsMargins(12, 0, 12, 8);
    m_search = new DocumentSearchField(QStringLiteral("搜索流程图..."), searchHost);
    m_search->setClearable(false);
    m_search->field()->setObjectName(QStringLiteral("documentSearch"));
    connect(m_search, &DocumentSearchField::textEdited, this,
        [this](const QString &text) { m_viewModel.setDocumentSearchText(text); });
    searchHostLayout->addWidget(m_search);
    layout->addWidget(searchHost);
    layout->addWidget(new DividerLine(tab));

    m_list = new QWidget(tab);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(8, 8, 8, 8);
    m_listLayout->setSpacing(4);
    m_listLayout->addStretch();
    layout->addWidget(scrollArea(m_list, tab), 1);
    return tab;
}

QWidget *FlowchartSidebarView::buildShapesTab()
{
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(12, 12 + 8, 12, 12);
    layout->setSpacing(14);
    auto *hint = new QLabel(QStringLiteral("点击图形添加到画布"), content);
    hint->setFont(Painting::font(11, QFont::Bold));
    Painting::onThemeChange(hint, [hint] {
        QPalette palette = hint->palette();
        palette.setColor(QPalette::WindowText, Theme::textTertiary());
        hint->setPalette(palette);
    });
    layout->addWidget(hint);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    const QList<FlowchartShapeType> shapes = allFlowchartShapeTypes();
    for (qsizetype i = 0; i < shapes.size(); ++i) {
        const FlowchartShapeType shape = shapes.at(i);
        const QString name = displayName(shape);
        const QFont font = Painting::font(11, QFont::Medium);
        const double textHeight = Painting::textSize(name, font).height();
        auto *cell = stretchingPaintedButton(int(std::ceil(10 + 32 + 6 + textHeight + 10)),
            [shape, name, font, textHeight](QPainter &painter, const QRectF &rect, bool hovered) {
                Q_UNUSED(hovered);
                Painting::paintRoundedRect(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), 8,
                    Theme::cardBackground(), Theme::strongBorder(), 1);
                const QRectF preview(rect.center().x() - 27, rect.top() + 10, 54, 32);
                const QPainterPath path = previewPath(shape, preview);
                painter.fillPath(FlowchartShapes::fillArea(shape, preview),
                    Painting::withOpacity(Theme::accentSoft(), 0.4));
                QPen pen(Theme::accent(), 1.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
                pen.setMiterLimit(10);
                painter.strokePath(path, pen);
                painter.setFont(font);
                painter.setPen(Theme::textPrimary());
                painter.drawText(QRectF(rect.left() + 4, preview.bottom() + 6, rect.width() - 8, textHeight),
                    Qt::AlignCenter, Painting::elided(name, font, rect.width() - 8));
            },
            content);
        cell->setObjectName(QStringLiteral("shape:") + rawValue(shape));
        cell->setToolTip(QStringLiteral("添加「") + name + QStringLiteral("」"));
        connect(cell, &QAbstractButton::clicked, this, [this, shape] { m_viewModel.addNode(shape); });
        grid->addWidget(cell, int(i / 2), int(i % 2));
    }
    layout->addLayout(grid);
    layout->addStretch();
    return scrollArea(content, this);
}

void FlowchartSidebarView::refresh()
{
    m_pages->setCurrentIndex(m_viewModel.sidebarTab() == FlowchartSidebarTab::documents ? 0 : 1);
    for (PaintedButton *tab : std::as_const(m_tabs))
        tab->update();
    m_search->setText(m_viewModel.documentSearchText());
    rebuildList();
}

QLineEdit *FlowchartSidebarView::searchField() const
{
    return m_search->field();
}

QLineEdit *FlowchartSidebarView::renameField() const
{
    if (!m_renamingId)
        return nullptr;
    DocumentListRow *row = m_rows.value(*m_renamingId);
    return row && row->isRenaming() ? row->renameField() : nullptr;
}

void FlowchartSidebarView::rebuildList()
{
    const QList<FlowchartDocument> shown
        = filteredDocuments(m_viewModel.documents(), m_viewModel.documentSearchText());
    const QString selectedId
        = m_viewModel.selectedDocument() ? m_viewModel.selectedDocument()->id : QString();
    // Rows are kept by id: a row's rename field and its text survive a refresh.
    QHash<QString, DocumentListRow *> previous = std::exchange(m_rows, {});
    QStringList ids;
    for (const FlowchartDocument &document : shown) {
        DocumentListRow *row = previous.take(document.id);
        if (!row) {
            row = new DocumentListRow(document.id, QStringLiteral("图表名称"), m_list);
            row->setObjectName(QStringLiteral("row:") + document.id);
            row->renameField()->setObjectName(QStringLiteral("renameField"));
            const QString id = document.id;
            connect(row, &DocumentListRow::clicked, this, [this, id] {
                if (m_renamingId == id)
                    return;
                for (const FlowchartDocument &candidate : m_viewModel.documents()) {
                    if (candidate.id == id) {
                        m_viewModel.selectDocument(candidate);
                        return;
                    }
                }
            });
            connect(row, &DocumentListRow::contextMenuRequested, this, [this, id](const QPoint &position) {
                for (const FlowchartDocument &candidate : m_viewModel.documents()) {
                    if (candidate.id == id) {
                        showRowMenu(candidate, position);
                        return;
                    }
                }
            });
            connect(row->renameField(), &QLineEdit::textEdited, this,
                [this](const QString &text) { m_renamingTitle = text; });
            connect(row, &DocumentListRow::renameCommitted, this, [this](const QString &text) {
                m_renamingTitle = text;
                commitRename();
            });
        }
        DocumentListRow::Look look;
        look.title = document.title;
        look.dot = colorFromHex(
            FlowchartPalette::defaultLineColorHex(flowchartThemeOrDefault(document.themeId)));
        look.count = QString::number(document.nodes.size()) + QStringLiteral(" 节点");
        look.moreCounts = { QString::number(document.edges.size()) + QStringLiteral(" 连线") };
        look.isSelected = document.id == selectedId;
        if (!(row->look() == look))
            row->setLook(look);
        if (m_renamingId == document.id) {
            if (!row->isRenaming())
                row->startRename(m_renamingTitle);
        } else if (row->isRenaming()) {
            row->endRename();
        }
        m_rows.insert(document.id, row);
        ids.append(document.id);
    }
    for (DocumentListRow *gone : std::as_const(previous)) {
        gone->hide();
        gone->deleteLater();
    }
    if (ids != m_listedIds) {
        // Lay the rows out in order, before the stretch.
        for (const QString &id : std::as_const(ids))
            m_listLayout->removeWidget(m_rows.value(id));
        for (qsizetype i = 0; i < ids.size(); ++i)
            m_listLayout->insertWidget(int(i), m_rows.value(ids.at(i)));
        m_listedIds = ids;
    }
    for (DocumentListRow *row : std::as_const(m_rows))
        row->show();
}

void FlowchartSidebarView::startRename(const FlowchartDocument &document)
{
    // A rename already open elsewhere is dropped with what was typed in it.
    if (m_renamingId && m_rows.value(*m_renamingId))
        m_rows.value(*m_renamingId)->endRename();
    m_renamingTitle = document.title;
    m_renamingId = document.id;
    rebuildList();
}

void FlowchartSidebarView::commitRename()
{
    if (QLineEdit *field = renameField())
        m_renamingTitle = field->text();
    const std::optional<QString> id = std::exchange(m_renamingId, std::nullopt);
    if (id && !m_renamingTitle.trimmed().isEmpty())
        m_viewModel.renameDocument(*id, m_renamingTitle);
    rebuildList();
}

void FlowchartSidebarView::showRowMenu(const FlowchartDocument &document, const QPoint &globalPos)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("重命名"), this, [this, document] { startRename(document); });
    menu->addAction(QStringLiteral("制作副本"), this,
        [this, id = document.id] { m_viewModel.duplicateDocument(id); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("删除流程图"), this,
        [this, id = document.id] { m_viewModel.deleteDocument(id); });
    menu->popup(globalPos);
}

void FlowchartSidebarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    const double barHeight = m_tabs.isEmpty() ? 0 : m_tabs.first()->geometry().bottom() + 9;
    painter.fillRect(QRectF(0, 0, width(), barHeight), Theme::toolbarBackground());
    painter.fillRect(QRectF(width() - 1, 0, 1, height()), Theme::border());
}
