/*
 * Builds the mind-map page and joins its parts through one view model. Widgets write flags and
 * requests into it, its changed signal asks for a refresh, and refresh() carries the flags back to
 * the panels, so no widget moves a panel directly. Keys go from the page's key monitor through
 * decideKey() to an action that runs on a later turn of the event loop. Save paths asked for by
 * the view model and by the toolbar end in the same dialog function.
 */
#include "features/mindmap/views/MindMapMainView.h"

#include "features/mindmap/MindMapViewModel.h"
#include "features/mindmap/views/MindMapCanvasView.h"
#include "features/mindmap/views/MindMapDocumentsSidebar.h"
#include "features/mindmap/views/MindMapInspectorView.h"
#include "features/mindmap/views/MindMapOutlineView.h"
#include "features/mindmap/views/MindMapToolbarView.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/EditableTextField.h"
#include "core/ui/PageKeyMonitor.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/PanelSlide.h"
#include "core/ui/SaveFileDialog.h"
#include "core/ui/SidePanelFrame.h"
#include "state/KeloState.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// What one tab button needs: the value it sets in the view model, and the symbol and title it is
// drawn with.
struct TabLook
{
    MindMapInspectorTab tab;
    QString symbol;
    QString title;
};

// Built on the first call and handed out by reference. The order here is the order of the tabs
// from left to right, and so the index that tabButton() takes.
const QList<TabLook> &tabLooks()
{
    static const QList<TabLook> looks {
        { MindMapInspectorTab::properties, QStringLiteral("slider.horizontal.3"),
            QStringLiteral("样式与属性") },
        { MindMapInspectorTab::outline, QStringLiteral("list.bullet.indent"),
            QStringLiteral("大纲视图") },
    };
    return looks;
}

// Measuring and painting both take their capsule from here, so padding, font and symbol size
// cannot drift apart between the two.
Painting::Capsule tabCapsule(const TabLook &look, bool selected)
{
    Painting::Capsule capsule;
    capsule.text = look.title;
    capsule.font = Fonts::font(12, selected ? QFont::DemiBold : QFont::Medium);
    capsule.padding = QMarginsF(10, 6, 10, 6);
    capsule.symbol = look.symbol;
    capsule.symbolSize = 11;
    capsule.spacing = 5;
    capsule.radius = 6;
    capsule.textColor = selected ? Theme::accent() : Theme::textSecondary();
    capsule.fill = selected ? Theme::accentSoft() : QColor();
    return capsule;
}

} // namespace

