/*
 * Fills the sidebar's chart list from the view model and turns clicks, renames and menu choices
 * into view model calls. No chart data is kept here: the overrides read the documents, the search
 * text and the open chart from the view model when asked. Typed search text goes into the view
 * model first and from there into the filter. Three view model signals bring changes back,
 * separately for the stored documents, the panels and the open chart.
 */
#include "features/flowchart/views/FlowchartDocumentsList.h"

#include "features/flowchart/FlowchartPalette.h"
#include "features/flowchart/FlowchartViewModel.h"

#include "core/DocumentSearch.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"

#include <QHash>
#include <QMenu>

FlowchartDocumentsList::FlowchartDocumentsList(FlowchartViewModel &viewModel, QWidget *parent)
    : DocumentListSidebar({ .title = QStringLiteral("全部流程图"),
                              .newToolTip = {},
                              .searchPlaceholder = QStringLiteral("搜索流程图..."),
                              .renamePlaceholder = QStringLiteral("图表名称"),
                              .emptySymbol = QStringLiteral("doc.text.magnifyingglass") },
        parent, Placement::panelTab)
    , m_viewModel(viewModel)
{
    connect(newButton(), &QAbstractButton::clicked, this,
        [this] { m_viewModel.createDocument(QStringLiteral("新建流程图")); });
    searchField()->setClearable(false);
    // The text is stored in the view model and not used here; searchText(), shownEntries() and
    // emptyStateText() read it back from there.
    connect(searchField(), &DocumentSearchField::textEdited, this,
        [this](const QString &text) { m_viewModel.setDocumentSearchText(text); });
    connect(
        &m_viewModel, &FlowchartViewModel::documentsChanged, this, [this] { requestRefresh(); });
    connect(&m_viewModel, &FlowchartViewModel::panelsChanged, this,
        [this] { refreshIfSearchChanged(); });
    connect(
        &m_viewModel, &FlowchartViewModel::documentChanged, this, [this] { showOpenDocument(); });
    // A virtual call from the base constructor would not reach the overrides below, and they need
    // m_viewModel; here both are in place.
    refresh();
}

QList<FlowchartSummary> FlowchartDocumentsList::filteredDocuments(
    const QList<FlowchartSummary> &documents, const QString &searchText)
{
    return documentsMatchingSearch(documents, searchText, &FlowchartSummary::title);
}

QString FlowchartDocumentsList::emptyStateText() const
{
    return m_viewModel.documentSearchText().isEmpty() ? QStringLiteral("暂无流程图")
                                                      : QStringLiteral("未找到匹配流程图");
}

int FlowchartDocumentsList::documentCount() const
{
    // Counts before the search filter, so a search without matches does not lower it.
    return int(m_viewModel.documents().size());
}

bool FlowchartDocumentsList::isLoading() const
{
    return !m_viewModel.hasLoadedDocuments();
}

QString FlowchartDocumentsList::searchText() const
{
    return m_viewModel.documentSearchText();
}

QList<DocumentListSidebar::Entry> FlowchartDocumentsList::shownEntries() const
{
    const QList<FlowchartSummary> shown
        = filteredDocuments(m_viewModel.documents(), m_viewModel.documentSearchText());
    QList<Entry> entries;
    entries.reserve(shown.size());
    QHash<QString, QColor> dots; // by theme id: thousands of charts share a few themes
    DocumentCountTexts nodes(QStringLiteral(" 节点"));
    DocumentCountTexts edges(QStringLiteral(" 连线"));
    QHash<qsizetype, QStringList> moreCounts; // by edge count, shared as the texts are
    for (const FlowchartSummary &document : shown) {
        auto dot = dots.constFind(document.themeId);
        if (dot == dots.cend()) {
            // classicLight is the fallback for the theme id, and the resulting colour is cached
            // under the id as stored.
            dot = dots.insert(document.themeId,
                colorFromHex(FlowchartPalette::defaultLineColorHex(
                    EnumText::valueOr(document.themeId, FlowchartThemeType::classicLight))));
        }
        Entry &entry = entries.emplace_back();
        entry.id = document.id;
        entry.name = document.title;
        entry.look.title = document.title;
        entry.look.dot = *dot;
        entry.look.count = nodes(document.nodeCount);
        // With 500 charts of 3 edges, the list for 3 is built once and the other 499 entries take
        // a shared copy.
        auto more = moreCounts.constFind(document.edgeCount);
        if (more == moreCounts.cend())
            more = moreCounts.insert(document.edgeCount, { edges(document.edgeCount) });
        entry.look.moreCounts = *more;
    }
    return entries;
}

QString FlowchartDocumentsList::openDocumentId() const
{
    const std::optional<FlowchartDocument> &open = m_viewModel.selectedDocument();
    return open ? open->id : QString();
}

void FlowchartDocumentsList::openDocument(const QString &id)
{
    // An id that is not listed is ignored. The loop ends with the selection, so it does not go on
    // over a list that the call may have changed.
    for (const FlowchartSummary &document : m_viewModel.documents()) {
        if (document.id == id) {
            m_viewModel.selectDocument(id);
            return;
        }
    }
}

void FlowchartDocumentsList::renameDocument(const QString &id, const QString &name)
{
    m_viewModel.renameDocument(id, name);
}

QMenu *FlowchartDocumentsList::buildMenu(const QString &id, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    // The menu deletes itself when it closes, so a caller must not keep the pointer. The actions
    // hold their own copy of id, since they run after this method has returned.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("重命名"), this, [this, id] { startRename(id); });
    menu->addAction(
        QStringLiteral("制作副本"), this, [this, id] { m_viewModel.duplicateDocument(id); });
    menu->addSeparator();
    menu->addAction(
        QStringLiteral("删除流程图"), this, [this, id] { m_viewModel.deleteDocument(id); });
    return menu;
}
