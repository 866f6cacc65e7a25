/*
 * Fills the generic document list with whiteboards and passes its actions on to the view model.
 * The base class supplies the header, search field and rows, and asks for their content through
 * the overrides, which read the view model each time and keep no copy of the boards. User input
 * goes the other way: search text, opening, renaming and menu choices are written to the view
 * model, whose signals then bring the list up to date. The footer with the base folder button is
 * added here and tinted in paintEvent().
 */
#include "features/whiteboard/views/WhiteboardProjectsSidebar.h"

#include "features/whiteboard/WhiteboardPanelRules.h"
#include "features/whiteboard/WhiteboardStorageService.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "features/whiteboard/views/WhiteboardCanvasLook.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// This is handed to the button as a function, not as a finished capsule, so each call reads the
// theme's current text colour.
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

} // namespace

WhiteboardProjectsSidebar::WhiteboardProjectsSidebar(
    WhiteboardViewModel &viewModel, QWidget *parent)
    : DocumentListSidebar({ .title = QStringLiteral("白板工程"),
                              .newToolTip = QStringLiteral("新建卡片白板工程"),
                              .searchPlaceholder = QStringLiteral("搜索白板..."),
                              .renamePlaceholder = QStringLiteral("工程名称"),
                              .emptySymbol = QStringLiteral("rectangle.stack.badge.person.crop") },
        parent)
    , m_viewModel(viewModel)
{
    // The name and description are emptied before the flag is raised, because raising it is what
    // makes the page present the sheet; a draft left from an earlier sheet must be gone by then.
    connect(newButton(), &QAbstractButton::clicked, this, [this] {
        m_viewModel.setNewProjectName(QString());
        m_viewModel.setNewProjectDescription(QString());
        m_viewModel.setNewProjectSheetOpen(true);
    });
    // Typing only stores the text in the view model. The rows follow through the panelsChanged
    // connection below, so a search text set from elsewhere takes the same path.
    connect(searchField(), &DocumentSearchField::textEdited, this,
        [this](const QString &text) { m_viewModel.setProjectSearchText(text); });

    column()->addWidget(new DividerLine(this));

    // Footer: the store's base folder.
    m_footer = new QWidget(this);
    auto *footerRow = new QHBoxLayout(m_footer);
    footerRow->setContentsMargins(12, 8, 12, 8);
    m_baseFolder = PaintedButton::forCapsule(baseFolderCapsule, m_footer);
    m_baseFolder->setToolTip(QStringLiteral("在文件管理器中查看工程与资产文件 (base/)"));
    connect(m_baseFolder, &QAbstractButton::clicked, this,
        [this] { m_viewModel.storage().revealBase(); });
    footerRow->addWidget(m_baseFolder);
    footerRow->addStretch(1);
    column()->addWidget(m_footer);

    // Each signal gets the smallest reaction that suits it. A change to the boards asks for a
    // refresh; panelsChanged also reports things unrelated to the list, so it counts only if the
    // search text differs; a document change concerns which board is open.
    connect(
        &m_viewModel, &WhiteboardViewModel::projectsChanged, this, [this] { requestRefresh(); });
    connect(&m_viewModel, &WhiteboardViewModel::panelsChanged, this,
        [this] { refreshIfSearchChanged(); });
    connect(
        &m_viewModel, &WhiteboardViewModel::documentChanged, this, [this] { showOpenDocument(); });
    // The first fill has to happen here. While the base constructor runs, virtual calls do not
    // reach this class's overrides, and m_viewModel is not yet bound.
    refresh();
}

QString WhiteboardProjectsSidebar::emptyStateText() const
{
    // The untrimmed text decides: a search of spaces that lists nothing says no match.
    return m_viewModel.projectSearchText().isEmpty() ? QStringLiteral("暂无卡片白板")
                                                     : QStringLiteral("未找到匹配工程");
}

int WhiteboardProjectsSidebar::documentCount() const
{
    // This counts all boards, not the matches: with 10 boards and a search that leaves 3 rows it
    // still returns 10.
    return int(m_viewModel.projects().size());
}

QString WhiteboardProjectsSidebar::searchText() const
{
    return m_viewModel.projectSearchText();
}

QList<DocumentListSidebar::Entry> WhiteboardProjectsSidebar::shownEntries() const
{
    const QList<WhiteboardProjectMeta> shown = WhiteboardPanelRules::filteredProjects(
        m_viewModel.projects(), m_viewModel.projectSearchText());
    QList<Entry> entries;
    entries.reserve(shown.size());
    DocumentCountTexts cards(QStringLiteral(" 卡片"));
    DocumentCountTexts connectors(QStringLiteral(" 连线"));
    for (const WhiteboardProjectMeta &project : shown) {
        // The reference is used only within its own iteration, since adding to a list may move its
        // elements.
        Entry &entry = entries.emplace_back();
        entry.id = project.id;
        entry.name = project.name;
        entry.look.title = project.name;
        entry.look.tileSymbol = QStringLiteral("rectangle.3.group");
        entry.look.count = cards(project.cardCount);
        // The card count is set even when it is 0, but connectors appear only from 1 up: a board
        // with 5 cards and no connectors carries the card count alone.
        if (project.connectorCount >= 1)
            entry.look.moreCounts = { connectors(project.connectorCount) };
        entry.look.updatedAt = project.updatedAt;
    }
    return entries;
}

QString WhiteboardProjectsSidebar::openDocumentId() const
{
    const std::optional<WhiteboardDocument> &open = m_viewModel.currentDocument();
    // An empty id tells the base class that no board is open.
    return open ? open->id : QString();
}

void WhiteboardProjectsSidebar::openDocument(const QString &id)
{
    m_viewModel.openProject(id);
}

void WhiteboardProjectsSidebar::renameDocument(const QString &id, const QString &name)
{
    m_viewModel.renameProject(id, name);
}

QMenu *WhiteboardProjectsSidebar::buildMenu(const QString &id, QWidget *parent)
{
    // The menu destroys itself once closed. Its actions capture the id by value, because the
    // caller's string may be gone by the time one is chosen.
    auto *menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("pencil")),
        QStringLiteral("重命名"), this, [this, id] { startRename(id); });
    menu->addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("plus.square.on.square")),
        QStringLiteral("制作副本"), this, [this, id] { m_viewModel.duplicateProject(id); });
    menu->addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("folder")),
        QStringLiteral("在文件管理器中显示"), this,
        [this, id] { m_viewModel.storage().revealInFileManager(id); });
    menu->addSeparator();
    // Unlike the copy action above, this one only files a request; the board stays until the
    // page's confirmation sheet is accepted.
    menu->addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("trash"), Theme::danger()),
        QStringLiteral("删除工程"), this, [this, id] { m_viewModel.requestDeleteProject(id); });
    return menu;
}

void WhiteboardProjectsSidebar::paintEvent(QPaintEvent *event)
{
    // The base paints first, so the footer's tint at 40 % lies over its background. Child widgets
    // are painted after their parent, which leaves the button on top of the tint.
    DocumentListSidebar::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(m_footer->geometry(), Painting::withOpacity(Theme::toolbarBackground(), 0.4));
}
