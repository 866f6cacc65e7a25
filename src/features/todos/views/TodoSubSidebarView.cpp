/*
 * Builds the sidebar column once, then keeps it in step with the view model through refresh(). The
 * smart filter rows are permanent, while list and tag rows are recreated when the view model's
 * lists or tags differ from the copies kept here. Row callbacks capture an id, tag or filter and
 * look up names, counts and selection at paint time, so most changes need only a repaint. Clicks
 * and menus write to the view model and leave the rows alone. Deleting a list takes two steps, a
 * stored request and a confirmation.
 */
#include "features/todos/views/TodoSubSidebarView.h"

#include "features/todos/TodosViewModel.h"
#include "features/todos/views/TodoChipButton.h"
#include "features/todos/views/TodoProgressCard.h"
#include "features/todos/views/TodoSidebarRow.h"
#include "features/todos/views/TodoViewStyle.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/DividerLine.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using Painting::withOpacity;

namespace {

// A 1-point line in the border colour at 80 %, inset 14 on both sides.
DividerLine *sidebarDivider(QWidget *parent)
{
    auto *divider = new DividerLine([] { return withOpacity(Theme::border(), 0.8); }, parent);
    divider->setInset(14);
    return divider;
}

// A section caption: 11 bold tertiary, inset 14, with an optional trailing widget.
QWidget *sectionHeader(const QString &title, QWidget *trailing, QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setFixedHeight(22);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(14, 0, 14, 0);
    auto *label = new QLabel(title, header);
    label->setFont(Painting::font(11, QFont::Bold));
    Painting::followThemeColor(label, [] { return Theme::textTertiary(); });
    row->addWidget(label);
    row->addStretch();
    // The layout makes the header the parent of the trailing widget, whatever parent it was
    // created with.
    if (trailing)
        row->addWidget(trailing);
    return header;
}

// The colours and count font shared by all rows; each row's callback then overrides what differs.
// The unselected background is an invalid colour, which the row takes as no fill.
TodoSidebarRow::Look baseLook(bool selected)
{
    TodoSidebarRow::Look look;
    look.titleColor = selected ? Theme::textPrimary() : withOpacity(Theme::textPrimary(), 0.88);
    look.background = selected ? Theme::mutedSurface() : QColor();
    look.countFont = Fonts::monospaced(11, QFont::Bold);
    look.countColor = selected ? Theme::accent() : Theme::textSecondary();
    look.countBackground = selected ? Theme::accentSoft() : Theme::mutedSurface();
    return look;
}

// One line of the smart filter table. The colour is a function, not a value, so that each paint
// reads the current theme.
struct SmartFilterEntry
{
    const char *title;
    const char *symbol;
    QColor (*colour)();
    TodoSmartFilter filter;
};

// Has the exact signature of the colour field, so it can stand in the table beside the Theme
// functions.
QColor textPrimaryColour()
{
    return Theme::textPrimary();
}

} // namespace

