#include "features/whiteboard/views/WhiteboardProjectsSidebar.h"

#include "features/whiteboard/WhiteboardPanelRules.h"
#include "features/whiteboard/WhiteboardStorageService.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "features/whiteboard/views/WhiteboardCanvasLook.h"

#include "core/Fonts.h"
#include "core/RelativeTime.h"
#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/DocumentListWidgets.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <cmath>

namespace {

QSize ceilSize(QSizeF size)
{
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

Painting::Capsule countCapsule(int count)
{
    Painting::Capsule capsule;
    capsule.text = QString::number(count);
    capsule.font = Fonts::monospaced(10, QFont::Bold);
    capsule.padding = QMarginsF(6, 1, 6, 1);
    capsule.radius = 8;
    capsule.textColor = Theme::accent();
    capsule.fill = Theme::accentSoft();
    return capsule;
}

Painting::Capsule newCapsule()
{
    Painting::Capsule capsule;
    capsule.text = QStringLiteral("新建");
    capsule.font = Fonts::font(11, QFont::DemiBold);
    capsule.padding = QMarginsF(8, 4, 8, 4);
    capsule.symbol = QStringLiteral("plus");
    capsule.symbolSize = 11;
    capsule.symbolWeight = QFont::Bold;
    capsule.spacing = 4;
    capsule.radius = 6;
    capsule.textColor = Painting::textColorOn(Theme::accent());
    capsule.fill = Theme::accent();
    return capsule;
}

Painting::Capsule baseFolderCapsule()
{
    Painting::Capsule capsule;
    capsule.text = QStringLiteral("打开 base 目录");
    capsule.font = Fonts::font(11);
    capsule.symbol = QStringLiteral("folder");
    capsule.symbolSize = 11;
    capsule.spacing = 5;
    capsule.textColor = Theme::textSecondary();
    return capsule;
}

// A painted label that takes no clicks.
PaintedButton *label(PaintedButton::Size size, PaintedButton::Paint paint, QWidget *parent)
{
    auto *button = new PaintedButton(std::move(size), std::move(paint), parent);
    button->setEnabled(false);
    button->setCursor(Qt::ArrowCursor);
    return button;
}

} // namespace

// MARK: WhiteboardProjectsSidebar

WhiteboardProjectsSidebar::WhiteboardProjectsSidebar(WhiteboardViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 1, 0);
    column->setSpacing(0);

    // Header: title, count badge, "新建".
    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 14, 12, 10);
    headerRow->setSpacing(6);
    auto *title = label(
        [] {
            return ceilSize(
                Painting::textSize(QStringLiteral("白板工程"), Fonts::font(13, QFont::Bold)));
        },
        [](QPainter &painter, const QRectF &rect, bool) {
            painter.setFont(Fonts::font(13, QFont::Bold));
            painter.setPen(Theme::textPrimary());
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("白板工程"));
        },
        header);
    m_count = label(
        [this] {
            return ceilSize(
                Painting::capsuleSize(countCapsule(int(m_viewModel.projects().size()))));
        },
        [this](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintCapsule(painter, rect, countCapsule(int(m_viewModel.projects().size())));
        },
        header);
    m_new = new PaintedButton([] { return ceilSize(Painting::capsuleSize(newCapsule())); },
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintCapsule(painter, rect, newCapsule());
        },
        header);
    m_new->setToolTip(QStringLiteral("新建卡片白板工程"));
    connect(m_new, &QAbstractButton::clicked, this, [this] {
        m_viewModel.setNewProjectName(QString());
        m_viewModel.setNewProjectDescription(QString());
        m_viewModel.setNewProjectSheetOpen(true);
    });
    headerRow->addWidget(title);
    headerRow->addWidget(m_count);
    headerRow->addStretch(1);
    headerRow->addWidget(m_new);
    column->addWidget(header);

    // Search.
    auto *searchHolder = new QWidget(this);
    auto *searchRow = new QHBoxLayout(searchHolder);
    searchRow->setContentsMargins(12, 0, 12, 10);
    m_search = new DocumentSearchField(QStringLiteral("搜索白板..."), searchHolder);
    searchRow->addWidget(m_search);
    column->addWidget(searchHolder);
    connect(m_search, &DocumentSearchField::textEdited, this,
        [this](const QString &text) { m_viewModel.setProjectSearchText(text); });

    column->addWidget(new DividerLine(this));

    // The list.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget(scroll);
    m_list->setAutoFillBackground(false);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(8, 8, 8, 8);
    m_listLayout->setSpacing(4);
    m_empty = new EmptyStateView(
        [this] {
            EmptyStateView::Look look;
            look.symbol = QStringLiteral("rectangle.stack.badge.person.crop");
            look.symbolSize = 24;
            look.symbolColor = Theme::textTertiary();
            look.symbolSpacing = 8;
            look.title = emptyStateText();
            look.titleFont = Fonts::font(12);
            look.titleColor = Theme::textTertiary();
            return look;
        },
        m_list);
    m_empty->setInsets(40 - 8);
    m_listLayout->addWidget(m_empty);
    m_listLayout->addStretch(1);
    scroll->setWidget(m_list);
    column->addWidget(scroll, 1);

    column->addWidget(new DividerLine(this));

    // Footer: the store's base folder.
    m_footer = new QWidget(this);
    auto *footerRow = new QHBoxLayout(m_footer);
    footerRow->setContentsMargins(12, 8, 12, 8);
    m_baseFolder = new PaintedButton(
        [] { return ceilSize(Painting::capsuleSize(baseFolderCapsule())); },
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintCapsule(painter, rect, baseFolderCapsule());
        },
        m_footer);
    m_baseFolder->setToolTip(QStringLiteral("在文件管理器中查看工程与资产文件 (base/)"));
    connect(m_baseFolder, &QAbstractButton::clicked, this,
        [this] { m_viewModel.storage().revealBase(); });
    footerRow->addWidget(m_baseFolder);
    footerRow->addStretch(1);
    column->addWidget(m_footer);

    connect(&m_viewModel, &WhiteboardViewModel::changed, this, [this] { m_refresh.request(); });
    Painting::repaintOnThemeChange(this);
    refresh();
}

