/*
 * Draws one to-do as a rounded row and turns mouse input into calls on the view model or the app
 * state. The row owns a copy of the to-do, and its circle and content widgets point at that copy,
 * so setTodo() overwrites it in place and then tells them to measure and paint again. Hover and
 * selection together decide the background and whether the action buttons show. The operations do
 * not alter the copy themselves; new values come in through setTodo().
 */
#include "features/todos/views/TodoItemRowView.h"

#include "features/todos/TodoDates.h"
#include "features/todos/TodosViewModel.h"
#include "features/todos/views/TodoChipButton.h"
#include "features/todos/views/TodoRowChips.h"
#include "features/todos/views/TodoViewStyle.h"

#include "core/Theme.h"
#include "core/ui/HoverButton.h"
#include "core/ui/Painting.h"
#include "state/KeloState.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using Painting::withOpacity;

namespace {

// The layout's vertical margins take 16 of these 46 pixels, which leaves the content at least 30.
constexpr int kMinimumHeight = 46;
constexpr qreal kTitleSize = 13.5;
constexpr int kTitleGap = 5;

} // namespace

// The completion circle: a priority-coloured ring that fills with a check on hover, or a green
// disc with a white check when the to-do is done.
class TodoCompletionCircle final : public HoverButton
{
public:
    // The pointer is kept, not the to-do, so it must outlive this widget. The row passes the
    // address of its own member, whose value may change but whose address does not.
    TodoCompletionCircle(const TodoItem *todo, QWidget *parent)
        : HoverButton(parent)
        , m_todo(todo)
    {
        setFixedSize(20, 20);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

    // Must be called after the pointed-to item changes, because the circle has no other way to
    // notice.
    void refresh()
    {
        setToolTip(
            m_todo->isCompleted ? QStringLiteral("标记为未完成") : QStringLiteral("标记为已完成"));
        update();
    }

protected:
    // Limits clicks to a disc of radius 10 inside the 20 by 20 square. Position (2, 2) is (-8, -8)
    // from the centre, a distance of about 11.3, and misses; (0, 10) is exactly 10 away and hits.
    bool hitButton(const QPoint &pos) const override
    {
        const QPointF d = QPointF(pos) - QRectF(rect()).center();
        return std::hypot(d.x(), d.y()) <= 10;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QRectF circle(0, 0, 17, 17);
        circle.moveCenter(QRectF(rect()).center());
        // A done item is fully painted in this branch and looks the same with or without hover.
        if (m_todo->isCompleted) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::success());
            painter.drawEllipse(circle);
            QRectF check(0, 0, 9.5, 9.5);
            check.moveCenter(circle.center());
            Painting::paintSymbol(
                painter, check, QStringLiteral("checkmark"), Qt::white, QFont::Bold);
            return;
        }
        const QColor priority = priorityColor(m_todo->priority);
        if (isHovered()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(priority, 0.12));
            painter.drawEllipse(circle);
        }
        QColor ring = priority;
        // Without a priority only the ring colour is replaced. The hover tint and the hover check
        // still use priorityColor().
        if (m_todo->priority == TodoPriority::none)
            ring = isHovered() ? Theme::textSecondary() : TodoViewStyle::openCompletionRingColor();
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the path is pulled in by half of 1.5. The ring then
        // runs at diameter 15.5 and its outer edge meets the 17 of the filled disc.
        painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
        if (isHovered()) {
            QRectF check(0, 0, 8.5, 8.5);
            check.moveCenter(circle.center());
            Painting::paintSymbol(painter, check, QStringLiteral("checkmark"),
                withOpacity(priority, 0.6), QFont::Bold);
        }
    }

private:
    const TodoItem *m_todo;
};

// The title and the chips line under it, painted.
class TodoRowContent final : public QWidget
{
public:
    TodoRowContent(const TodoItem *todo, const TodosViewModel &viewModel, QWidget *parent)
        : QWidget(parent)
        , m_todo(todo)
        , m_viewModel(viewModel)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Presses on the title or chips go through to the row, whose mouseReleaseEvent() opens the
        // detail.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Used for both measuring and painting, so the height in sizeHint() belongs to the font that
    // is drawn, including the lighter weight of done items.
    QFont titleFont() const
    {
        QFont font
            = Painting::font(kTitleSize, m_todo->isCompleted ? QFont::Normal : QFont::Medium);
        font.setStrikeOut(m_todo->isCompleted);
        return font;
    }

    // Built afresh on each call with the view model's current time, so nothing cached here can go
    // stale.
    QList<TodoChipLook> chips() const
    {
        return TodoRowChips::chips(*m_todo, m_viewModel.list(m_todo->listId), m_viewModel.now());
    }