// The view model is held by reference and used in every row callback, so it must outlive this
// view.
TodoSubSidebarView::TodoSubSidebarView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(state.viewModel<TodosViewModel>())
{
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    // The right margin of 1 keeps the children off the border line that paintEvent draws there.
    column->setContentsMargins(0, 0, 1, 0);
    column->setSpacing(0);

    auto *content = new QWidget;
    auto *scroll = transparentScrollArea(content, this, ScrollBars::hidden);
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 12, 0, 12);
    stack->setSpacing(16);

    // Smart filters.
    auto *smart = new QVBoxLayout;
    smart->setContentsMargins(8, 0, 8, 0);
    smart->setSpacing(2);
    const SmartFilterEntry entries[] = {
        { "今天", "sun.max.fill", &Theme::accent, TodoSmartFilter::today() },
        { "最近 7 天", "calendar.badge.clock", &Theme::violet, TodoSmartFilter::next7Days() },
        { "收集箱", "tray.and.arrow.down.fill", &Theme::info, TodoSmartFilter::inbox() },
        { "全部待办", "tray.full.fill", &textPrimaryColour, TodoSmartFilter::all() },
        { "已完成", "checkmark.circle.fill", &Theme::success, TodoSmartFilter::completed() },
    };
    for (const SmartFilterEntry &entry : entries) {
        // Copied out of the entry because the row's callback outlives the local table.
        const TodoSmartFilter filter = entry.filter;
        const QString title = QString::fromUtf8(entry.title);
        const QString symbol = QString::fromUtf8(entry.symbol);
        QColor (*colour)() = entry.colour;
        auto *row = new TodoSidebarRow(
            [this, filter, title, symbol, colour](const TodoSidebarRow &) {
                const TodosViewModel &vm = m_viewModel;
                const bool selected = vm.selectedSmartFilter() == filter;
                TodoSidebarRow::Look look = baseLook(selected);
                look.symbol = symbol;
                look.symbolColor = colour();
                look.title = title;
                look.titleFont = Painting::font(13, selected ? QFont::DemiBold : QFont::Medium);
                using Kind = TodoSmartFilter::Kind;
                switch (filter.kind) {
                case Kind::today:
                    look.count = vm.todayPendingCount();
                    // The danger colours warn of overdue to-dos only while the row is unselected;
                    // a selected row keeps the accent colours from baseLook.
                    if (!selected && vm.hasOverdueTodos()) {
                        look.countColor = Theme::danger();
                        look.countBackground = withOpacity(Theme::danger(), 0.12);
                    }
                    break;
                case Kind::next7Days:
                    look.count = vm.next7DaysPendingCount();
                    break;
                case Kind::inbox:
                    look.count = vm.inboxPendingCount();
                    break;
                case Kind::all:
                    look.count = vm.pendingTodoCount();
                    break;
                // Of the five table entries only the completed filter gets here.
                default:
                    look.count = vm.completedTodoCount();
                    break;
                }
                return look;
            },
            content);
        row->setObjectName(filter.id());
        connect(
            row, &QAbstractButton::clicked, this, [this, filter] { selectSmartFilter(filter); });
        smart->addWidget(row);
        m_smartRows << row;
    }
    stack->addLayout(smart);
    stack->addWidget(sidebarDivider(content));

    // Lists.
    auto *lists = new QVBoxLayout;
    lists->setSpacing(6);
    auto *add = new TodoChipButton(
        [](const TodoChipButton &) {
            TodoChipLook look;
            look.symbol = QStringLiteral("plus");
            look.symbolWeight = QFont::Bold;
            look.symbolSize = 11;
            look.symbolColor = Theme::textSecondary();
            look.fill = Theme::mutedSurface();
            look.radius = 4;
            look.minimumSize = QSizeF(18, 18);
            return look;
        },
        content);
    add->setObjectName(QStringLiteral("newListButton"));
    add->setToolTip(QStringLiteral("新建分类清单"));
    connect(add, &QAbstractButton::clicked, this, &TodoSubSidebarView::openNewListSheet);
    lists->addWidget(sectionHeader(QStringLiteral("分类清单"), add, content));
    auto *hint = new QLabel(QStringLiteral("点击右上角 + 创建清单"), content);
    hint->setFont(Painting::font(11));
    hint->setFixedHeight(30);
    hint->setContentsMargins(14, 0, 14, 0);
    Painting::followThemeColor(hint, [] { return Theme::textTertiary(); });
    // The hint starts visible, which suits the initially empty m_shownLists. If the view model has
    // no lists either, refresh() skips rebuildLists(), the place that otherwise sets this
    // visibility.
    m_listHint = hint;
    lists->addWidget(hint);
    m_listLayout = new QVBoxLayout;
    m_listLayout->setContentsMargins(8, 0, 8, 0);
    m_listLayout->setSpacing(2);
    lists->addLayout(m_listLayout);
    stack->addLayout(lists);

    // Tags.
    m_tagDivider = sidebarDivider(content);
    stack->addWidget(m_tagDivider);
    // Caption and tag rows share one widget, so a single setVisible() call hides the whole
    // section.
    m_tagSection = new QWidget(content);
    auto *tags = new QVBoxLayout(m_tagSection);
    tags->setContentsMargins(0, 0, 0, 0);
    tags->setSpacing(6);
    tags->addWidget(sectionHeader(QStringLiteral("标签分类"), nullptr, m_tagSection));
    m_tagLayout = new QVBoxLayout;
    m_tagLayout->setContentsMargins(8, 0, 8, 0);
    m_tagLayout->setSpacing(2);
    tags->addLayout(m_tagLayout);
    stack->addWidget(m_tagSection);
    stack->addStretch();

    column->addWidget(scroll, 1);

    // Sits outside the scroll area, so it stays at the bottom while the rows scroll.
    m_progress = new TodoProgressCard(this);
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(12, 0, 12, 12);
    footer->addWidget(m_progress);
    column->addLayout(footer);

    Painting::repaintOnThemeChange(this);
    // Must come last: refresh() uses the layouts, the tag section and the progress card created
    // above.
    refresh();
}

