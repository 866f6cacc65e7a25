/*
 * Shows the pinned quick files as a row of custom-painted tabs that scrolls sideways, with a
 * manage menu and an add button at the right. Tabs know nothing of the view model: the bar gives
 * each one callbacks, and these call m_viewModel. In the other direction, KeloState::changed makes
 * a request to m_refresh, and refresh() reads the list and the selection back. Tabs are kept while
 * the ids and their order stay the same and are rebuilt otherwise, so a callback finds its file by
 * id at the time it runs.
 */
#include "features/quickview/views/QuickFileTabBarView.h"

#include "features/quickview/QuickFileReaderService.h"
#include "features/quickview/QuickViewRules.h"
#include "features/quickview/QuickViewViewModel.h"
#include "features/quickview/views/QuickViewLook.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"
#include "platform/TildePath.h"
#include "state/KeloState.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

namespace {

// The tab's size, painting and tooltip area all use these measures, so a change here moves them
// together.
const QMarginsF kTabPadding(11, 6, 11, 6);
constexpr qreal kTabSymbol = 11;
constexpr qreal kTabSpacing = 6;
constexpr qreal kMissingMark = 10;

QFont tabFont(bool selected)
{
    return Painting::font(13, selected ? QFont::DemiBold : QFont::Medium);
}

const Painting::Shadow kTabShadow { QColor(0, 0, 0, 10), 2, QPointF(0, 1) };

// The add tab shown while nothing is pinned.
class AddTab final : public HoverButton
{
public:
    explicit AddTab(QWidget *parent)
        : HoverButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("点击添加首个快捷查看文件来源"));
        // Keeps the button out of the Tab key order and stops a click from taking the keyboard
        // focus from another widget.
        setFocusPolicy(Qt::NoFocus);
    }

    QSize sizeHint() const override
    {
        const QSizeF text = Painting::textSize(QStringLiteral("添加文件"), tabFont(true));
        return QSize(qCeil(kTabPadding.left() + kTabSymbol + kTabSpacing + text.width()
                         + kTabPadding.right()),
            qCeil(kTabPadding.top() + text.height() + kTabPadding.bottom()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Leaves one unit free at the left, top and right and two at the bottom, so the outline
        // and shadow are not cut off at the widget's edge. A widget 40 high gets a card 37 high.
        const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -2);
        Painting::paintRoundedRect(painter, area, 6,
            isHovered() ? Painting::withOpacity(Theme::cardBackground(), 0.8)
                        : Theme::cardBackground(),
            isHovered() ? Painting::withOpacity(Theme::accent(), 0.5) : Theme::border(), 1,
            kTabShadow);
        Painting::Capsule label;
        label.text = QStringLiteral("添加文件");
        label.font = tabFont(true);
        label.symbol = QStringLiteral("plus.circle.fill");
        label.symbolSize = kTabSymbol;
        label.spacing = kTabSpacing;
        label.textColor = isHovered() ? Theme::accent() : Theme::textPrimary();
        label.symbolColor = Theme::accent();
        Painting::paintCapsule(painter, area, label);
    }
};

} // namespace

// Keeps its own copy of the file, so the tab stays valid when the view model's list changes. An
// empty onSelect makes a click do nothing.
QuickFileTabItemView::QuickFileTabItemView(
    const QuickFileSource &file, bool isSelected, Actions actions, QWidget *parent)
    : HoverButton(parent)
    , m_file(file)
    , m_isSelected(isSelected)
    , m_actions(std::move(actions))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_actions.onSelect)
            m_actions.onSelect();
    });
}

// Updates a tab in place while its id stays the same. The layout is asked for a new size only when
// the name or selection differs; a repaint follows in any case, which also picks up a new colour,
// category or path.
void QuickFileTabItemView::setFile(const QuickFileSource &file, bool isSelected)
{
    const bool resized = file.name != m_file.name || isSelected != m_isSelected;
    m_file = file;
    m_isSelected = isSelected;
    if (resized)
        updateGeometry();
    update();
}

// Asks again on each call and caches nothing. Sizing, painting and tooltips all use it, so the
// warning mark can appear or go at the next repaint without a change to the stored file.
bool QuickFileTabItemView::isMissing() const
{
    return !QuickViewRules::pathExists(m_file.filePath);
}

