#include "features/mindmap/views/MindMapDocumentsSidebar.h"

#include "features/mindmap/MindMapViewModel.h"
#include "features/mindmap/views/MindMapMenus.h"

#include "core/Fonts.h"
#include "core/RelativeTime.h"
#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/DocumentListWidgets.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>

#include <cmath>

namespace {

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

QSize ceilSize(QSizeF size)
{
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

} // namespace

MindMapDocumentsSidebar::MindMapDocumentsSidebar(MindMapViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    setFixedWidth(width);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 1, 0);
    column->setSpacing(0);

    // Header: title, count badge, "新建".
    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 14, 12, 10);
    headerRow->setSpacing(6);
    auto *title = new PaintedButton(
        [] { return ceilSize(Painting::textSize(QStringLiteral("导图文档"), Fonts::font(13, QFont::Bold))); },
        [](QPainter &painter, const QRectF &rect, bool) {
            painter.setFont(Fonts::font(13, QFont::Bold));
            painter.setPen(Theme::textPrimary());
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("导图文档"));
        },
        header);
    title->setEnabled(false);
    title->setCursor(Qt::ArrowCursor);
    auto *count = new PaintedButton(
        [this] { return ceilSize(Painting::capsuleSize(countCapsule(int(m_viewModel.documents().size())))); },
        [this](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintCapsule(painter, rect, countCapsule(int(m_viewModel.documents().size())));
        },
        header);
    count->setObjectName(QStringLiteral("count"));
    count->setEnabled(false);
    count->setCursor(Qt::ArrowCursor);
    m_new = new PaintedButton([] { return ceilSize(Painting::capsuleSize(newCapsule())); },
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintCapsule(painter, rect, newCapsule());
        },
        header);
    m_new->setToolTip(QStringLiteral("新建导图文档"));
    connect(m_new, &QAbstractButton::clicked, this,
        [this] { m_viewModel.createDocument(QStringLiteral("新建思维导图")); });
    headerRow->addWidget(title);
    headerRow->addWidget(count);
    headerRow->addStretch(1);
    headerRow->addWidget(m_new);
    column->addWidget(header);

    // Search.
    auto *searchHolder = new QWidget(this);
    auto *searchRow = new QHBoxLayout(searchHolder);
    searchRow->setContentsMargins(12, 0, 12, 10);
    m_search = new DocumentSearchField(QStringLiteral("搜索导图..."), searchHolder);
    searchRow->addWidget(m_search);
    column->addWidget(searchHolder);
    connect(m_search, &DocumentSearchField::textEdited, this,
        [this](const QString &text) { m_viewModel.setDocumentSearchText(text); });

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
            look.symbol = QStringLiteral("doc.text.magnifyingglass");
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

    connect(&m_viewModel, &MindMapViewModel::changed, this, [this] { m_refresh.request(); });
    Painting::repaintOnThemeChange(this);
    refresh();
}

QList<MindMapDocument> MindMapDocumentsSidebar::filteredDocuments(
    const QList<MindMapDocument> &documents, const QString &searchText)
{
    if (searchText.trimmed().isEmpty())
        return documents;
    QList<MindMapDocument> matching;
    for (const MindMapDocument &document : documents) {
        if (document.title.contains(searchText, Qt::CaseInsensitive))
            matching.append(document);
    }
    return matching;
}

DocumentListRow *MindMapDocumentsSidebar::row(const QString &id) const
{
    for (DocumentListRow *row : m_rows) {
        if (row->id() == id)
            return row;
    }
    return nullptr;
}

bool MindMapDocumentsSidebar::isEmptyStateShown() const
{
    return !m_empty->isHidden();
}

QString MindMapDocumentsSidebar::emptyStateText() const
{
    return m_viewModel.documentSearchText().isEmpty() ? QStringLiteral("暂无思维导图")
                                                      : QStringLiteral("未找到匹配导图");
}

QString MindMapDocumentsSidebar::countText() const
{
    return QString::number(m_viewModel.documents().size());
}