// Existing rows are repainted in any case, since counts and selection can change while the lists
// and tags stay the same. Rebuilding only on a difference keeps the row widgets, and with them
// their hover state, through ordinary refreshes.
void TodoSubSidebarView::refresh()
{
    const TodosViewModel &vm = m_viewModel;
    for (TodoSidebarRow *row : std::as_const(m_smartRows))
        row->update();
    if (vm.todoLists() != m_shownLists)
        rebuildLists();
    for (TodoSidebarRow *row : std::as_const(m_listRows))
        row->update();
    if (vm.allTags() != m_shownTags)
        rebuildTags();
    for (TodoSidebarRow *row : std::as_const(m_tagRows))
        row->update();
    // The divider and "标签分类" only while some to-do has a tag (also before the first rebuild).
    m_tagSection->setVisible(!m_shownTags.isEmpty());
    m_tagDivider->setVisible(!m_shownTags.isEmpty());
    m_progress->setProgress(vm.todayProgress(), !vm.allTodos().isEmpty());
}

// Replaces all list rows. The old ones are deleted at once, together with their menu buttons, so
// this must not be reached from inside a row's own signal or event handler. Deleting a widget also
// takes it out of its layout.
void TodoSubSidebarView::rebuildLists()
{
    qDeleteAll(m_listRows);
    m_listRows.clear();
    m_shownLists = m_viewModel.todoLists();
    // A hovered id whose list is gone would otherwise stay set with no row to clear it.
    if (m_hoveredListId && !m_viewModel.list(m_hoveredListId))
        m_hoveredListId.reset();
    for (const TodoList &list : std::as_const(m_shownLists)) {
        TodoSidebarRow *row = listRow(list);
        // The layout moves the row from this view, its first parent, to the scrolled content.
        m_listLayout->addWidget(row);
        m_listRows << row;
    }
    m_listHint->setVisible(m_shownLists.isEmpty());
}