MindMapMainView::MindMapMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<MindMapViewModel>())
{
    // The list is read on a worker while the page is built; it arrives once the page exists.
    m_viewModel.loadDocumentsWhenNeeded();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_sidebar = new MindMapDocumentsSidebar(m_viewModel, this);
    // The slide wraps the sidebar and takes its place in the row, so showing and hiding go through
    // setOpen() in refresh() and not through the sidebar itself.
    m_sidebarSlide = new PanelSlide(
        m_sidebar, MindMapDocumentsSidebar::width, PanelSlide::Edge::leading, this);
    row->addWidget(m_sidebarSlide);

    auto *main = new QWidget(this);
    auto *column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolbar = new MindMapToolbarView(m_viewModel, main);
    column->addWidget(m_toolbar);
    auto *work = new QHBoxLayout;
    work->setSpacing(0);
    m_canvas = new MindMapCanvasView(m_viewModel, main);
    // The canvas alone has a stretch factor here, so it takes up the width that the side panel
    // gives free or claims.
    work->addWidget(m_canvas, 1);

    auto *panel = new SidePanelFrame(panelWidth, main);
    m_panel = panel;
    QWidget *header = panel->header();
    QHBoxLayout *headerRow = panel->headerRow();
    headerRow->setContentsMargins(12, 10, 12, 8);
    headerRow->setSpacing(4);
    for (const TabLook &look : tabLooks()) {
        auto *tab = new PaintedButton(
            [look] {
                // Measured in the selected look whatever the tab's state: the font weight differs
                // between the two looks, and the button would otherwise change its width when the
                // selection moves.
                const QSizeF size = Painting::capsuleSize(tabCapsule(look, true));
                // Rounded up so that no part of a pixel is cut off: 71.2 by 27.4 becomes 72 by 28.
                return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
            },
            [this, look](QPainter &painter, const QRectF &rect, bool) {
                // The current tab is looked up at paint time. A repaint is therefore enough to
                // show a new selection, and refresh() relies on that.
                Painting::paintCapsule(
                    painter, rect, tabCapsule(look, m_viewModel.inspectorTab() == look.tab));
            },
            header);
        connect(tab, &QAbstractButton::clicked, this, [this, look] {
            // A click on the tab already shown is dropped, so it sets nothing in the view model.
            if (m_viewModel.inspectorTab() != look.tab)
                m_viewModel.setInspectorTab(look.tab);
        });
        headerRow->addWidget(tab);
        m_tabs.append(tab);
    }
    headerRow->addStretch(1);
    m_close = new PaintedButton(
        QSize(22, 22),
        [](QPainter &painter, const QRectF &rect, bool) {
            // Centres the 11-pixel symbol: in the 22-pixel button the centre is 11, so it runs
            // from 5.5 to 16.5 both ways.
            Painting::paintSymbol(painter,
                QRectF(rect.center() - QPointF(5.5, 5.5), QSizeF(11, 11)), QStringLiteral("xmark"),
                Theme::textTertiary());
        },
        header);
    // Only the flag is cleared here; the panel slides shut when refresh() reads it.
    connect(
        m_close, &QAbstractButton::clicked, this, [this] { m_viewModel.setInspectorOpen(false); });
    headerRow->addWidget(m_close);
    m_panelStack = new QStackedWidget(m_panel);
    m_inspector = new MindMapInspectorView(m_viewModel, m_panelStack);
    // A title or notes still being typed reach the map before it is written.
    state.holdPendingEdits(m_inspector, [inspector = m_inspector] {
        inspector->commitPending();
        return QStringList();
    });
    m_outline = new MindMapOutlineView(m_viewModel, m_panelStack);
    // Both views stay in the stack for the life of the page. Switching tabs only changes which one
    // is current, so the hidden one keeps its fields and scroll position.
    m_panelStack->addWidget(m_inspector);
    m_panelStack->addWidget(m_outline);
    panel->setContent(m_panelStack);
    m_panelSlide = new PanelSlide(m_panel, panelWidth, PanelSlide::Edge::trailing, main);
    work->addWidget(m_panelSlide);
    column->addLayout(work, 1);
    row->addWidget(main, 1);

    // Picture, Markdown and JSON files go where the save dialog says. The dialog holds the
    // window while it is open, as every save dialog of the workbench does: what is written is
    // the map as it was when the export was asked for, so it must not change in between.
    m_viewModel.onChooseSavePath
        = [this](const QString &name, std::function<void(const QString &)> chosen) {
              // The view model hands over a name but no filter, so the PNG filter is fixed here;
              // the toolbar passes a filter of its own below.
              chooseSavePath(name, QStringLiteral("PNG (*.png)"), std::move(chosen));
          };
    m_toolbar->setSavePathRequest([this](const QString &name, const QString &filter,
                                      std::function<void(const QString &)> chosen) {
        chooseSavePath(name, filter, std::move(chosen));
    });

    connect(&m_viewModel, &MindMapViewModel::changed, this, [this] { m_refresh.request(); });
    Painting::repaintOnThemeChange(this);
    // Called directly, so the panels agree with the view model before its first changed signal.
    refresh();
    // Comes after the widgets are made, because decideKey() reads the canvas through m_canvas.
    new PageKeyMonitor(this, [this](QKeyEvent *event) { return handleKey(event); });
}

MindMapMainView::~MindMapMainView()
{
    // The callback captures this page, while the view model is only referenced by it and is not
    // destroyed with it. Left in place, a later request for a path would call into a destroyed
    // page.
    m_viewModel.onChooseSavePath = nullptr;
}

// Without a node the message stays general. With one it gives the title and the number of direct
// children: a node with 2 children that have 3 each is announced with 2, and the closing words
// cover the deeper levels.
QString MindMapMainView::deleteBranchMessage(const std::optional<MindMapNode> &node)
{
    if (!node)
        return QStringLiteral("删除后将同时删除其全部下级子分支内容。");
    const QString title = node->title.isEmpty() ? QStringLiteral("未命名主题") : node->title;
    return QStringLiteral("分支「") + title + QStringLiteral("」包含 ")
        + QString::number(node->children.size())
        + QStringLiteral(" 个子节点，删除后将同时删除其全部下级子分支。");
}

void MindMapMainView::refresh()
{
    // On screen the panels slide in and out; a page coming on screen shows them as they are.
    const bool animated = isVisible();
    m_sidebarSlide->setOpen(m_viewModel.isDocumentsSidebarOpen(), animated);
    m_panelSlide->setOpen(m_viewModel.isInspectorOpen(), animated);
    // The two views are separate classes, so both branches are cast to QWidget * to give the
    // conditional expression one type.
    m_panelStack->setCurrentWidget(m_viewModel.inspectorTab() == MindMapInspectorTab::outline
            ? static_cast<QWidget *>(m_outline)
            : static_cast<QWidget *>(m_inspector));
    // The buttons store no selected state; repainting makes them ask the view model again.
    for (PaintedButton *tab : std::as_const(m_tabs))
        tab->update();
}

void MindMapMainView::finishAnimations()
{
    m_sidebarSlide->finish();
    m_panelSlide->finish();
    m_canvas->finishAnimations();
}

