/*
 * Shows the flowchart's side panel: a bar of tabs over two stacked pages, the documents list and a
 * palette whose entries add a shape to the chart. Clicks only change the view model; its changed
 * signal leads through a coalesced refresh back to the page switch and the repainting of the tabs.
 * Which tab counts as current is decided in shownTab alone, for the painting and the page alike.
 * Searching and renaming are handed on to the documents list, which holds that state.
 */
#include "features/flowchart/views/FlowchartSidebarView.h"

#include "features/flowchart/FlowchartShapes.h"
#include "features/flowchart/FlowchartViewModel.h"
#include "features/flowchart/views/FlowchartCanvasOverlays.h"
#include "features/flowchart/views/FlowchartDocumentsList.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/DocumentListWidgets.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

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
    // The one-pixel right margin keeps the children off the column where paintEvent draws the
    // border; without it they could cover the line.
    layout->setContentsMargins(0, 0, 1, 0);
    layout->setSpacing(0);

    auto *tabBar = new QWidget(this);
    tabBar->setAutoFillBackground(false);
    auto *tabLayout = new QHBoxLayout(tabBar);
    tabLayout->setContentsMargins(10, 10, 10, 8);
    tabLayout->setSpacing(4);
    for (const FlowchartSidebarTab tab : EnumText::values<FlowchartSidebarTab>()) {
        const QString title = EnumText::label(tab);
        // Measured in the heavier weight although a tab that isn't current is drawn in medium, so
        // a button keeps its size when the current tab changes.
        const QFont font = Painting::font(12, QFont::DemiBold);
        const QSizeF size = Painting::textSize(title, font);
        // Width is padding, icon, gap, text and padding; height is the text plus 12. A title 24
        // wide and 15 high gives 10 + 11 + 5 + 24 + 10 = 60 by 27. The painter below repeats these
        // offsets, so change them together.
        auto *button = new PaintedButton(
            QSize(int(std::ceil(10 + 11 + 5 + size.width() + 10)),
                int(std::ceil(size.height() + 12))),
            [this, tab, title, size](QPainter &painter, const QRectF &rect, bool) {
                // Asked at each painting rather than captured, so a plain update() is enough to
                // move the highlight.
                const bool current = shownTab() == tab;
                if (current)
                    Painting::paintRoundedRect(painter, rect, 6, Theme::accentSoft());
                const QColor color = current ? Theme::accent() : Theme::textSecondary();
                Painting::paintSymbol(painter,
                    QRectF(rect.left() + 10, rect.center().y() - 5.5, 11, 11), EnumText::icon(tab),
                    color);
                painter.setFont(Painting::font(12, current ? QFont::DemiBold : QFont::Medium));
                painter.setPen(color);
                // The text starts at 26, which is the padding, icon and gap from above (10 + 11 +
                // 5). The 2 extra pixels of width leave some room for rounding.
                painter.drawText(
                    QRectF(rect.left() + 26, rect.top(), size.width() + 2, rect.height()),
                    Qt::AlignVCenter | Qt::AlignLeft, title);
            },
            tabBar);
        button->setObjectName(QStringLiteral("tab:") + EnumText::text(tab));
        // Stores the wish only. While no chart is open, shownTab keeps answering with the
        // documents tab, whatever was clicked.
        connect(button, &QAbstractButton::clicked, this,
            [this, tab] { m_viewModel.setSidebarTab(tab); });
        m_tabs.append(button);
        tabLayout->addWidget(button);
    }
    tabLayout->addStretch();
    layout->addWidget(tabBar);
    layout->addWidget(new DividerLine(this));

    m_pages = new QStackedWidget(this);
    m_documents = new FlowchartDocumentsList(viewModel, this);
    // The order of these two calls fixes the page numbers that refresh uses: 0 for the documents,
    // 1 for the shapes.
    m_pages->addWidget(m_documents);
    m_pages->addWidget(buildShapesTab());
    layout->addWidget(m_pages, 1);

    connect(&viewModel, &FlowchartViewModel::changed, this, [this] { m_refresh.request(); });
    Painting::repaintOnThemeChange(this);
    refresh();
}

