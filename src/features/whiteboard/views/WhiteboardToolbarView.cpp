#include "features/whiteboard/views/WhiteboardToolbarView.h"

#include "features/whiteboard/WhiteboardStorageService.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "features/whiteboard/views/WhiteboardCanvasLook.h"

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
#include <QTimer>

namespace {

// The new section's pill: violet on violet at 10 %.
Painting::Capsule sectionCapsule()
{
    Painting::Capsule capsule;
    capsule.text = QStringLiteral("分组");
    capsule.font = Fonts::font(12, QFont::Medium);
    capsule.padding = QMarginsF(8, 4, 8, 4);
    capsule.symbol = QStringLiteral("square.dashed");
    capsule.symbolSize = 11;
    capsule.symbolWeight = QFont::DemiBold;
    capsule.spacing = 4;
    capsule.radius = 6;
    capsule.textColor = Theme::violet();
    capsule.fill = Painting::withOpacity(Theme::violet(), 0.10);
    return capsule;
}

} // namespace

WhiteboardToolbarView::WhiteboardToolbarView(WhiteboardViewModel &viewModel, QWidget *parent)
    : DiagramDocumentToolbar(
        {
            .isListOpen = [&viewModel] { return viewModel.isProjectsSidebarOpen(); },
            .toggleList =
                [&viewModel] {
                    viewModel.setProjectsSidebarOpen(!viewModel.isProjectsSidebarOpen());
                },
            .current = [&viewModel]() -> std::optional<DiagramTitleEditor::Document> {
                const std::optional<WhiteboardDocument> &document = viewModel.currentDocument();
                if (!document)
                    return std::nullopt;
                return DiagramTitleEditor::Document { document->id, document->name };
            },
            .titleToolTip = QStringLiteral("点击重命名白板"),
            .titlePlaceholder = QStringLiteral("白板名称"),
            .rename = [&viewModel](const QString &name) { viewModel.renameCurrentProject(name); },
            .undoToolTip = withShortcut(QStringLiteral("撤销"), Qt::CTRL | Qt::Key_Z),
            .redoToolTip = withShortcut(QStringLiteral("重做"), Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
            .undo = [&viewModel] { viewModel.undo(); },
            .redo = [&viewModel] { viewModel.redo(); },
        },
        parent)
    , m_viewModel(viewModel)
{
    QHBoxLayout *row = this->row();
    row->addWidget(DiagramToolbar::divider(18, this));

    // Create.
    auto *create = new QHBoxLayout;
    create->setSpacing(6);
    m_newCard = DiagramToolbar::chip(
        QStringLiteral("plus.rectangle.fill"), QStringLiteral("卡片"), [] { return true; }, this);
    m_newCard->setToolTip(QStringLiteral("在画布中新建一张卡片"));
    connect(m_newCard, &QAbstractButton::clicked, this, [this] { m_viewModel.addCard(); });
    m_newSection = PaintedButton::forCapsule(sectionCapsule, this);
    connect(m_newSection, &QAbstractButton::clicked, this, [this] { m_viewModel.addSection(); });
    create->addWidget(m_newCard);
    create->addWidget(m_newSection);
    row->addLayout(create);

    row->addStretch(1);

    // File: status, save, folder, export.
    auto *file = new QHBoxLayout;
    file->setSpacing(8);
    m_status = new SaveStatusView(
        [this] { return m_viewModel.hasUnsavedChanges() || m_viewModel.isReadOnly(); },
        [this] {
            if (m_viewModel.isReadOnly())
                return QStringLiteral("只读");
            return m_viewModel.hasUnsavedChanges() ? QStringLiteral("未保存更改")
                                                   : m_viewModel.lastSavedText();
        },
        this);
    file->addWidget(m_status);

    m_save = DiagramToolbar::chip(
        QStringLiteral("tray.and.arrow.down"), QStringLiteral("保存"), {}, this);
    m_save->setToolTip(withShortcut(QStringLiteral("立即保存白板"), Qt::CTRL | Qt::Key_S));
    connect(m_save, &QAbstractButton::clicked, this, [this] { m_viewModel.saveNowAndReport(); });
    file->addWidget(m_save);

    m_folder = DiagramToolbar::chip(QStringLiteral("folder"), QStringLiteral("目录"), {}, this);
    connect(m_folder, &QAbstractButton::clicked, this, [this] {
        if (m_viewModel.currentDocument())
            m_viewModel.storage().revealInFileManager(m_viewModel.currentDocument()->id);
    });
    file->addWidget(m_folder);

    m_exportMenu = DiagramToolbar::menuButton(
        QStringLiteral("square.and.arrow.up"), {}, QStringLiteral("导出"), this);
    m_exportMenu->setToolTip(QStringLiteral("导出卡片白板数据"));
    m_exportMenu->setMenuBuilder([this](QMenu &menu) { buildExportMenu(menu); });
    file->addWidget(m_exportMenu);
    row->addLayout(file);

    // "已保存" becomes the save's time a minute later without another change.
    m_statusTimer = new QTimer(this);
    m_statusTimer->setInterval(kStatusRefreshMs);
    connect(m_statusTimer, &QTimer::timeout, this, [this] { m_status->refresh(); });
    m_statusTimer->start();

    connect(&m_viewModel, &WhiteboardViewModel::changed, this, [this] { m_refresh.request(); });
    Painting::repaintOnThemeChange(this);
    refresh();
}

void WhiteboardToolbarView::refresh()
{
    const std::optional<WhiteboardDocument> &document = m_viewModel.currentDocument();
    const bool open = document.has_value();
    title()->refresh();
    m_folder->setVisible(open);
    m_folder->setToolTip(open ? QStringLiteral("在文件管理器中打开当前工程目录 (base/")
                + document->id + QStringLiteral(")")
                              : QString());
    sidebarToggle()->setToolTip(m_viewModel.isProjectsSidebarOpen()
            ? QStringLiteral("收起工程列表")
            : QStringLiteral("展开工程列表"));
    const qsizetype selected = m_viewModel.selectedCardIds().size();
    m_newSection->setToolTip(selected >= 2 ? QStringLiteral("将选中的 ") + QString::number(selected)
                + QStringLiteral(" 张卡片创建分组")
                                           : QStringLiteral("在画布中新建分组区域"));
    m_status->refresh();
    for (PaintedButton *button : { sidebarToggle(), undoButton(), redoButton(), m_newCard,
             m_newSection, m_save, m_folder, m_exportMenu })
        button->update();
    update();
}

void WhiteboardToolbarView::buildExportMenu(QMenu &menu)
{
    menu.addAction(
        WhiteboardCanvasLook::menuIcon(QStringLiteral("doc.on.clipboard"), Theme::textPrimary()),
        QStringLiteral("复制 JSON 到剪贴板"), this, &WhiteboardToolbarView::copyJSON);
    menu.addAction(
        WhiteboardCanvasLook::menuIcon(QStringLiteral("curlybraces"), Theme::textPrimary()),
        QStringLiteral("导出为 JSON 文件 (.json)"), this, &WhiteboardToolbarView::exportJSONFile);
}

void WhiteboardToolbarView::copyJSON()
{
    QApplication::clipboard()->setText(m_viewModel.exportJSONString());
    if (m_viewModel.onShowToast)
        m_viewModel.onShowToast(QStringLiteral("已复制白板 JSON 数据到剪贴板"), ToastKind::success);
}

void WhiteboardToolbarView::exportJSONFile()
{
    // The board as it is at the click, whatever is open when the dialog closes.
    const std::optional<WhiteboardViewModel::JsonExport> exported
        = m_viewModel.prepareJSONFileExport();
    if (!exported || !m_savePath)
        return;
    m_savePath(exported->suggestedFileName,
        [viewModel = &m_viewModel, text = *exported](
            const QString &path) { viewModel->exportJSONFile(text, path); });
}