QSize QuickFileTabItemView::sizeHint() const
{
    // The selected weight is the wider one: a tab keeps its width when it is selected.
    const QSizeF text = Painting::textSize(m_file.name, tabFont(true));
    const qreal mark = isMissing() ? kTabSpacing + kMissingMark : 0;
    // The extra 2 and 3 make up for the margins that paintEvent takes off around the card. With a
    // text width of 50 the tab is 11 + 11 + 6 + 50 + 11 + 2 = 91 wide, and a missing file adds 6 +
    // 10 for the mark, giving 107.
    return QSize(qCeil(kTabPadding.left() + kTabSymbol + kTabSpacing + text.width() + mark
                     + kTabPadding.right() + 2),
        qCeil(kTabPadding.top() + text.height() + kTabPadding.bottom() + 3));
}

void QuickFileTabItemView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -2);
    // Selection wins over hover, so a selected tab looks the same under the pointer. A tab in
    // neither state gets no card and shows the bar's background.
    if (m_isSelected)
        Painting::paintRoundedRect(
            painter, area, 6, Theme::cardBackground(), Theme::border(), 1, kTabShadow);
    else if (isHovered())
        Painting::paintRoundedRect(painter, area, 6,
            Painting::withOpacity(Theme::cardBackground(), 0.65),
            Painting::withOpacity(Theme::border(), 0.6), 1);

    // x moves from left to right through icon, name and warning mark, each step adding the width
    // just used. The order must match the sum in sizeHint().
    qreal x = area.left() + kTabPadding.left();
    const qreal centre = area.center().y();
    Painting::paintSymbol(painter, QRectF(x, centre - kTabSymbol / 2, kTabSymbol, kTabSymbol),
        QuickViewRules::categoryIconName(m_file.category),
        m_isSelected ? Theme::accent() : colorFromHex(m_file.colorHex));
    x += kTabSymbol + kTabSpacing;
    const QFont font = tabFont(m_isSelected);
    // Measured in the font really drawn, so the mark follows directly after the name even when the
    // lighter weight makes it narrower than sizeHint() assumed.
    const qreal textWidth = Painting::textSize(m_file.name, font).width();
    painter.setFont(font);
    painter.setPen(m_isSelected || isHovered() ? Theme::textPrimary() : Theme::textSecondary());
    painter.drawText(QRectF(x, area.top(), textWidth + 1, area.height()),
        Qt::AlignLeft | Qt::AlignVCenter, m_file.name);
    x += textWidth;
    if (isMissing()) {
        x += kTabSpacing;
        Painting::paintSymbol(painter,
            QRectF(x, centre - kMissingMark / 2, kMissingMark, kMissingMark),
            QStringLiteral("exclamationmark.triangle.fill"), Theme::warning());
    }
}

bool QuickFileTabItemView::event(QEvent *event)
{
    // The warning mark has its own tooltip: the stored path.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // The area is counted from the right edge: padding 11, mark 10 and 4 of slack. In a tab
        // 107 wide it starts at x = 82, just before the mark of a selected tab at 85.
        if (isMissing() && help->pos().x() >= width() - kTabPadding.right() - kMissingMark - 4) {
            QToolTip::showText(
                help->globalPos(), QStringLiteral("指定文件不存在: ") + m_file.filePath, this);
        } else {
            // Takes away a tooltip left over from the mark once the pointer rests elsewhere on the
            // tab. The event counts as handled either way, so the base class shows no tooltip of
            // its own.
            QToolTip::hideText();
        }
        return true;
    }
    return HoverButton::event(event);
}

