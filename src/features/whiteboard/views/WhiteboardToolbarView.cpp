#include "features/whiteboard/views/WhiteboardToolbarView.h"

#include "features/whiteboard/WhiteboardStorageService.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "features/whiteboard/views/WhiteboardCanvasLook.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/DiagramToolbar.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTimer>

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
// Where the row is short (the smallest window with the boards list open) the title gives way,
// down to its pencil: everything else keeps its size.
constexpr int kTitleMinimumWidth = int(kTitlePadding.left() + kTitlePadding.right() + kPencil);

// The title field: 180 wide where the row has room, narrower where it has not.
class TitleField final : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    QSize sizeHint() const override { return { 180, QLineEdit::sizeHint().height() }; }
    QSize minimumSizeHint() const override
    {
        return { kTitleMinimumWidth, QLineEdit::minimumSizeHint().height() };
    }
};

QWidget *divider(int height, QWidget *parent)
{
    auto *line = new DividerLine(parent, Qt::Vertical);
    line->setFixedHeight(height);
    return line;
}

QSize ceilSize(QSizeF size)
{
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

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

    m_titleButton = new PaintedButton(
        [this] {
            const QString name
                = m_viewModel.currentDocument() ? m_viewModel.currentDocument()->name : QString();
            const QSizeF text = Painting::textSize(name, titleFont());
            const qreal width = std::min<qreal>(kTitleMaximumWidth,
                text.width() + kTitleSpacing + kPencil + kTitlePadding.left()
                    + kTitlePadding.right());
            return QSize(int(std::ceil(width)),
                int(std::ceil(text.height() + kTitlePadding.top() + kTitlePadding.bottom())));
        },
        [this](QPainter &painter, const QRectF &rect, bool) {
            if (!m_viewModel.currentDocument())
                return;
            const QRectF inner = rect.marginsRemoved(kTitlePadding);
            const qreal room = std::max<qreal>(0, inner.width() - kTitleSpacing - kPencil);
            const QString name
                = Painting::elided(m_viewModel.currentDocument()->name, titleFont(), room);
            const qreal width = std::min(room, Painting::textSize(name, titleFont()).width());
            painter.setFont(titleFont());
            painter.setPen(Theme::textPrimary());
            painter.drawText(QRectF(inner.left(), inner.top(), width + 1, inner.height()),
                Qt::AlignLeft | Qt::AlignVCenter, name);
            Painting::paintSymbol(painter,
                QRectF(inner.left() + width + kTitleSpacing, inner.center().y() - kPencil / 2,
                    kPencil, kPencil),
                QStringLiteral("pencil"), Theme::textTertiary());
        },
        this);
    m_titleButton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_titleButton->setMinimumWidth(kTitleMinimumWidth);
    m_titleButton->setToolTip(QStringLiteral("点击重命名白板"));
    connect(m_titleButton, &QAbstractButton::clicked, this, &WhiteboardToolbarView::startTitleRename);
    board->addWidget(m_titleButton);

    m_titleField = new TitleField(this);
    m_titleField->setPlaceholderText(QStringLiteral("白板名称"));
    TextFieldLook::plain(m_titleField, titleFont());
    m_titleField->setTextMargins(6, 3, 6, 3);
    m_titleField->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_titleField->hide();
    connect(m_titleField, &QLineEdit::returnPressed, this, &WhiteboardToolbarView::commitTitleRename);
    board->addWidget(m_titleField);
    row->addLayout(board);

    row->addWidget(divider(18, this));

    // History.
    auto *history = new QHBoxLayout;
    history->setSpacing(4);
    m_undo = DiagramToolbar::iconButton(
        QStringLiteral("arrow.uturn.backward"), 12, QFont::Medium, {}, this);
    m_undo->setToolTip(QStringLiteral("撤销 (Ctrl+Z)"));
    connect(m_undo, &QAbstractButton::clicked, this, [this] { m_viewModel.undo(); });
    m_redo = DiagramToolbar::iconButton(
        QStringLiteral("arrow.uturn.forward"), 12, QFont::Medium, {}, this);
    m_redo->setToolTip(QStringLiteral("重做 (Ctrl+Shift+Z)"));
    connect(m_redo, &QAbstractButton::clicked, this, [this] { m_viewModel.redo(); });
    history->addWidget(m_undo);
    history->addWidget(m_redo);
    row->addLayout(history);

    row->addWidget(divider(18, this));

    // Create.
    auto *create = new QHBoxLayout;
    create->setSpacing(6);
    m_newCard = DiagramToolbar::chip(QStringLiteral("plus.rectangle.fill"), QStringLiteral("卡片"),
        [] { return true; }, this);
    m_newCard->setToolTip(QStringLiteral("在画布中新建一张卡片"));
    connect(m_newCard, &QAbstractButton::clicked, this, [this] { m_viewModel.addCard(); });
    m_newSection = new PaintedButton([] { return ceilSize(Painting::capsuleSize(sectionCapsule())); },
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintCapsule(painter, rect, sectionCapsule());
        },
        this);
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
    // The rename field belongs to its board: another board closes it untouched.
    if (m_isEditingTitle && (!document || document->id != m_titleBoardId))
        m_isEditingTitle = false;
    const bool open = document.has_value();
    // The one going hides before the other shows, so that the row never needs room for both.
    const bool showsButton = open && !m_isEditingTitle;
    const bool showsField = open && m_isEditingTitle;
    if (!showsButton)
        m_titleButton->hide();
    if (!showsField)
        m_titleField->hide();
    m_titleButton->setVisible(showsButton);
    m_titleField->setVisible(showsField);
    m_titleButton->refresh();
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

void WhiteboardToolbarView::startTitleRename()
{
    const std::optional<WhiteboardDocument> &document = m_viewModel.currentDocument();
    if (!document)
        return;
    m_titleField->setText(document->name);
    m_titleBoardId = document->id;
    m_isEditingTitle = true;
    refresh();
    m_titleField->setFocus(Qt::OtherFocusReason);
    m_titleField->selectAll();
}

void WhiteboardToolbarView::commitTitleRename()
{
    if (!m_isEditingTitle)
        return;
    m_isEditingTitle = false;
    const std::optional<WhiteboardDocument> &document = m_viewModel.currentDocument();
    if (document && document->id == m_titleBoardId)
        m_viewModel.renameCurrentProject(m_titleField->text());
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
    if (m_titleField->isVisible()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::toolbarBackground());
        painter.drawRoundedRect(QRectF(m_titleField->geometry()), 4, 4);
    }
}
