#include "features/whiteboard/views/WhiteboardToolbarView.h"

#include "features/whiteboard/WhiteboardStorageService.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "features/whiteboard/views/WhiteboardCanvasLook.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/DiagramTitleEditor.h"
#include "core/ui/DiagramToolbar.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include <cmath>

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
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 11);
    row->setSpacing(12);

    // The board: list toggle and title.
    auto *board = new QHBoxLayout;
    board->setSpacing(8);
    m_sidebarToggle = DiagramToolbar::iconButton(QStringLiteral("sidebar.left"), 13,
        QFont::DemiBold, [this] { return m_viewModel.isProjectsSidebarOpen(); }, this);
    connect(m_sidebarToggle, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setProjectsSidebarOpen(!m_viewModel.isProjectsSidebarOpen()); });
    board->addWidget(m_sidebarToggle);

    m_title = new DiagramTitleEditor(
        [this]() -> std::optional<DiagramTitleEditor::Document> {
            const std::optional<WhiteboardDocument> &document = m_viewModel.currentDocument();
            if (!document)
                return std::nullopt;
            return DiagramTitleEditor::Document { document->id, document->name };
        },
        QStringLiteral("点击重命名白板"), QStringLiteral("白板名称"), board, this);
    connect(m_title, &DiagramTitleEditor::renamed, this,
        [this](const QString &name) { m_viewModel.renameCurrentProject(name); });
    row->addLayout(board);

    row->addWidget(DiagramToolbar::divider(18, this));

    // History.
    const DiagramToolbar::HistoryButtons history = DiagramToolbar::addHistoryButtons(
        row, QStringLiteral("撤销 (Ctrl+Z)"), QStringLiteral("重做 (Ctrl+Shift+Z)"), this);
    m_undo = history.undo;
    m_redo = history.redo;
    connect(m_undo, &QAbstractButton::clicked, this, [this] { m_viewModel.undo(); });
    connect(m_redo, &QAbstractButton::clicked, this, [this] { m_viewModel.redo(); });

    row->addWidget(DiagramToolbar::divider(18, this));

    // Create.
    auto *create = new QHBoxLayout;
    create->setSpacing(6);
    m_newCard = DiagramToolbar::chip(QStringLiteral("plus.rectangle.fill"), QStringLiteral("卡片"),
        [] { return true; }, this);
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
    m_status = new SaveStatusView([this] { return m_viewModel.hasUnsavedChanges(); },
        [this] {
            return m_viewModel.hasUnsavedChanges() ? QStringLiteral("未保存更改")
                                                   : m_viewModel.lastSavedText();
        },
        this);
    file->addWidget(m_status);

    m_save = DiagramToolbar::chip(
        QStringLiteral("tray.and.arrow.down"), QStringLiteral("保存"), {}, this);
    m_save->setToolTip(QStringLiteral("立即保存白板 (Ctrl+S)"));
    connect(m_save, &QAbstractButton::clicked, this, [this] { m_viewModel.saveNowAndReport(); });
    file->addWidget(m_save);

    m_folder = DiagramToolbar::chip(QStringLiteral("folder"), QStringLiteral("目录"), {}, this);
    connect(m_folder, &QAbstractButton::clicked, this, [this] {
        if (m_viewModel.currentDocument())
            m_viewModel.storage().revealInFinder(m_viewModel.currentDocument()->id);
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
    m_title->refresh();
    m_folder->setVisible(open);
    m_folder->setToolTip(open ? QStringLiteral("在文件管理器中打开当前工程目录 (base/")
                + document->id + QStringLiteral(")")
                              : QString());
    m_sidebarToggle->setToolTip(m_viewModel.isProjectsSidebarOpen()
            ? QStringLiteral("收起工程列表")
            : QStringLiteral("展开工程列表"));
    const qsizetype selected = m_viewModel.selectedCardIds().size();
    m_newSection->setToolTip(selected >= 2 ? QStringLiteral("将选中的 ") + QString::number(selected)
                + QStringLiteral(" 张卡片创建分组")
                                           : QStringLiteral("在画布中新建分组区域"));
    m_status->refresh();
    for (PaintedButton *button : { m_sidebarToggle, m_undo, m_redo, m_newCard, m_newSection,
             m_save, m_folder, m_exportMenu })
        button->update();
    update();
}

PaintedButton *WhiteboardToolbarView::titleButton() const
{
    return m_title->button();
}

QLineEdit *WhiteboardToolbarView::titleField() const
{
    return m_title->field();
}

bool WhiteboardToolbarView::isEditingTitle() const
{
    return m_title->isEditing();
}

void WhiteboardToolbarView::startTitleRename()
{
    m_title->start();
    refresh();
}

void WhiteboardToolbarView::commitTitleRename()
{
    m_title->commit();
    refresh();
}

void WhiteboardToolbarView::buildExportMenu(QMenu &menu)
{
    menu.addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("doc.on.clipboard"),
                       Theme::textPrimary()),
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
    m_savePath(exported->suggestedFileName, [viewModel = &m_viewModel, text = *exported](
                                                const QString &path) {
        viewModel->exportJSONFile(text, path);
    });
}

void WhiteboardToolbarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBackground());
    painter.fillRect(QRectF(0, height() - 1, width(), 1), Theme::border());
}
