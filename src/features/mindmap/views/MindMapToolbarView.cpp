#include "features/mindmap/views/MindMapToolbarView.h"

#include "features/mindmap/MindMapViewModel.h"
#include "features/mindmap/views/MindMapMenus.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/diagrams/DiagramExportService.h"
#include "core/ui/DiagramToolbar.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace {

QFont titleFont()
{
    return Fonts::font(14, QFont::Bold);
}

constexpr qreal kPencil = 10;
constexpr qreal kTitleSpacing = 4;
constexpr QMarginsF kTitlePadding { 6, 3, 6, 3 };
constexpr int kTitleMaximumWidth = 320;

// A vertical divider of the given height, centred in its row.
QWidget *divider(int height, QWidget *parent)
{
    auto *line = new DividerLine(parent, Qt::Vertical);
    line->setFixedHeight(height);
    return line;
}

} // namespace

MindMapToolbarView::MindMapToolbarView(MindMapViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 11);
    row->setSpacing(12);

    // Left: the list toggle and the title.
    auto *left = new QHBoxLayout;
    left->setSpacing(8);
    m_sidebarToggle = DiagramToolbar::iconButton(QStringLiteral("sidebar.left"), 13, QFont::DemiBold,
        [this] { return m_viewModel.isDocumentsSidebarOpen(); }, this);
    connect(m_sidebarToggle, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setDocumentsSidebarOpen(!m_viewModel.isDocumentsSidebarOpen()); });
    left->addWidget(m_sidebarToggle);

    m_titleButton = new PaintedButton(
        [this] {
            const QString title
                = m_viewModel.selectedDocument() ? m_viewModel.selectedDocument()->title : QString();
            const QSizeF text = Painting::textSize(title, titleFont());
            const qreal width = std::min<qreal>(kTitleMaximumWidth,
                text.width() + kTitleSpacing + kPencil + kTitlePadding.left() + kTitlePadding.right());
            return QSize(int(std::ceil(width)),
                int(std::ceil(text.height() + kTitlePadding.top() + kTitlePadding.bottom())));
        },
        [this](QPainter &painter, const QRectF &rect, bool) {
            if (!m_viewModel.selectedDocument())
                return;
            const QRectF inner = rect.marginsRemoved(kTitlePadding);
            const qreal room = std::max<qreal>(0, inner.width() - kTitleSpacing - kPencil);
            const QString title
                = Painting::elided(m_viewModel.selectedDocument()->title, titleFont(), room);
            const qreal width = std::min(room, Painting::textSize(title, titleFont()).width());
            painter.setFont(titleFont());
            painter.setPen(Theme::textPrimary());
            painter.drawText(QRectF(inner.left(), inner.top(), width + 1, inner.height()),
                Qt::AlignLeft | Qt::AlignVCenter, title);
            Painting::paintSymbol(painter,
                QRectF(inner.left() + width + kTitleSpacing, inner.center().y() - kPencil / 2,
                    kPencil, kPencil),
                QStringLiteral("pencil"), Theme::textTertiary());
        },
        this);
    m_titleButton->setToolTip(QStringLiteral("点击重命名导图"));
    connect(m_titleButton, &QAbstractButton::clicked, this, &MindMapToolbarView::startTitleRename);
    left->addWidget(m_titleButton);

    m_titleField = new QLineEdit(this);
    m_titleField->setPlaceholderText(QStringLiteral("导图名称"));
    TextFieldLook::plain(m_titleField, titleFont());
    m_titleField->setTextMargins(6, 3, 6, 3);
    m_titleField->setFixedWidth(180);
    m_titleField->hide();
    connect(m_titleField, &QLineEdit::returnPressed, this, &MindMapToolbarView::commitTitleRename);
    left->addWidget(m_titleField);
    row->addLayout(left);

    row->addWidget(divider(18, this));

    // Undo and redo.
    auto *history = new QHBoxLayout;
    history->setSpacing(4);
    m_undo = DiagramToolbar::iconButton(
        QStringLiteral("arrow.uturn.backward"), 12, QFont::Medium, {}, this);
    m_undo->setToolTip(QStringLiteral("撤销 (⌘Z)"));
    connect(m_undo, &QAbstractButton::clicked, this, [this] { m_viewModel.undo(); });
    m_redo = DiagramToolbar::iconButton(
        QStringLiteral("arrow.uturn.forward"), 12, QFont::Medium, {}, this);
    m_redo->setToolTip(QStringLiteral("重做 (⇧⌘Z)"));
    connect(m_redo, &QAbstractButton::clicked, this, [this] { m_viewModel.redo(); });
    history->addWidget(m_undo);
    history->addWidget(m_redo);
    row->addLayout(history);

    row->addStretch(1);

    // Right: status, save, theme, import, export, panel.
    auto *right = new QHBoxLayout;
    right->setSpacing(8);
    m_status = new SaveStatusView([this] { return m_viewModel.hasUnsavedChanges(); },
        [this] {
            return m_viewModel.hasUnsavedChanges() ? QStringLiteral("未保存更改")
                                                   : m_viewModel.lastSavedTimeString();
        },
        this);
    right->addWidget(m_status);

    m_save = DiagramToolbar::chip(
        QStringLiteral("tray.and.arrow.down"), QStringLiteral("保存"), {}, this);
    m_save->setToolTip(QStringLiteral("立即保存导图 (⌘S)"));
    connect(m_save, &QAbstractButton::clicked, this,
        [this] { m_viewModel.saveCurrentDocument(false); });
    right->addWidget(m_save);

    m_themeMenu = DiagramToolbar::menuButton(QStringLiteral("paintpalette.fill"),
        [this] { return colorFromHex(MindMapTheme::rootColorHex(m_viewModel.currentTheme())); },
        QStringLiteral("主题"), this);
    m_themeMenu->setToolTip(QStringLiteral("选择思维导图主题风格"));
    m_themeMenu->setMenuBuilder([this](QMenu &menu) { buildThemeMenu(menu); });
    right->addWidget(m_themeMenu);

    m_import = DiagramToolbar::chip(QStringLiteral("arrow.down.doc"), QStringLiteral("导入"), {}, this);
    m_import->setToolTip(QStringLiteral("导入 Markdown 大纲文件或文本"));
    connect(m_import, &QAbstractButton::clicked, this, [this] { m_viewModel.setImportSheetOpen(true); });
    right->addWidget(m_import);

    m_exportMenu = DiagramToolbar::menuButton(
        QStringLiteral("square.and.arrow.up"), {}, QStringLiteral("导出"), this);
    m_exportMenu->setToolTip(QStringLiteral("导出思维导图大纲或文件"));
    m_exportMenu->setMenuBuilder([this](QMenu &menu) { buildExportMenu(menu); });
    right->addWidget(m_exportMenu);

    right->addSpacing(2);
    right->addWidget(divider(16, this));
    right->addSpacing(2);

    m_panelToggle = DiagramToolbar::chip(QStringLiteral("sidebar.right"), QStringLiteral("面板"),
        [this] { return m_viewModel.isInspectorOpen(); }, this);
    connect(m_panelToggle, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setInspectorOpen(!m_viewModel.isInspectorOpen()); });
    right->addWidget(m_panelToggle);
    row->addLayout(right);

    connect(&m_viewModel, &MindMapViewModel::changed, this, [this] { m_refresh.request(); });
    Painting::repaintOnThemeChange(this);
    refresh();
}