// Adds an item only for a callback that is set, so a tab without actions yields an empty menu.
// Each item holds its own copy of the callback, and using the tab as context cuts the connection
// when the tab is destroyed. The caller decides how long the menu lives.
QMenu *QuickFileTabItemView::buildContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    if (m_actions.onEdit) {
        connect(QuickViewLook::addMenuAction(*menu,
                    QStringLiteral("编辑「") + m_file.name + QStringLiteral("」..."),
                    QStringLiteral("pencil")),
            &QAction::triggered, this, [action = m_actions.onEdit] { action(); });
    }
    if (m_actions.onReveal) {
        connect(QuickViewLook::addMenuAction(
                    *menu, QStringLiteral("在文件管理器中定位"), QStringLiteral("folder")),
            &QAction::triggered, this, [action = m_actions.onReveal] { action(); });
    }
    if (m_actions.onDelete) {
        menu->addSeparator();
        connect(QuickViewLook::addMenuAction(
                    *menu, QStringLiteral("移除此文件"), QStringLiteral("trash"), Theme::danger()),
            &QAction::triggered, this, [action = m_actions.onDelete] { action(); });
    }
    return menu;
}

void QuickFileTabItemView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = buildContextMenu(this);
    // popup() returns before the user has chosen, so the menu cannot live on the stack. It deletes
    // itself on closing, or goes with the tab as its child if that is destroyed first.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Builds the fixed parts once: the scrolling strip, which takes all spare width, and the group at
// the right. The tabs come from refresh(), which runs here once so that the bar is right before
// the first state change.
QuickFileTabBarView::QuickFileTabBarView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<QuickViewViewModel>())
{
    setFixedHeight(46);
    Painting::repaintOnThemeChange(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *strip = new QWidget;
    m_scroll = transparentScrollArea(strip, this, ScrollBars::hidden);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // Wheel events over the strip reach the viewport, not this widget, so the filter has to sit
    // there for eventFilter() to see them.
    m_scroll->viewport()->installEventFilter(this);
    m_row = new QHBoxLayout(strip);
    m_row->setContentsMargins(14, 7, 14, 7);
    m_row->setSpacing(4);
    m_addTab = new AddTab(strip);
    connect(m_addTab, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setAddingQuickFileSheetOpen(true); });
    m_row->addWidget(m_addTab);
    // The stretch keeps the tabs at the left and must remain the last item, since refresh()
    // inserts new tabs just before it.
    m_row->addStretch();
    layout->addWidget(m_scroll, 1);

    m_rightGroup = new QWidget(this);
    auto *right = new QHBoxLayout(m_rightGroup);
    right->setContentsMargins(0, 0, 16, 0);
    right->setSpacing(8);
    m_manageMenu = QuickViewLook::manageMenuButton(m_rightGroup);
    m_manageMenu->setMenuBuilder([this](QMenu &menu) { buildManageMenu(menu); });
    right->addWidget(m_manageMenu);
    m_addButton = QuickViewLook::accentButton(
        QStringLiteral("plus"), QStringLiteral("添加文件"), m_rightGroup);
    m_addButton->setToolTip(QStringLiteral("添加新的日志、配置或文本快捷文件"));
    connect(m_addButton, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setAddingQuickFileSheetOpen(true); });
    right->addWidget(m_addButton);
    layout->addWidget(m_rightGroup);

    connect(&m_state, &KeloState::changed, this, [this] { m_refresh.request(); });
    refresh();
}

// The edit item appears only while a file is selected; the rest are added regardless.
void QuickFileTabBarView::buildManageMenu(QMenu &menu)
{
    if (const auto selected = m_viewModel.selectedQuickFile()) {
        connect(QuickViewLook::addMenuAction(menu,
                    QStringLiteral("编辑当前文件 (") + selected->name + QStringLiteral(")..."),
                    QStringLiteral("pencil")),
            &QAction::triggered, this,
            [this, file = *selected] { m_viewModel.setEditingQuickFile(file); });
        menu.addSeparator();
    }
    connect(QuickViewLook::addMenuAction(
                menu, QStringLiteral("文件管理 (调整排序/删除)..."), QStringLiteral("list.number")),
        &QAction::triggered, this, [this] { m_viewModel.setManagingQuickFilesSheetOpen(true); });
    connect(QuickViewLook::addMenuAction(
                menu, QStringLiteral("添加快捷文件..."), QStringLiteral("plus.circle")),
        &QAction::triggered, this, [this] { m_viewModel.setAddingQuickFileSheetOpen(true); });
    menu.addSeparator();
    connect(QuickViewLook::addMenuAction(
                menu, QStringLiteral("刷新当前文件内容"), QStringLiteral("arrow.clockwise")),
        &QAction::triggered, this, [this] { m_viewModel.refreshSelectedFile(); });
    connect(QuickViewLook::addMenuAction(
                menu, QStringLiteral("在文件管理器中定位当前文件"), QStringLiteral("folder")),
        &QAction::triggered, this, [this] {
            // Read when the item is triggered, not when the menu is built, so it follows the
            // current selection and does nothing if there is none.
            const auto selected = m_viewModel.selectedQuickFile();
            if (!selected)
                return;
            m_viewModel.revealInFileManager(selected->filePath);
        });
}