// Builds a row tied to the list's id, not to the copy passed in. Each paint and each menu looks
// the list up again, so a new name or colour shows without a new row.
TodoSidebarRow *TodoSubSidebarView::listRow(const TodoList &list)
{
    const QString id = list.id;
    auto *row = new TodoSidebarRow(
        [this, id](const TodoSidebarRow &) {
            const TodosViewModel &vm = m_viewModel;
            TodoList shown;
            shown.id = id;
            if (const auto list = vm.list(id))
                shown = *list;
            const bool selected = vm.selectedSmartFilter().isCustomList(id);
            const bool hovered = m_hoveredListId == id;
            TodoSidebarRow::Look look = baseLook(selected);
            if (!selected && hovered)
                look.background = Theme::hoverBackground();
            look.symbol = shown.iconName;
            look.symbolSize = 12;
            look.symbolColor = colorFromHex(shown.colorHex);
            look.title = shown.name;
            look.titleFont = Painting::font(12.5, selected ? QFont::DemiBold : QFont::Medium);
            // The menu button takes the place of the count. In a row 203 wide the title may run to
            // 203 - 10 - 20 = 173, exactly where setHoveredListId() puts the button's left edge.
            if (hovered && !selected)
                look.trailingReserve = 20;
            else
                look.count = vm.pendingCountForListId(id);
            return look;
        },
        this);
    // setHoveredListId() gets the id back by cutting off these five characters, so the prefix and
    // its mid(5) must change together.
    row->setObjectName(QStringLiteral("list_") + id);
    // Without this policy Qt does not emit customContextMenuRequested, which the right-click menu
    // below relies on.
    row->setContextMenuPolicy(Qt::CustomContextMenu);

    // Shared by the menu button and the right-click menu. The actions hold a copy of the list as
    // it was when the menu was filled; if the list no longer exists, no action is added.
    const auto fillMenu = [this, id](QMenu &menu) {
        const auto list = m_viewModel.list(id);
        if (!list)
            return;
        const TodoList chosen = *list;
        connect(TodoViewStyle::addMenuAction(
                    menu, QStringLiteral("编辑清单"), QStringLiteral("pencil")),
            &QAction::triggered, this, [this, chosen] { editList(chosen); });
        connect(TodoViewStyle::addMenuAction(menu, QStringLiteral("删除清单"),
                    QStringLiteral("trash"), false, Theme::danger()),
            &QAction::triggered, this, [this, chosen] { requestDeleteList(chosen); });
    };
    auto *more = new TodoChipButton(
        [](const TodoChipButton &) {
            TodoChipLook look;
            look.symbol = QStringLiteral("ellipsis");
            look.symbolWeight = QFont::Bold;
            look.symbolSize = 11;
            look.symbolColor = Theme::textSecondary();
            look.minimumSize = QSizeF(20, 20);
            return look;
        },
        row);
    more->setObjectName(QStringLiteral("listMenuButton"));
    more->setMenuBuilder(fillMenu);
    // An explicit hide() keeps the button hidden when the row itself is shown; only
    // setHoveredListId() brings it up.
    more->hide();
    // A provisional place worked out from the column width: 220 - 16 - 10 - 20 = 174, and 5
    // centres a button 20 high in a row 30 high. The real row size is used before the button is
    // shown.
    more->move(kWidth - 16 - 10 - 20, 5);

    connect(row, &QAbstractButton::clicked, this, [this, id] {
        if (const auto list = m_viewModel.list(id))
            selectList(*list);
    });
    connect(row, &QWidget::customContextMenuRequested, this, [row, fillMenu](const QPoint &pos) {
        // popup() returns at once, so the menu has to live on the heap; it deletes itself on
        // closing, and each right-click builds a new one.
        auto *menu = new QMenu(row);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        fillMenu(*menu);
        menu->popup(row->mapToGlobal(pos));
    });
    connect(row, &TodoSidebarRow::hoverChanged, this, [this, id](bool hovered) {
        if (hovered)
            setHoveredListId(id);
        else if (m_hoveredListId == id)
            setHoveredListId(std::nullopt);
    });
    return row;
}

// Visits every list row, so the same pass hides the button of the row just left and shows that of
// the row entered. A selected row gets no button even when hovered, because it shows its count
// there.
void TodoSubSidebarView::setHoveredListId(const std::optional<QString> &id)
{
    m_hoveredListId = id;
    const TodosViewModel &vm = m_viewModel;
    for (TodoSidebarRow *row : std::as_const(m_listRows)) {
        const QString rowId = row->objectName().mid(5);
        if (auto *more = row->findChild<TodoChipButton *>(QStringLiteral("listMenuButton"))) {
            // Placed from the actual row size, known once the layout has run: a row of 203 by 30
            // puts the button at 173, 5.
            more->move(row->width() - 10 - 20, (row->height() - 20) / 2);
            more->setVisible(
                m_hoveredListId == rowId && !vm.selectedSmartFilter().isCustomList(rowId));
        }
        row->update();
    }
}