QWidget *FlowchartSidebarView::buildShapesTab()
{
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(12, 12 + 8, 12, 12);
    layout->setSpacing(14);
    auto *hint = new QLabel(QStringLiteral("点击图形添加到画布"), content);
    hint->setFont(Painting::font(11, QFont::Bold));
    Painting::followThemeColor(hint, [] { return Theme::textTertiary(); });
    layout->addWidget(hint);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    const QList<FlowchartShapeType> shapes = EnumText::values<FlowchartShapeType>();
    for (qsizetype i = 0; i < shapes.size(); ++i) {
        const FlowchartShapeType shape = shapes.at(i);
        const QString name = EnumText::label(shape);
        const QFont font = Painting::font(11, QFont::Medium);
        const double textHeight = Painting::textSize(name, font).height();
        // The height adds up as the painter spends it: with text 14 high it is 10 + 32 + 6 + 14 +
        // 10 = 72, where the preview covers 10 to 42 and the name 48 to 62. The width is left to
        // the grid column.
        auto *cell = stretchingPaintedButton(
            int(std::ceil(10 + 32 + 6 + textHeight + 10)),
            [shape, name, font, textHeight](QPainter &painter, const QRectF &rect, bool hovered) {
                Q_UNUSED(hovered);
                // Moving the edge in by half a pixel keeps the whole one-pixel border inside the
                // cell, where it isn't clipped.
                Painting::paintRoundedRect(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), 8,
                    Theme::cardBackground(), Theme::strongBorder(), 1);
                const QRectF preview(rect.center().x() - 27, rect.top() + 10, 54, 32);
                const QPainterPath path = previewPath(shape, preview);
                painter.fillPath(FlowchartShapes::fillArea(shape, preview),
                    Painting::withOpacity(Theme::accentSoft(), 0.4));
                QPen pen(Theme::accent(), 1.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
                // Qt's default miter limit of 2 would cut off sharp corners; the higher limit lets
                // them keep their points.
                pen.setMiterLimit(10);
                painter.strokePath(path, pen);
                painter.setFont(font);
                painter.setPen(Theme::textPrimary());
                // The name is shortened to the same width as its rectangle, 4 pixels in from each
                // side, so a long one ends in an ellipsis instead of running over the border.
                painter.drawText(
                    QRectF(rect.left() + 4, preview.bottom() + 6, rect.width() - 8, textHeight),
                    Qt::AlignCenter, Painting::elided(name, font, rect.width() - 8));
            },
            content);
        cell->setObjectName(QStringLiteral("shape:") + EnumText::text(shape));
        cell->setToolTip(QStringLiteral("添加「") + name + QStringLiteral("」"));
        connect(
            cell, &QAbstractButton::clicked, this, [this, shape] { m_viewModel.addNode(shape); });
        // Fills two columns row by row: entry 5 goes to row 5 / 2 = 2 and column 5 % 2 = 1. An odd
        // number of shapes leaves the last cell on the right empty.
        grid->addWidget(cell, int(i / 2), int(i % 2));
    }
    layout->addLayout(grid);
    layout->addStretch();
    return transparentScrollArea(content, this);
}

// Without an open chart there is nothing to add shapes to, so the documents tab is shown. The view
// model's own choice isn't overwritten and takes effect again once a chart is open.
FlowchartSidebarTab FlowchartSidebarView::shownTab() const
{
    return m_viewModel.selectedDocument() ? m_viewModel.sidebarTab()
                                          : FlowchartSidebarTab::documents;
}

void FlowchartSidebarView::refresh()
{
    m_pages->setCurrentIndex(shownTab() == FlowchartSidebarTab::documents ? 0 : 1);
    // The tabs paint their highlight from shownTab, so each needs repainting even if only the open
    // chart changed. std::as_const keeps the loop from detaching the shared list.
    for (PaintedButton *tab : std::as_const(m_tabs))
        tab->update();
}

QLineEdit *FlowchartSidebarView::searchField() const
{
    return m_documents->searchField()->field();
}

// Reads the rows the list shows at the moment, so the ids follow its order and its filtering.
QStringList FlowchartSidebarView::listedIds() const
{
    QStringList ids;
    for (const DocumentListSidebar::Entry &row : m_documents->shownRows())
        ids.append(row.id);
    return ids;
}

const std::optional<QString> &FlowchartSidebarView::renamingDocumentId() const
{
    return m_documents->renamingId();
}

QLineEdit *FlowchartSidebarView::renameField() const
{
    return m_documents->renameField();
}

void FlowchartSidebarView::startRename(const FlowchartDocument &document)
{
    m_documents->startRename(document.id);
}

void FlowchartSidebarView::commitRename()
{
    m_documents->commitRename();
}

void FlowchartSidebarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    // QRect::bottom() is the last row inside the button, so 9 stands for that missing pixel and
    // the tab bar's bottom margin of 8. A button at 10 with height 27 has bottom 36, giving 45 =
    // 10 + 27 + 8. The button's coordinates are relative to the tab bar, which works because the
    // bar starts at the top of this panel.
    const double barHeight = m_tabs.isEmpty() ? 0 : m_tabs.first()->geometry().bottom() + 9;
    painter.fillRect(QRectF(0, 0, width(), barHeight), Theme::toolbarBackground());
    // Painted last so that the border also runs down past the toolbar strip filled above.
    painter.fillRect(QRectF(width() - 1, 0, 1, height()), Theme::border());
}