// Brings the tabs in line with the view model. With no files it shows the add tab and hides the
// right group, so one way to add a file is offered at a time.
void QuickFileTabBarView::refresh()
{
    const QList<QuickFileSource> &files = m_viewModel.quickFiles();
    const std::optional<QString> selectedId = m_viewModel.selectedQuickFileId();
    // The sizes are compared first, which keeps m_tabs[i] in range. Order counts too: going from
    // a, b, c to a, c, b fails at index 1 and rebuilds the row. Two empty lists count as equal.
    bool sameIds = files.size() == m_tabs.size();
    for (qsizetype i = 0; sameIds && i < files.size(); ++i)
        sameIds = files[i].id == m_tabs[i]->file().id;
    if (!sameIds) {
        // Deleting a widget also takes it out of its layout, so m_row is left with the add tab and
        // the stretch. m_tabs has to be cleared before new tabs are appended, or it would hold
        // dangling pointers.
        qDeleteAll(m_tabs);
        m_tabs.clear();
        for (const QuickFileSource &file : files) {
            const QString id = file.id;
            // Filled by position: select, edit, delete, reveal. The callbacks hold the id and not
            // the file, because setFile() later replaces the tab's file but not its actions; a
            // captured copy would keep an old name or path. If the id is no longer listed, edit
            // and reveal do nothing.
            QuickFileTabItemView::Actions actions {
                [this, id] { m_viewModel.selectQuickFile(id); },
                [this, id] {
                    for (const QuickFileSource &listed : m_viewModel.quickFiles()) {
                        if (listed.id == id)
                            m_viewModel.setEditingQuickFile(listed);
                    }
                },
                [this, id] { m_viewModel.deleteQuickFile(id); },
                [this, id] {
                    for (const QuickFileSource &listed : m_viewModel.quickFiles()) {
                        if (listed.id == id)
                            m_viewModel.revealInFileManager(listed.filePath);
                    }
                },
            };
            // Comparing an empty optional with an id gives false, so without a selection no tab is
            // marked.
            auto *tab = new QuickFileTabItemView(file, selectedId == file.id, actions);
            // The last item is the stretch. On an empty row of add tab and stretch the count is 2,
            // so the first tab goes to index 1 and the next, at count 3, to index 2, which keeps
            // the list order.
            m_row->insertWidget(m_row->count() - 1, tab);
            m_tabs.append(tab);
        }
    } else {
        for (qsizetype i = 0; i < files.size(); ++i)
            m_tabs[i]->setFile(files[i], selectedId == files[i].id);
    }
    m_addTab->setVisible(files.isEmpty());
    m_rightGroup->setVisible(!files.isEmpty());
    update();
}

void QuickFileTabBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    // Draws the bottom border as a filled strip one unit high, after the background so that it
    // stays visible.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), Theme::border());
}

bool QuickFileTabBarView::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel scrolls the tabs sideways.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Touchpads may report exact pixels, which are used as they are. Otherwise the angle is
        // halved: a usual wheel notch of 120 moves the tabs by 60.
        const QPoint delta
            = wheel->pixelDelta().isNull() ? wheel->angleDelta() / 2 : wheel->pixelDelta();
        // A sideways movement takes precedence; a plain vertical wheel is used in its place when
        // there is none.
        const int step = delta.x() != 0 ? delta.x() : delta.y();
        QScrollBar *bar = m_scroll->horizontalScrollBar();
        // Subtracting makes a downward turn scroll right: a step of -60 raises the value by 60.
        // setValue() keeps the result within the bar's range, so the ends need no check.
        bar->setValue(bar->value() - step);
        // Stops the event here, so the scroll area does not act on the same turn a second time.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