    // The height is the title plus, if there are chips, the gap and the tallest chip, rounded up.
    // A title 17.2 high with chips 16 high gives 17.2 + 5 + 16 = 38.2, so 39. Without chips the
    // gap is dropped too.
    QSize sizeHint() const override
    {
        qreal height = QFontMetricsF(titleFont()).height();
        const QList<TodoChipLook> looks = chips();
        if (!looks.isEmpty()) {
            qreal chipHeight = 0;
            for (const TodoChipLook &look : looks)
                chipHeight = std::max(chipHeight, todoChipSize(look).height());
            height += kTitleGap + chipHeight;
        }
        return QSize(120, int(std::ceil(height)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont font = titleFont();
        const qreal titleHeight = QFontMetricsF(font).height();
        const QList<TodoChipLook> looks = chips();
        qreal chipHeight = 0;
        for (const TodoChipLook &look : looks)
            chipHeight = std::max(chipHeight, todoChipSize(look).height());
        const qreal total = titleHeight + (looks.isEmpty() ? 0 : kTitleGap + chipHeight);
        // Centres title and chips as one block. With a height of 40 and a total of 38 the title
        // starts at 1.
        qreal y = (height() - total) / 2;
        painter.setFont(font);
        painter.setPen(m_todo->isCompleted ? Theme::textTertiary() : Theme::textPrimary());
        painter.drawText(QRectF(0, y, width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
            Painting::elided(m_todo->title, font, width()));
        y += titleHeight + kTitleGap;
        qreal x = 0;
        painter.setClipRect(rect());
        for (const TodoChipLook &look : looks) {
            const QSizeF size = todoChipSize(look);
            // Chips are laid out from the left without wrapping. One that starts inside the width
            // but runs past it is cut by the clip, and the first that would start at or beyond the
            // edge ends the loop.
            if (x >= width())
                break;
            // Chips lower than the tallest are centred on the line: one of 14 beside one of 18 is
            // moved down by 2.
            paintTodoChip(painter,
                QRectF(x, y + (chipHeight - size.height()) / 2, size.width(), size.height()), look);
            x += size.width() + TodoRowChips::kSpacing;
        }
    }

private:
    const TodoItem *m_todo;
    const TodosViewModel &m_viewModel;
};

// m_todo is copied before the body runs, so the circle and content can be given its address. The
// closing setTodo() sets the tooltip and the visibility of the actions.
TodoItemRowView::TodoItemRowView(KeloState &state, const TodoItem &todo, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<TodosViewModel>())
    , m_todo(todo)
{
    setAttribute(Qt::WA_Hover);
    setMinimumHeight(kMinimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(12);

    m_circle = new TodoCompletionCircle(&m_todo, this);
    connect(m_circle, &QAbstractButton::clicked, this, &TodoItemRowView::toggleCompletion);
    row->addWidget(m_circle);
    m_content = new TodoRowContent(&m_todo, m_viewModel, this);
    row->addWidget(m_content, 1);
    row->addSpacing(4); // the flexible space before the actions, at least 4

    m_actions = new QWidget(this);
    auto *actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(4);
    // Symbol and colour are captured by value because the look outlives this constructor. The
    // colour is a function so that each paint asks the theme again. The symbol also serves as the
    // object name.
    const auto action = [this, actions](const QString &symbol, std::function<QColor()> colour,
                            const QString &tooltip) {
        auto *button = new TodoChipButton(
            [symbol, colour](const TodoChipButton &) {
                TodoChipLook look;
                look.symbol = symbol;
                look.symbolSize = 11;
                look.symbolColor = colour();
                look.fill = Theme::mutedSurface();
                look.radius = 4;
                look.minimumSize = QSizeF(22, 22);
                return look;
            },
            m_actions);
        button->setToolTip(tooltip);
        button->setObjectName(symbol);
        actions->addWidget(button);
        return button;
    };
    m_todayAction = action(
        QStringLiteral("sun.max"), [] { return Theme::accent(); }, QStringLiteral("设为今天到期"));
    connect(m_todayAction, &QAbstractButton::clicked, this, &TodoItemRowView::setDueToday);
    auto *detail = action(
        QStringLiteral("sidebar.right"), [] { return Theme::textSecondary(); },
        QStringLiteral("查看与编辑任务详情"));
    connect(detail, &QAbstractButton::clicked, this, &TodoItemRowView::openDetail);
    auto *remove = action(
        QStringLiteral("trash"), [] { return withOpacity(Theme::danger(), 0.8); },
        QStringLiteral("删除任务"));
    connect(remove, &QAbstractButton::clicked, this, &TodoItemRowView::deleteTodo);
    row->addWidget(m_actions);

    Painting::repaintOnThemeChange(this);
    setTodo(todo);
}

// The copy is replaced first, since all later steps read it. updateGeometry() is needed because
// chips may have come or gone, which changes the content's height.
void TodoItemRowView::setTodo(const TodoItem &todo)
{
    m_todo = todo;
    m_circle->refresh();
    m_content->updateGeometry();
    m_content->update();
    updateActions();
    update();
}

// A selected to-do counts only while the drawer is open, so closing the drawer ends the row's
// highlight.
bool TodoItemRowView::isSelected() const
{
    const TodosViewModel &vm = m_viewModel;
    return vm.selectedTodo() && vm.selectedTodo()->id == m_todo.id && vm.isTodoDetailDrawerOpen();
}

QStringList TodoItemRowView::visibleActions() const
{
    if (!m_hovered && !isSelected())
        return {};
    QStringList names;
    // isHidden() reflects the button's own setting, whereas isVisible() would also be false
    // whenever a parent is not shown.
    if (!m_todayAction->isHidden())
        names << QStringLiteral("sun.max");
    names << QStringLiteral("sidebar.right") << QStringLiteral("trash");
    return names;
}

void TodoItemRowView::updateActions()
{
    // The today action is dropped for done items and for those already due today. An item without
    // a due date counts as not due today, so it gets the action.
    const bool dueToday = m_todo.dueDate && TodoDates::isToday(*m_todo.dueDate, m_viewModel.now());
    m_todayAction->setVisible(!m_todo.isCompleted && !dueToday);
    // Hidden actions keep their room, so the title does not jump when the pointer enters.
    QSizePolicy policy = m_actions->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_actions->setSizePolicy(policy);
    m_actions->setVisible(m_hovered || isSelected());
}

QSize TodoItemRowView::sizeHint() const
{
    const QSize content = m_content->sizeHint();
    // The 16 is the top and bottom margin of 8 each. Content 39 high gives 55; content 20 high
    // gives 36 and is raised to 46.
    return QSize(400, std::max(kMinimumHeight, content.height() + 16));
}

QSize TodoItemRowView::minimumSizeHint() const
{
    return QSize(200, sizeHint().height());
}

void TodoItemRowView::toggleCompletion()
{
    m_viewModel.toggleTodoCompletion(m_todo.id);
}

void TodoItemRowView::setDueToday()
{
    m_viewModel.setDueToday(m_todo);
}

void TodoItemRowView::openDetail()
{
    m_state.openTodoDetail(m_todo);
}

void TodoItemRowView::deleteTodo()
{
    m_viewModel.deleteTodo(m_todo);
}

// Builds the menu without showing it. The menu deletes itself on closing, and its priority and
// list entries act on the to-do as it was when the menu was built.
QMenu *TodoItemRowView::createContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const TodoItem todo = m_todo;
    connect(
        TodoViewStyle::addMenuAction(*menu, QStringLiteral("编辑详情"), QStringLiteral("pencil")),
        &QAction::triggered, this, &TodoItemRowView::openDetail);

    QMenu *priorities = menu->addMenu(QStringLiteral("设置优先级"));
    for (TodoPriority priority : EnumText::values<TodoPriority>()) {
        QAction *action = TodoViewStyle::addMenuAction(
            *priorities, EnumText::label(priority), QString(), priority == todo.priority);
        connect(action, &QAction::triggered, this,
            [this, todo, priority] { m_viewModel.setPriority(todo, priority); });
    }

    QMenu *lists = menu->addMenu(QStringLiteral("移动到清单"));
    // The inbox is no list of its own: it is expressed as std::nullopt.
    connect(lists->addAction(QStringLiteral("收集箱")), &QAction::triggered, this,
        [this, todo] { m_viewModel.moveToList(todo, std::nullopt); });
    for (const TodoList &list : m_viewModel.todoLists()) {
        // The id is copied because the action fires long after the loop's list reference has
        // ended.
        const QString id = list.id;
        connect(lists->addAction(list.name), &QAction::triggered, this,
            [this, todo, id] { m_viewModel.moveToList(todo, id); });
    }

    menu->addSeparator();
    connect(TodoViewStyle::addMenuAction(
                *menu, QStringLiteral("删除"), QStringLiteral("trash"), false, Theme::danger()),
        &QAction::triggered, this, &TodoItemRowView::deleteTodo);
    return menu;
}

void TodoItemRowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Selection is checked before hover, so pointing at the selected row does not change its fill.
    const bool selected = isSelected();
    const QColor fill = selected ? Theme::selectedBackground()
        : m_hovered              ? Theme::hoverBackground()
                                 : Theme::cardBackground();
    const QColor stroke
        = selected ? withOpacity(Theme::accent(), 0.4) : withOpacity(Theme::strongBorder(), 0.6);
    Painting::paintRoundedRect(painter, QRectF(rect()), 8, fill, stroke, 1);
}

void TodoItemRowView::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    updateActions();
    update();
    QWidget::enterEvent(event);
}

// Moving onto a child such as an action button sends the row no leave event, so the actions stay
// while the pointer goes to them.
void TodoItemRowView::leaveEvent(QEvent *event)
{
    m_hovered = false;
    updateActions();
    update();
    QWidget::leaveEvent(event);
}

void TodoItemRowView::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the row does nothing, which lets the user cancel a click by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openDetail();
    QWidget::mouseReleaseEvent(event);
}

void TodoItemRowView::contextMenuEvent(QContextMenuEvent *event)
{
    // popup() returns at once, which is why the menu has to manage its own lifetime.
    createContextMenu()->popup(event->globalPos());
}
