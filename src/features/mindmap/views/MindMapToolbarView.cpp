/*
 * Builds the mind-map page's toolbar on top of the shared document toolbar and ties each control
 * to the view model. Clicks and menu items call the view model, and its changed signal comes back
 * through m_refresh to refresh(), which reads the current state again, so no copy of that state is
 * kept here. The two menus are filled by builder callbacks. Text exports take their content from
 * the view model first, then ask for a path through the save-path request and hand both back to
 * the view model.
 */
#include "features/mindmap/views/MindMapToolbarView.h"

#include "features/mindmap/MindMapViewModel.h"
#include "features/mindmap/views/MindMapMenus.h"

#include "core/Fonts.h"
#include "core/ShortcutText.h"
#include "core/Theme.h"
#include "core/ui/DiagramToolbar.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMenu>

// The base class is constructed before m_viewModel is set, so these callbacks capture the
// constructor's viewModel parameter and not this. They refer to the view model itself, which
// therefore has to outlive the toolbar.
MindMapToolbarView::MindMapToolbarView(MindMapViewModel &viewModel, QWidget *parent)
    : DiagramDocumentToolbar(
        {
            .isListOpen = [&viewModel] { return viewModel.isDocumentsSidebarOpen(); },
            .toggleList =
                [&viewModel] {
                    // The new value is the opposite of the state read at the click, so it stays
                    // right when the sidebar was opened or closed from elsewhere.
                    viewModel.setDocumentsSidebarOpen(!viewModel.isDocumentsSidebarOpen());
                },
            .current = [&viewModel]() -> std::optional<DiagramTitleEditor::Document> {
                const std::optional<MindMapDocument> &document = viewModel.selectedDocument();
                // With no map open the title editor gets no document at all, not one with an empty
                // title.
                if (!document)
                    return std::nullopt;
                return DiagramTitleEditor::Document { document->id, document->title };
            },
            .titleToolTip = QStringLiteral("点击重命名导图"),
            .titlePlaceholder = QStringLiteral("导图名称"),
            .rename
            = [&viewModel](const QString &title) { viewModel.renameCurrentDocument(title); },
            .undoToolTip = withShortcut(QStringLiteral("撤销"), Qt::CTRL | Qt::Key_Z),
            .redoToolTip = withShortcut(QStringLiteral("重做"), Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
            .undo = [&viewModel] { viewModel.undo(); },
            .redo = [&viewModel] { viewModel.redo(); },
        },
        parent)
    , m_viewModel(viewModel)
{
    QHBoxLayout *row = this->row();
    // The stretch takes the free width after the base's own controls and pushes the group below to
    // the right edge.
    row->addStretch(1);

    // Right: status, save, theme, import, export, panel.
    auto *right = new QHBoxLayout;
    right->setSpacing(8);
    // The status view gets two callbacks instead of values: whether there are unsaved changes, and
    // the text to show. Both ask the view model when called, so refresh() has nothing to pass
    // along.
    m_status = new SaveStatusView([this] { return m_viewModel.hasUnsavedChanges(); },
        [this] {
            // Until the list is read, no map may be open yet.
            if (!m_viewModel.selectedDocument() && !m_viewModel.hasLoadedDocuments())
                return QStringLiteral("正在加载…");
            // Also reached with no map open once the list has been read, for example when it is
            // empty, so the loading text cannot stay up forever.
            return m_viewModel.hasUnsavedChanges() ? QStringLiteral("未保存更改")
                                                   : m_viewModel.lastSavedTimeString();
        },
        this);
    right->addWidget(m_status);

    m_save = DiagramToolbar::chip(
        QStringLiteral("tray.and.arrow.down"), QStringLiteral("保存"), {}, this);
    // The tooltip only shows the key combination; the connection below handles the click alone.
    m_save->setToolTip(withShortcut(QStringLiteral("立即保存导图"), Qt::CTRL | Qt::Key_S));
    connect(m_save, &QAbstractButton::clicked, this,
        [this] { m_viewModel.saveCurrentDocument(false); });
    right->addWidget(m_save);

    // The icon's colour is a callback, so it can follow the current theme's root colour after the
    // theme changes without the button being built again.
    m_themeMenu = DiagramToolbar::menuButton(
        QStringLiteral("paintpalette.fill"),
        [this] { return colorFromHex(MindMapTheme::rootColorHex(m_viewModel.currentTheme())); },
        QStringLiteral("主题"), this);
    m_themeMenu->setToolTip(QStringLiteral("选择思维导图主题风格"));
    // The menu's entries come from a callback, so the check mark reflects the theme at the time
    // the builder runs, not the one at construction.
    m_themeMenu->setMenuBuilder([this](QMenu &menu) { buildThemeMenu(menu); });
    right->addWidget(m_themeMenu);

    m_import
        = DiagramToolbar::chip(QStringLiteral("arrow.down.doc"), QStringLiteral("导入"), {}, this);
    m_import->setToolTip(QStringLiteral("导入 Markdown 大纲文件或文本"));
    // The click only sets state in the view model; no file or text is read here.
    connect(m_import, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setImportSheetOpen(true); });
    right->addWidget(m_import);

    m_exportMenu = DiagramToolbar::menuButton(
        QStringLiteral("square.and.arrow.up"), {}, QStringLiteral("导出"), this);
    m_exportMenu->setToolTip(QStringLiteral("导出思维导图大纲或文件"));
    m_exportMenu->setMenuBuilder([this](QMenu &menu) { buildExportMenu(menu); });
    right->addWidget(m_exportMenu);

    right->addSpacing(2);
    right->addWidget(DiagramToolbar::divider(16, this));
    right->addSpacing(2);

    // Unlike the save and import chips, this one gets a state callback, which ties it to whether
    // the inspector is open.
    m_panelToggle = DiagramToolbar::chip(
        QStringLiteral("sidebar.right"), QStringLiteral("面板"),
        [this] { return m_viewModel.isInspectorOpen(); }, this);
    connect(m_panelToggle, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setInspectorOpen(!m_viewModel.isInspectorOpen()); });
    right->addWidget(m_panelToggle);
    row->addLayout(right);

    // The signal only requests a refresh through m_refresh and does not run refresh() itself. With
    // this as the context object, Qt drops the connection when the toolbar is destroyed.
    connect(&m_viewModel, &MindMapViewModel::changed, this, [this] { m_refresh.request(); });
    Painting::repaintOnThemeChange(this);
    // This has to come last: refresh() dereferences the status view and every button created
    // above. It also sets the first tooltips of the two panel toggles, which the constructor
    // leaves out.
    refresh();
}