DocumentListRow *WhiteboardProjectsSidebar::row(const QString &id) const
{
    for (DocumentListRow *row : m_rows) {
        if (row->id() == id)
            return row;
    }
    return nullptr;
}

bool WhiteboardProjectsSidebar::isEmptyStateShown() const
{
    return !m_empty->isHidden();
}

QString WhiteboardProjectsSidebar::emptyStateText() const
{
    // The untrimmed text decides: a search of spaces that lists nothing says no match.
    return m_viewModel.projectSearchText().isEmpty() ? QStringLiteral("暂无卡片白板")
                                                     : QStringLiteral("未找到匹配工程");
}

QString WhiteboardProjectsSidebar::countText() const
{
    return QString::number(m_viewModel.projects().size());
}

void WhiteboardProjectsSidebar::refresh()
{
    m_search->setText(m_viewModel.projectSearchText());
    const QList<WhiteboardProjectMeta> shown = WhiteboardPanelRules::filteredProjects(
        m_viewModel.projects(), m_viewModel.projectSearchText());
    const std::optional<WhiteboardDocument> &open = m_viewModel.currentDocument();

    // Rows are kept by id, so an open rename field survives a refresh.
    QHash<QString, DocumentListRow *> previous;
    for (DocumentListRow *row : std::as_const(m_rows))
        previous.insert(row->id(), row);
    QList<DocumentListRow *> rows;
    for (const WhiteboardProjectMeta &project : shown) {
        DocumentListRow *row = previous.take(project.id);
        if (!row) {
            row = new DocumentListRow(project.id, QStringLiteral("工程名称"), m_list);
            const QString id = project.id;
            connect(row, &DocumentListRow::clicked, this, [this, id, row] {
                if (!row->isRenaming())
                    m_viewModel.openProject(id);
            });
            connect(row, &DocumentListRow::contextMenuRequested, this,
                [this, id, row](const QPoint &position) { buildMenu(id, row)->popup(position); });
            connect(row, &DocumentListRow::renameCommitted, this,
                [this](const QString &text) { commitRename(text); });
        }
        DocumentListRow::Look look;
        look.title = project.name;
        look.tileSymbol = QStringLiteral("rectangle.3.group");
        look.count = QString::number(project.cardCount) + QStringLiteral(" 卡片");
        if (project.connectorCount >= 1)
            look.moreCounts = { QString::number(project.connectorCount) + QStringLiteral(" 连线") };
        look.time = relativeTimeText(project.updatedAt);
        look.isSelected = open && open->id == project.id;
        row->setLook(look);
        if (m_renamingId == project.id) {
            if (!row->isRenaming())
                row->startRename(project.name);
        } else if (row->isRenaming()) {
            row->endRename();
        }
        rows.append(row);
    }
    for (DocumentListRow *gone : std::as_const(previous))
        gone->deleteLater();
    for (DocumentListRow *row : std::as_const(rows))
        m_listLayout->removeWidget(row);
    for (int i = 0; i < rows.size(); ++i) {
        m_listLayout->insertWidget(i, rows[i]);
        rows[i]->show();
    }
    m_rows = rows;
    m_empty->setVisible(rows.isEmpty());
    m_empty->refresh();
    m_count->refresh();
    m_count->update();
    update();
}

QMenu *WhiteboardProjectsSidebar::buildMenu(const QString &id, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("pencil")),
        QStringLiteral("重命名"), this, [this, id] { startRename(id); });
    menu->addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("plus.square.on.square")),
        QStringLiteral("制作副本"), this, [this, id] { m_viewModel.duplicateProject(id); });
    menu->addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("folder")),
        QStringLiteral("在文件管理器中显示"), this,
        [this, id] { m_viewModel.storage().revealInFinder(id); });
    menu->addSeparator();
    menu->addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("trash"), Theme::danger()),
        QStringLiteral("删除工程"), this, [this, id] { m_viewModel.requestDeleteProject(id); });
    return menu;
}

void WhiteboardProjectsSidebar::startRename(const QString &id)
{
    m_renamingId = id;
    if (DocumentListRow *shown = row(id)) {
        for (const WhiteboardProjectMeta &project : m_viewModel.projects()) {
            if (project.id == id)
                shown->startRename(project.name);
        }
    }
    refresh();
}

void WhiteboardProjectsSidebar::commitRename(const QString &text)
{
    const std::optional<QString> id = m_renamingId;
    m_renamingId.reset();
    if (id && !text.trimmed().isEmpty())
        m_viewModel.renameProject(*id, text);
    refresh();
}

void WhiteboardProjectsSidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    painter.fillRect(m_footer->geometry(), Painting::withOpacity(Theme::toolbarBackground(), 0.4));
    painter.fillRect(QRectF(kWidth - 1, 0, 1, height()), Theme::border());
}