void MindMapToolbarView::refresh()
{
    const bool open = m_viewModel.selectedDocument().has_value();
    m_titleButton->setVisible(open && !m_isEditingTitle);
    m_titleField->setVisible(open && m_isEditingTitle);
    m_titleButton->refresh();
    m_sidebarToggle->setToolTip(m_viewModel.isDocumentsSidebarOpen()
            ? QStringLiteral("收起导图列表")
            : QStringLiteral("展开导图列表"));
    m_panelToggle->setToolTip(m_viewModel.isInspectorOpen() ? QStringLiteral("收起属性大纲面板")
                                                            : QStringLiteral("展开属性大纲面板"));
    m_status->refresh();
    for (PaintedButton *button : { m_sidebarToggle, m_undo, m_redo, m_save, m_themeMenu, m_import,
             m_exportMenu, m_panelToggle })
        button->update();
}

void MindMapToolbarView::startTitleRename()
{
    if (!m_viewModel.selectedDocument())
        return;
    m_titleField->setText(m_viewModel.selectedDocument()->title);
    m_isEditingTitle = true;
    refresh();
    m_titleField->setFocus(Qt::OtherFocusReason);
    m_titleField->selectAll();
}

void MindMapToolbarView::commitTitleRename()
{
    m_viewModel.renameCurrentDocument(m_titleField->text());
    m_isEditingTitle = false;
    refresh();
}