void MindMapToolbarView::refresh()
{
    title()->refresh();
    // The tooltip names what a click would do next, so an open list offers to collapse and a
    // closed one to expand.
    sidebarToggle()->setToolTip(m_viewModel.isDocumentsSidebarOpen()
            ? QStringLiteral("收起导图列表")
            : QStringLiteral("展开导图列表"));
    m_panelToggle->setToolTip(m_viewModel.isInspectorOpen() ? QStringLiteral("收起属性大纲面板")
                                                            : QStringLiteral("展开属性大纲面板"));
    m_status->refresh();
    // These buttons depend on view-model state through callbacks, so they are told to repaint even
    // when none of their own properties changed. update() only schedules the paint, and Qt merges
    // repeated requests.
    for (PaintedButton *button : { sidebarToggle(), undoButton(), redoButton(), m_save, m_themeMenu,
             m_import, m_exportMenu, m_panelToggle })
        button->update();
}

// Adds one entry per theme value and marks the one equal to the current theme.
void MindMapToolbarView::buildThemeMenu(QMenu &menu)
{
    const MindMapThemeType current = m_viewModel.currentTheme();
    for (MindMapThemeType theme : EnumText::values<MindMapThemeType>()) {
        QAction *action
            = addMindMapMenuAction(menu, EnumText::label(theme), QString(), theme == current);
        // The theme is captured by value because the loop variable is gone by the time the action
        // is triggered.
        connect(
            action, &QAction::triggered, this, [this, theme] { m_viewModel.applyTheme(theme); });
    }
}

// Above the separator are the image actions, which go straight to the view model. Below it are the
// text actions, which go through this class for the clipboard, the toast or the save dialog.
void MindMapToolbarView::buildExportMenu(QMenu &menu)
{
    connect(
        addMindMapMenuAction(menu, QStringLiteral("导出为图片 (.png)"), QStringLiteral("photo")),
        &QAction::triggered, this, [this] { m_viewModel.exportPNG(); });
    connect(addMindMapMenuAction(
                menu, QStringLiteral("复制图片到剪贴板"), QStringLiteral("doc.on.doc")),
        &QAction::triggered, this, [this] { m_viewModel.copyImageToClipboard(); });
    menu.addSeparator();
    connect(addMindMapMenuAction(menu, QStringLiteral("复制 Markdown 大纲到剪贴板"),
                QStringLiteral("doc.on.clipboard")),
        &QAction::triggered, this, &MindMapToolbarView::copyOutline);
    connect(addMindMapMenuAction(menu, QStringLiteral("导出为 Markdown 文件 (.md)"),
                QStringLiteral("arrow.down.doc")),
        &QAction::triggered, this, &MindMapToolbarView::exportMarkdownFile);
    connect(addMindMapMenuAction(
                menu, QStringLiteral("导出为 JSON 文件 (.json)"), QStringLiteral("curlybraces")),
        &QAction::triggered, this, &MindMapToolbarView::exportJSONFile);
}

void MindMapToolbarView::copyOutline()
{
    QApplication::clipboard()->setText(m_viewModel.markdownOutline());
    // The toast callback may be unset, so it is tested first; the outline is on the clipboard
    // either way.
    if (m_viewModel.onShowToast)
        m_viewModel.onShowToast(
            QStringLiteral("已复制导图 Markdown 大纲至剪贴板"), ToastKind::success);
}

// The menu connects to this function without parameters because QAction::triggered carries a
// checked flag: connected directly to exportTextFile(bool), that flag would be taken as the json
// choice.
void MindMapToolbarView::exportMarkdownFile()
{
    exportTextFile(false);
}

void MindMapToolbarView::exportJSONFile()
{
    exportTextFile(true);
}

void MindMapToolbarView::exportTextFile(bool json)
{
    // The text of the map open at the click, whatever is open when the dialog closes.
    const std::optional<MindMapViewModel::TextExport> exported = m_viewModel.prepareTextFileExport(
        json ? MindMapViewModel::TextExportKind::json : MindMapViewModel::TextExportKind::markdown);
    // Without prepared text or without a save-path request the export ends silently, and no dialog
    // is asked for.
    if (!exported || !m_savePath)
        return;
    const QString filter
        = json ? QStringLiteral("JSON (*.json)") : QStringLiteral("Markdown (*.md *.txt)");
    // The callback may run long after this function returns, so it owns a copy of the prepared
    // text. It holds the view model's address and not this, so it needs only the view model to be
    // alive, not the toolbar.
    m_savePath(exported->suggestedFileName, filter,
        [viewModel = &m_viewModel, exported = *exported](
            const QString &path) { viewModel->exportTextFile(exported, path); });
}