void MindMapMainView::chooseSavePath(const QString &suggestedName, const QString &filter,
    std::function<void(const QString &)> chosen)
{
    // At most one dialog is kept: a new request closes the one still open. m_saveDialog is a
    // QPointer and turns null when the dialog is deleted, so this never follows a stale pointer.
    if (m_saveDialog)
        m_saveDialog->close();
    // The default suffix is whatever follows the last dot: in "map.json" the dot is at 3, and
    // mid(4) gives "json". The suggested name therefore has to carry its extension.
    m_saveDialog = openSaveFileDialog(this,
        { .title = QStringLiteral("导出"),
            .folder = QDir::homePath(),
            .filter = filter,
            .suggestedName = suggestedName,
            .defaultSuffix = suggestedName.mid(suggestedName.lastIndexOf(u'.') + 1) },
        std::move(chosen));
}

void MindMapMainView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Back on the page: no node selected, nothing edited, nothing committed.
    m_viewModel.clearSelection();
}

// Collects the page's present state for the decision table and changes nothing, so it can be asked
// twice for one key, as handleKey() does for the override and the press.
MindMapKeyDecision MindMapMainView::decideKey(int key, Qt::KeyboardModifiers modifiers) const
{
    MindMapKeyInput input;
    input.key = key;
    input.modifiers = modifiers;
    // An open delete question or any of the three sheets counts as a dialog.
    input.dialogOpen = m_viewModel.isDeleteNodeConfirmOpen() || m_viewModel.isImportSheetOpen()
        || m_viewModel.isNewDocumentSheetOpen() || m_viewModel.isExportSheetOpen();
    input.editing = m_viewModel.editingNodeId().has_value();
    input.hasSelection = m_viewModel.selectedNodeId().has_value();
    QWidget *focus = QApplication::focusWidget();
    // The in-place editor is tested before the general text-field test, so that it gets its own
    // focus value. The null check matters too: with no focus widget and no editor, two null
    // pointers would compare equal.
    if (focus && focus == m_canvas->inlineEditor())
        input.focus = MindMapKeyFocus::inlineEditor;
    else if (isEditableTextField(focus))
        input.focus = MindMapKeyFocus::field;
    return MindMapKeys::decide(input);
}

// Qt may offer a key first as a ShortcutOverride and then as a key press. Both are put to the same
// decision, but only the press schedules an action, so one keystroke does not run it twice. False
// leaves the key to the rest of the window.
bool MindMapMainView::handleKey(QKeyEvent *event)
{
    const MindMapKeyDecision decision = decideKey(event->key(), event->modifiers());
    if (!decision.consumed)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Keep the key from window shortcuts: it arrives as a key press, handled below.
        event->accept();
        return true;
    }
    // Remembered at the moment of the press, since the selection can change before the timer
    // fires.
    const std::optional<QString> selected = m_viewModel.selectedNodeId();
    // The zero timer lets the current key event finish first, so an action that ends editing does
    // not run inside the editor's own event handling. With the page as context, the call is
    // dropped if the page is destroyed before then.
    QTimer::singleShot(
        0, this, [this, action = decision.action, selected] { runKeyAction(action, selected); });
    return true;
}

// Only startEditing uses the remembered id; the other actions leave the view model to work on its
// state when they run. The switch has no default, so a compiler that checks enum switches can
// point out an action added later.
void MindMapMainView::runKeyAction(
    MindMapKeyAction action, const std::optional<QString> &selectedId)
{
    switch (action) {
    case MindMapKeyAction::none:
        return;
    case MindMapKeyAction::cancelEditing:
        m_viewModel.cancelEditing();
        return;
    case MindMapKeyAction::commitEditing:
        m_viewModel.commitEditing();
        return;
    case MindMapKeyAction::save:
        m_viewModel.saveCurrentDocument(false);
        return;
    case MindMapKeyAction::undo:
        m_viewModel.undo();
        return;
    case MindMapKeyAction::redo:
        m_viewModel.redo();
        return;
    case MindMapKeyAction::addChild:
        m_viewModel.addChildNode();
        return;
    case MindMapKeyAction::addSibling:
        m_viewModel.addSiblingNode();
        return;
    case MindMapKeyAction::requestDelete:
        m_viewModel.requestDeleteSelectedNode();
        return;
    case MindMapKeyAction::startEditing:
        // With nothing selected at the time of the press there is no node to edit, and the key has
        // no effect.
        if (selectedId)
            m_viewModel.startEditing(*selectedId);
        return;
    case MindMapKeyAction::navigateLeft:
        m_viewModel.navigateSelection(MindMapDirection::left);
        return;
    case MindMapKeyAction::navigateRight:
        m_viewModel.navigateSelection(MindMapDirection::right);
        return;
    case MindMapKeyAction::navigateUp:
        m_viewModel.navigateSelection(MindMapDirection::up);
        return;
    case MindMapKeyAction::navigateDown:
        m_viewModel.navigateSelection(MindMapDirection::down);
        return;
    }
}