void MindMapToolbarView::buildThemeMenu(QMenu &menu)
{
    const MindMapThemeType current = m_viewModel.currentTheme();
    for (MindMapThemeType theme : allMindMapThemeTypes()) {
        QAction *action = addMindMapMenuAction(
            menu, MindMapTheme::displayName(theme), QString(), theme == current);
        connect(action, &QAction::triggered, this, [this, theme] { m_viewModel.applyTheme(theme); });
    }
}

void MindMapToolbarView::buildExportMenu(QMenu &menu)
{
    connect(addMindMapMenuAction(menu, QStringLiteral("导出为图片 (.png)"), QStringLiteral("photo")),
        &QAction::triggered, this, [this] { m_viewModel.exportPNG(); });
    connect(addMindMapMenuAction(menu, QStringLiteral("复制图片到剪贴板"), QStringLiteral("doc.on.doc")),
        &QAction::triggered, this, [this] { m_viewModel.copyImageToClipboard(); });
    menu.addSeparator();
    connect(addMindMapMenuAction(
                menu, QStringLiteral("复制 Markdown 大纲到剪贴板"), QStringLiteral("doc.on.clipboard")),
        &QAction::triggered, this, &MindMapToolbarView::copyOutline);
    connect(addMindMapMenuAction(
                menu, QStringLiteral("导出为 Markdown 文件 (.md)"), QStringLiteral("arrow.down.doc")),
        &QAction::triggered, this, &MindMapToolbarView::exportMarkdownFile);
    connect(addMindMapMenuAction(
                menu, QStringLiteral("导出为 JSON 文件 (.json)"), QStringLiteral("curlybraces")),
        &QAction::triggered, this, &MindMapToolbarView::exportJSONFile);
}

void MindMapToolbarView::copyOutline()
{
    QApplication::clipboard()->setText(m_viewModel.markdownOutline());
    if (m_viewModel.onShowToast)
        m_viewModel.onShowToast(QStringLiteral("已复制导图 Markdown 大纲至剪贴板"), ToastKind::success);
}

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
    if (!m_viewModel.selectedDocument() || !m_savePath)
        return;
    // The text of the map open at the click, whatever is open when the dialog closes.
    const QByteArray bytes
        = (json ? m_viewModel.documentJSON() : m_viewModel.markdownOutline()).toUtf8();
    const QString name = DiagramExportService::suggestedFileName(
        m_viewModel.selectedDocument()->title, json ? QStringLiteral(".json") : QStringLiteral(".md"));
    const QString filter = json ? QStringLiteral("JSON (*.json)") : QStringLiteral("Markdown (*.md *.txt)");
    m_savePath(name, filter, [viewModel = &m_viewModel, bytes, json](const QString &path) {
        QString error;
        const bool written = DiagramExportService::writeFile(bytes, path, &error);
        if (!viewModel->onShowToast)
            return;
        if (written)
            viewModel->onShowToast((json ? QStringLiteral("已导出 JSON 文件至: ")
                                         : QStringLiteral("已导出 Markdown 大纲至: "))
                    + QFileInfo(path).fileName(),
                ToastKind::success);
        else
            viewModel->onShowToast(QStringLiteral("导出文件失败: ") + error, ToastKind::warning);
    });
}

void MindMapToolbarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBackground());
    painter.fillRect(QRectF(0, height() - 1, width(), 1), Theme::border());
    if (m_titleField->isVisible()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::toolbarBackground());
        painter.drawRoundedRect(QRectF(m_titleField->geometry()), 4, 4);
    }
}