// Works like rebuildLists(), with the tag text itself as the key. These rows have no menu and no
// hover state, and their old widgets are likewise deleted at once.
void TodoSubSidebarView::rebuildTags()
{
    qDeleteAll(m_tagRows);
    m_tagRows.clear();
    m_shownTags = m_viewModel.allTags();
    for (const QString &tag : std::as_const(m_shownTags)) {
        auto *row = new TodoSidebarRow(
            [this, tag](const TodoSidebarRow &) {
                const TodosViewModel &vm = m_viewModel;
                const bool selected = vm.selectedSmartFilter().isTag(tag);
                TodoSidebarRow::Look look = baseLook(selected);
                // The row's constructor reads this height, so tag rows are fixed at 28 instead of
                // the default 30.
                look.height = 28;
                // Drawn because the look leaves symbol empty, and in symbolColor, as a symbol
                // would be. The title then starts at 10 + 14 + 8 = 32.
                look.leadingText = QStringLiteral("#");
                look.leadingFont = Fonts::monospaced(12, QFont::Bold);
                look.symbolColor = selected ? Theme::accent() : Theme::warning();
                look.leadingWidth = 14;
                look.spacing = 8;
                look.title = tag;
                look.titleFont = Painting::font(12, selected ? QFont::DemiBold : QFont::Normal);
                look.titleColor = selected ? Theme::textPrimary() : Theme::textSecondary();
                look.count = vm.pendingCountForTag(tag);
                look.countAsBadge = false;
                look.countFont = Fonts::monospaced(10, QFont::DemiBold);
                look.countColor = Theme::textTertiary();
                return look;
            },
            m_tagSection);
        row->setObjectName(QStringLiteral("tag_") + tag);
        connect(row, &QAbstractButton::clicked, this, [this, tag] { selectTag(tag); });
        m_tagLayout->addWidget(row);
        m_tagRows << row;
    }
}

// Uses isHidden(), not isVisible(), so the answer reflects what refresh() set even while the
// window itself is not on screen.
bool TodoSubSidebarView::isTagSectionShown() const
{
    return !m_tagSection->isHidden() && !m_tagDivider->isHidden();
}

// Resets the view model's selected tag along with the filter, as selectList() does; selectTag()
// sets only the filter.
void TodoSubSidebarView::selectSmartFilter(const TodoSmartFilter &filter)
{
    m_viewModel.setSelectedSmartFilter(filter);
    m_viewModel.setSelectedTodoTag(std::nullopt);
}

// Only the id enters the filter, so the selection survives a change of the list's name.
void TodoSubSidebarView::selectList(const TodoList &list)
{
    m_viewModel.setSelectedSmartFilter(TodoSmartFilter::customList(list.id));
    m_viewModel.setSelectedTodoTag(std::nullopt);
}

void TodoSubSidebarView::selectTag(const QString &tag)
{
    m_viewModel.setSelectedSmartFilter(TodoSmartFilter::tag(tag));
}

void TodoSubSidebarView::editList(const TodoList &list)
{
    // Set before the flag, so that anything reacting to the sheet opening already finds the list
    // to edit.
    m_viewModel.setEditingTodoList(list);
    m_viewModel.setEditingTodoListSheetOpen(true);
}

void TodoSubSidebarView::openNewListSheet()
{
    // Cleared first, so the sheet for a new list does not open with a list left over from
    // editList().
    m_viewModel.setEditingTodoList(std::nullopt);
    m_viewModel.setNewTodoListSheetOpen(true);
}

// Deletes nothing yet: it stores a copy of the list and asks. The view model is touched only when
// the sheet emits confirmed.
void TodoSubSidebarView::requestDeleteList(const TodoList &list)
{
    m_listToDelete = list;
    // A sheet from an earlier request is replaced, not reused, since its message names the earlier
    // list. deleteLater() leaves it alive until control returns to the event loop.
    if (m_deleteAlert)
        m_deleteAlert->deleteLater();
    m_deleteAlert = new ConfirmationSheet(
        { .title = QStringLiteral("确定删除该分类清单？"),
            .message = QStringLiteral("删除清单「") + list.name
                + QStringLiteral("」后，清单内的待办事项将自动转入「收集箱」，不会被删除。"),
            .confirmTitle = QStringLiteral("确认删除") },
        window());
    connect(
        m_deleteAlert, &ConfirmationSheet::confirmed, this, &TodoSubSidebarView::confirmDeleteList);
    m_deleteAlert->open();
}

// Acts on the list stored by the latest requestDeleteList() and does nothing if there was none.
// Only the id is used, so a rename in the meantime does not matter.
void TodoSubSidebarView::confirmDeleteList()
{
    if (m_listToDelete)
        m_viewModel.deleteTodoList(m_listToDelete->id);
}

void TodoSubSidebarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    // Drawn after the background, which would otherwise cover it. At the fixed width of 220 the
    // line fills 219 to 220, the strip left free by the column's right margin.
    painter.fillRect(QRectF(width() - 1, 0, 1, height()), Theme::border());
}
