/*
 * Fills the shared document list with the stored mind maps and turns what the user does in it into
 * calls on the view model. The view model holds the maps, the search text and the open document;
 * the overrides read them afresh at each call, so no second copy has to be kept in step here.
 * Buttons, the search field and the menu act on the view model, whose signals then bring the list
 * up to date. Renaming works on the open document, so it opens the requested map first.
 */
#include "features/mindmap/views/MindMapDocumentsSidebar.h"

#include "features/mindmap/MindMapViewModel.h"
#include "features/mindmap/views/MindMapMenus.h"

#include "core/DocumentSearch.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QMenu>

MindMapDocumentsSidebar::MindMapDocumentsSidebar(MindMapViewModel &viewModel, QWidget *parent)
    : DocumentListSidebar({ .title = QStringLiteral("导图文档"),
                              .newToolTip = QStringLiteral("新建导图文档"),
                              .searchPlaceholder = QStringLiteral("搜索导图..."),
                              .renamePlaceholder = QStringLiteral("导图名称"),
                              .emptySymbol = QStringLiteral("doc.text.magnifyingglass") },
        parent)
    , m_viewModel(viewModel)
{
    connect(newButton(), &QAbstractButton::clicked, this,
        [this] { m_viewModel.createDocument(QStringLiteral("新建思维导图")); });
    connect(searchField(), &DocumentSearchField::textEdited, this,
        [this](const QString &text) { m_viewModel.setDocumentSearchText(text); });
    connect(&m_viewModel, &MindMapViewModel::documentsChanged, this, [this] { requestRefresh(); });
    connect(
        &m_viewModel, &MindMapViewModel::panelsChanged, this, [this] { refreshIfSearchChanged(); });
    connect(&m_viewModel, &MindMapViewModel::documentChanged, this, [this] { showOpenDocument(); });
    // The signals connected above report only later changes, so the first fill is made by hand. It
    // belongs in this constructor's body: while the base class is being constructed, virtual calls
    // do not yet reach the overrides below.
    refresh();
}

QList<MindMapSummary> MindMapDocumentsSidebar::filteredDocuments(
    const QList<MindMapSummary> &documents, const QString &searchText)
{
    return documentsMatchingSearch(documents, searchText, &MindMapSummary::title);
}

QString MindMapDocumentsSidebar::emptyStateText() const
{
    // Without a search text an empty list means that no maps are stored; with one, the filter may
    // merely have matched none of them.
    return m_viewModel.documentSearchText().isEmpty() ? QStringLiteral("暂无思维导图")
                                                      : QStringLiteral("未找到匹配导图");
}

int MindMapDocumentsSidebar::documentCount() const
{
    // Counts all stored maps, not the rows the search leaves.
    return int(m_viewModel.documents().size());
}

bool MindMapDocumentsSidebar::isLoading() const
{
    return !m_viewModel.hasLoadedDocuments();
}

QString MindMapDocumentsSidebar::searchText() const
{
    return m_viewModel.documentSearchText();
}

QList<DocumentListSidebar::Entry> MindMapDocumentsSidebar::shownEntries() const
{
    const QList<MindMapSummary> shown
        = filteredDocuments(m_viewModel.documents(), m_viewModel.documentSearchText());
    QList<Entry> entries;
    entries.reserve(shown.size());
    QHash<QString, QColor> dots; // by theme id: thousands of maps share a few themes
    DocumentCountTexts nodes(QStringLiteral(" 节点"));
    for (const MindMapSummary &document : shown) {
        // The first map of a theme works out the root colour and later ones reuse it: 1000 maps in
        // 3 themes need 3 conversions.
        auto dot = dots.constFind(document.themeId);
        if (dot == dots.cend())
            dot = dots.insert(
                document.themeId, colorFromHex(MindMapTheme::rootColorHex(document.theme())));
        // The reference holds only until the list grows again, so the entry is filled completely
        // within this pass.
        Entry &entry = entries.emplace_back();
        entry.id = document.id;
        entry.name = document.title;
        entry.look.title = document.title;
        entry.look.dot = *dot;
        entry.look.count = nodes(document.nodeCount);
        entry.look.updatedAt = document.updatedAt;
    }
    return entries;
}

QString MindMapDocumentsSidebar::openDocumentId() const
{
    const std::optional<MindMapDocument> &open = m_viewModel.selectedDocument();
    return open ? open->id : QString();
}

bool MindMapDocumentsSidebar::selectDocument(const QString &id)
{
    // An id that is not in the list is refused before the view model is asked, so a menu left over
    // from a deleted map opens nothing.
    for (const MindMapSummary &document : m_viewModel.documents()) {
        if (document.id == id)
            return m_viewModel.selectDocument(id);
    }
    return false;
}

void MindMapDocumentsSidebar::openDocument(const QString &id)
{
    selectDocument(id);
}

void MindMapDocumentsSidebar::renameDocument(const QString &id, const QString &name)
{
    const std::optional<MindMapDocument> &open = m_viewModel.selectedDocument();
    // renameCurrentDocument() takes no id, so another map must be opened first. When that fails
    // nothing is renamed; going on would give the name to whichever map is open.
    if ((open && open->id == id) || selectDocument(id))
        m_viewModel.renameCurrentDocument(name);
}

QMenu *MindMapDocumentsSidebar::buildMenu(const QString &id, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    // The menu deletes itself once closed, so a caller must not use the pointer after that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The actions fire after this method has returned, so each keeps its own copy of the id.
    connect(addMindMapMenuAction(*menu, QStringLiteral("重命名"), QStringLiteral("pencil")),
        &QAction::triggered, this, [this, id] { startRename(id); });
    connect(addMindMapMenuAction(
                *menu, QStringLiteral("制作副本"), QStringLiteral("plus.square.on.square")),
        &QAction::triggered, this, [this, id] { m_viewModel.duplicateDocument(id); });
    connect(addMindMapMenuAction(
                *menu, QStringLiteral("复制 Markdown 大纲"), QStringLiteral("doc.on.clipboard")),
        &QAction::triggered, this, [this, id] { copyOutline(id); });
    menu->addSeparator();
    connect(addMindMapMenuAction(
                *menu, QStringLiteral("删除导图"), QStringLiteral("trash"), false, Theme::danger()),
        &QAction::triggered, this, [this, id] { m_viewModel.deleteDocument(id); });
    return menu;
}

void MindMapDocumentsSidebar::copyOutline(const QString &id)
{
    selectDocument(id);
    QApplication::clipboard()->setText(m_viewModel.markdownOutline());
    if (m_viewModel.onShowToast)
        m_viewModel.onShowToast(
            QStringLiteral("已复制导图 Markdown 大纲至剪贴板"), ToastKind::success);
}