void MindMapDocumentsSidebar::refresh()
{
    m_search->setText(m_viewModel.documentSearchText());
    const QList<MindMapDocument> shown
        = filteredDocuments(m_viewModel.documents(), m_viewModel.documentSearchText());
    const std::optional<MindMapDocument> &open = m_viewModel.selectedDocument();

    // Rows are kept by id, so an open rename field survives a refresh.
    QHash<QString, DocumentListRow *> previous;
    for (DocumentListRow *row : std::as_const(m_rows))
        previous.insert(row->id(), row);
    QList<DocumentListRow *> rows;
    for (const MindMapDocument &document : shown) {
        DocumentListRow *row = previous.take(document.id);
        if (!row) {
            row = new DocumentListRow(document.id, QStringLiteral("导图名称"), m_list);
            const QString id = document.id;
            connect(row, &DocumentListRow::clicked, this, [this, id, row] {
                if (row->isRenaming())
                    return;
                for (const MindMapDocument &candidate : m_viewModel.documents()) {
                    if (candidate.id == id) {
                        m_viewModel.selectDocument(candidate);
                        return;
                    }
                }
            });
            connect(row, &DocumentListRow::contextMenuRequested, this,
                [this, id, row](const QPoint &position) {
                    buildMenu(id, row)->popup(position);
                });
            connect(row, &DocumentListRow::renameCommitted, this,
                [this](const QString &text) { commitRename(text); });
        }
        DocumentListRow::Look look;
        look.title = document.title;
        look.dot = colorFromHex(MindMapTheme::rootColorHex(document.theme()));
        look.count = QString::number(document.nodeCount) + QStringLiteral(" 节点");
        look.time = relativeTimeText(document.updatedAt);
        look.isSelected = open && open->id == document.id;
        row->setLook(look);
        if (m_renamingId == document.id) {
            if (!row->isRenaming())
                row->startRename(document.title);
        } else if (row->isRenaming()) {
            row->endRename();
        }
        rows.append(row);
    }
    for (DocumentListRow *gone : std::as_const(previous))
        gone->deleteLater();
    // Lay the rows out in order, before the empty state and the stretch.
    for (DocumentListRow *row : std::as_const(rows))
        m_listLayout->removeWidget(row);
    for (int i = 0; i < rows.size(); ++i) {
        m_listLayout->insertWidget(i, rows[i]);
        rows[i]->show();
    }
    m_rows = rows;
    m_empty->setVisible(rows.isEmpty());
    m_empty->refresh();
    if (QWidget *count = findChild<QWidget *>(QStringLiteral("count"))) {
        count->updateGeometry();
        count->update();
    }
    update();
}

QMenu *MindMapDocumentsSidebar::buildMenu(const QString &id, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(addMindMapMenuAction(*menu, QStringLiteral("重命名"), QStringLiteral("pencil")),
        &QAction::triggered, this, [this, id] { startRename(id); });
    connect(addMindMapMenuAction(
                *menu, QStringLiteral("制作副本"), QStringLiteral("plus.square.on.square")),
        &QAction::triggered, this, [this, id] { m_viewModel.duplicateDocument(id); });
    connect(addMindMapMenuAction(
                *menu, QStringLiteral("复制 Markdown 大纲"), QStringLiteral("doc.on.clipboard")),
        &QAction::triggered, this, [this, id] { copyOutline(id); });
    menu->addSeparator();
    connect(addMindMapMenuAction(*menu, QStringLiteral("删除导图"), QStringLiteral("trash"), false,
                Theme::danger()),
        &QAction::triggered, this, [this, id] { m_viewModel.deleteDocument(id); });
    return menu;
}

void MindMapDocumentsSidebar::startRename(const QString &id)
{
    m_renamingId = id;
    if (DocumentListRow *shown = row(id)) {
        for (const MindMapDocument &document : m_viewModel.documents()) {
            if (document.id == id)
                shown->startRename(document.title);
        }
    }
    refresh();
}

void MindMapDocumentsSidebar::commitRename(const QString &text)
{
    const std::optional<QString> id = m_renamingId;
    m_renamingId.reset();
    if (id && !text.trimmed().isEmpty()) {
        const std::optional<MindMapDocument> &open = m_viewModel.selectedDocument();
        bool renamable = open && open->id == *id;
        if (!renamable) {
            for (const MindMapDocument &document : m_viewModel.documents()) {
                if (document.id == *id) {
                    renamable = m_viewModel.selectDocument(document);
                    break;
                }
            }
        }
        if (renamable)
            m_viewModel.renameCurrentDocument(text);
    }
    refresh();
}

void MindMapDocumentsSidebar::copyOutline(const QString &id)
{
    for (const MindMapDocument &document : m_viewModel.documents()) {
        if (document.id == id) {
            m_viewModel.selectDocument(document);
            break;
        }
    }
    QApplication::clipboard()->setText(m_viewModel.markdownOutline());
    if (m_viewModel.onShowToast)
        m_viewModel.onShowToast(QStringLiteral("已复制导图 Markdown 大纲至剪贴板"), ToastKind::success);
}

void MindMapDocumentsSidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    painter.fillRect(QRectF(width - 1, 0, 1, height()), Theme::border());
}
