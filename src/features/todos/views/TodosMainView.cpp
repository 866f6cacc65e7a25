/*
 * Builds the to-dos page once and then keeps it in step with the view model. User input is written
 * to the view model; its signals request a coalesced refresh(), which updates the search field,
 * the rows, the header and the drawer from it. Rows are matched to to-dos by id and reused. The
 * header's subtitle and the completed section's title count the row lists, so these must be
 * rebuilt before the texts are. Text typed into the drawer is committed when the page hides, when
 * it is destroyed and when the window asks for pending edits.
 */
#include "features/todos/views/TodosMainView.h"

#include "features/todos/TodosViewModel.h"
#include "features/todos/views/TodoChipButton.h"
#include "features/todos/views/TodoDetailDrawerView.h"
#include "features/todos/views/TodoItemRowView.h"
#include "features/todos/views/TodoQuickAddBar.h"
#include "features/todos/views/TodoSubSidebarView.h"
#include "features/todos/views/TodoViewStyle.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/DrawerHost.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TextFieldLook.h"
#include "core/ui/TransparentScrollArea.h"
#include "state/KeloState.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using Painting::withOpacity;

namespace {

// Symbol, colour and title of the header for the selected filter.
struct HeaderLook
{
    QString symbol;
    QColor colour;
    QString title;
};

// Works out the look afresh on each call, so a renamed list, another filter or another theme needs
// no more than a repaint. filter.value is a list id for customList and the tag's text for tag.
HeaderLook headerLook(const TodosViewModel &vm)
{
    const TodoSmartFilter &filter = vm.selectedSmartFilter();
    using Kind = TodoSmartFilter::Kind;
    switch (filter.kind) {
    case Kind::customList:
        if (const auto list = vm.list(filter.value))
            return { list->iconName, colorFromHex(list->colorHex), list->name };
        // Reached when the selected id matches no list, for instance after the list was deleted
        // while its filter was still selected.
        return { QStringLiteral("folder.fill"), Theme::accent(), QStringLiteral("自定义清单") };
    case Kind::tag:
        return { QStringLiteral("number"), Theme::warning(), QStringLiteral("#") + filter.value };
    case Kind::all:
        return { QStringLiteral("tray.full.fill"), Theme::textPrimary(),
            QStringLiteral("全部待办") };
    case Kind::today:
        return { QStringLiteral("sun.max.fill"), Theme::accent(), QStringLiteral("今天") };
    case Kind::next7Days:
        return { QStringLiteral("calendar.badge.clock"), Theme::violet(),
            QStringLiteral("最近 7 天") };
    case Kind::inbox:
        return { QStringLiteral("tray.and.arrow.down.fill"), Theme::info(),
            QStringLiteral("收集箱") };
    case Kind::completed:
        // Leaves the switch for the return below it, which also gives the function a result for a
        // value outside the enumerators.
        break;
    }
    return { QStringLiteral("checkmark.circle.fill"), Theme::success(),
        QStringLiteral("已完成归档") };
}

// Paints its fill (and optionally a bottom line) behind its children.
class Backdrop final : public QWidget
{
public:
    // Takes a function instead of a colour, since it is asked again at each paint: after a theme
    // change a repaint picks up the new colour. It must not be empty, because paintEvent() calls
    // it unchecked.
    Backdrop(std::function<QColor()> fill, QWidget *parent)
        : QWidget(parent)
        , m_fill(std::move(fill))
    { }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_fill()); }

private:
    std::function<QColor()> m_fill;
};

// The header's symbol, title and "n 项待办 · m 项已完成".
class HeaderTitle final : public QWidget
{
public:
    HeaderTitle(
        std::function<HeaderLook()> look, std::function<QString()> subtitle, QWidget *parent)
        : QWidget(parent)
        , m_look(std::move(look))
        , m_subtitle(std::move(subtitle))
    {
        // Fixed takes the height from sizeHint(), while the width may grow or shrink with the
        // header row.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // The width is symbol, gap and the wider of the two texts. With texts of 60.3 and 110.5 it is
    // 18 + 8 + 110.5 = 136.5, rounded up to 137 so that the last glyph is not cut. As it depends
    // on the texts, refresh() has to call updateGeometry().
    QSize sizeHint() const override
    {
        const HeaderLook look = m_look();
        const qreal width = std::max(Painting::textSize(look.title, titleFont()).width(),
            Painting::textSize(m_subtitle(), subtitleFont()).width());
        const qreal height
            = QFontMetricsF(titleFont()).height() + 2 + QFontMetricsF(subtitleFont()).height();
        return QSize(int(std::ceil(18 + 8 + width)), int(std::ceil(height)));
    }

protected:
    static QFont titleFont() { return Painting::font(16, QFont::Bold); }
    static QFont subtitleFont() { return Painting::font(11); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const HeaderLook look = m_look();
        Painting::paintSymbol(
            painter, QRectF(0, (height() - 18) / 2.0, 18, 18), look.symbol, look.colour);
        const qreal titleHeight = QFontMetricsF(titleFont()).height();
        const qreal subtitleHeight = QFontMetricsF(subtitleFont()).height();
        // Title, gap of 2 and subtitle are centred as one block; the 2 is the same gap that
        // sizeHint() adds.
        const qreal top = (height() - titleHeight - 2 - subtitleHeight) / 2;
        // The symbol's 18 plus the gap of 8 from sizeHint(); the two places have to change
        // together.
        const qreal x = 26;
        painter.setFont(titleFont());
        painter.setPen(Theme::textPrimary());
        // The title is shortened to the room left of the edge, as list names and tags can be of
        // any length.
        painter.drawText(QRectF(x, top, width() - x, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
            Painting::elided(look.title, titleFont(), width() - x));
        painter.setFont(subtitleFont());
        painter.setPen(Theme::textTertiary());
        painter.drawText(QRectF(x, top + titleHeight + 2, width() - x, subtitleHeight),
            Qt::AlignLeft | Qt::AlignVCenter, m_subtitle());
    }

private:
    std::function<HeaderLook()> m_look;
    std::function<QString()> m_subtitle;
};

// "没有待办事项" with its seal, the same for every filter and search.
EmptyStateView *makeEmptyState(QWidget *parent)
{
    // The look is a function, so theme colours are read when it is called and not fixed when the
    // page is built.
    auto *state = new EmptyStateView(
        [] {
            EmptyStateView::Look look;
            look.symbol = QStringLiteral("checkmark.seal.fill");
            look.symbolSize = 42;
            look.symbolColor = withOpacity(Theme::accent(), 0.35);
            look.title = QStringLiteral("没有待办事项");
            look.titleFont = Painting::font(14, QFont::Bold);
            look.titleColor = Theme::textPrimary();
            look.subtitle = QStringLiteral("在上方输入框键入任务名称，回车即可极速创建！");
            look.subtitleFont = Painting::font(12);
            look.subtitleColor = Theme::textTertiary();
            return look;
        },
        parent);
    state->setInsets(80, 80);
    state->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return state;
}

} // namespace

// Order matters here: the drawer host needs m_area and m_main, and refresh() touches nearly all
// the widgets, so it comes after they exist. The header's functions may run earlier, since they
// need only the view model and the row lists, which start out empty.
TodosMainView::TodosMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<TodosViewModel>())
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new TodoSubSidebarView(m_state, this);
    row->addWidget(m_sidebar);
    m_area = new QWidget(this);
    row->addWidget(m_area, 1);

    m_main = new Backdrop([] { return Theme::panelBackground(); }, m_area);
    auto *column = new QVBoxLayout(m_main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader(m_main));
    auto *divider = new DividerLine([] { return withOpacity(Theme::border(), 0.8); }, m_main);
    column->addWidget(divider);

    auto *content = new QWidget;
    m_scroll = transparentScrollArea(content, m_main);
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(20, 16, 20, 16);
    list->setSpacing(14);
    m_quickAdd = new TodoQuickAddBar(m_state, content);
    list->addWidget(m_quickAdd);
    m_empty = makeEmptyState(content);
    list->addWidget(m_empty);
    m_pendingBox = new QWidget(content);
    m_pendingLayout = new QVBoxLayout(m_pendingBox);
    m_pendingLayout->setContentsMargins(0, 0, 0, 0);
    m_pendingLayout->setSpacing(6);
    list->addWidget(m_pendingBox);

    m_completedSection = new QWidget(content);
    auto *completed = new QVBoxLayout(m_completedSection);
    completed->setContentsMargins(0, 8, 0, 0);
    completed->setSpacing(8);
    // The look function is called again by refresh() on the button, so the chevron and the count
    // follow the view model and the row lists without being set one by one.
    m_completedHeader = new TodoChipButton(
        [this](const TodoChipButton &) {
            const TodosViewModel &vm = m_viewModel;
            TodoChipLook look;
            look.symbol = vm.isCompletedSectionExpanded() ? QStringLiteral("chevron.down")
                                                          : QStringLiteral("chevron.right");
            look.symbolSize = 10;
            look.symbolWeight = QFont::Bold;
            look.symbolColor = Theme::textTertiary();
            // Counts the rows in m_completedRows, not the view model's to-dos, so it shows the
            // number under the current filter and search.
            look.text = QStringLiteral("已完成 (%1)").arg(completedRows().size());
            look.font = Painting::font(12, QFont::Bold);
            look.textColor = Theme::textSecondary();
            look.spacing = 6;
            look.padding = QMarginsF(0, 4, 0, 4);
            look.alignLeft = true;
            return look;
        },
        m_completedSection);
    m_completedHeader->setObjectName(QStringLiteral("completedSectionHeader"));
    m_completedHeader->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Flips the flag in the view model and leaves the widgets alone; m_completedBox is shown or
    // hidden by refreshRows().
    connect(m_completedHeader, &QAbstractButton::clicked, this, [this] {
        m_viewModel.setCompletedSectionExpanded(!m_viewModel.isCompletedSectionExpanded());
    });
    completed->addWidget(m_completedHeader);
    m_completedBox = new QWidget(m_completedSection);
    m_completedLayout = new QVBoxLayout(m_completedBox);
    m_completedLayout->setContentsMargins(0, 0, 0, 0);
    m_completedLayout->setSpacing(6);
    completed->addWidget(m_completedBox);
    list->addWidget(m_completedSection);
    // Takes up spare height, so a short list stays at the top instead of being spread over the
    // page.
    list->addStretch();
    column->addWidget(m_scroll, 1);

    m_drawerHost = new DrawerHost(
        m_area, m_main, [](int areaWidth) { return TodoViewStyle::drawerWidth(areaWidth); });
    m_drawerHost->onDimClicked = [this] { closeDetailDrawer(); };
    m_drawerHost->onDrawerWidthChanged = [](QWidget *drawer, int width) {
        static_cast<TodoDetailDrawerView *>(drawer)->setDrawerWidth(width);
    };

    // What the page shows: the lists and to-dos, the filter, search and sort, the open to-do. The
    // sheets' flags and other features' changes leave it alone.
    for (const auto signal : { &TodosViewModel::dataChanged, &TodosViewModel::filterChanged,
             &TodosViewModel::selectionChanged })
        connect(&m_viewModel, signal, this, &TodosMainView::scheduleRefresh);
    Painting::repaintOnThemeChange(this);
    // Called directly and not through scheduleRefresh(), so the page has its rows and texts as
    // soon as it is constructed.
    refresh();
    // The window closing writes what is typed into the drawer, and names it when it cannot.
    state.holdPendingEdits(this, [this] {
        TodoDetailDrawerView *open = m_drawerHost->isShown() ? drawer() : nullptr;
        if (!open)
            return QStringList();
        // Commit first, then test: an edit that could be saved is no longer pending and is not
        // reported. What is still pending afterwards, for a to-do that still exists, is returned
        // by its title.
        open->commitPendingEdits();
        // A to-do deleted meanwhile has nothing left to write to.
        if (!open->editor().hasPendingTextEdits()
            || !m_viewModel.containsTodo(open->editor().todo().id))
            return QStringList();
        return QStringList { QStringLiteral("待办「") + open->editor().todo().title
            + QStringLiteral("」") };
    });
}

// The disconnect has to precede the commit: saving can make the view model emit, and that would
// request a refresh of a page being destroyed. It drops just the connections that end at this
// page. The drawer is a child of m_area and is still alive here, as QWidget deletes the children
// after this body has run.
TodosMainView::~TodosMainView()
{
    // Leaving the page must not lose text typed into the drawer.
    disconnect(&m_viewModel, nullptr, this, nullptr);
    if (TodoDetailDrawerView *open = m_drawerHost->isShown() ? drawer() : nullptr)
        open->commitPendingEdits();
}

void TodosMainView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Every way off the page hides it first: another section, a palette or appearance change
    // (which builds the page anew), the window closing. Text typed into the drawer is saved then,
    // as closing the drawer saves it, and not only once the page is destroyed, which may come
    // too late at exit. The drawer stays open for the way back.
    if (TodoDetailDrawerView *open = m_drawerHost->isShown() ? drawer() : nullptr)
        open->commitPendingEdits();
}

// Also sets m_headerTitle, m_search, m_searchClear, m_sortMenu and m_manageMenu, which refresh()
// uses without null checks, so it must run before the first refresh.
QWidget *TodosMainView::buildHeader(QWidget *parent)
{
    auto *header
        = new Backdrop([] { return withOpacity(Theme::contentBackground(), 0.5); }, parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(12);
    m_headerTitle = new HeaderTitle(
        [this] { return headerLook(m_viewModel); }, [this] { return headerSubtitle(); }, header);
    row->addWidget(m_headerTitle, 1);

    auto *search = RoundedPanel::card(5, header);
    auto *searchRow = new QHBoxLayout(search);
    searchRow->setContentsMargins(8, 5, 8, 5);
    searchRow->setSpacing(6);
    auto *glass = new TodoChipButton(
        [](const TodoChipButton &) {
            TodoChipLook look;
            look.symbol = QStringLiteral("magnifyingglass");
            look.symbolColor = Theme::textTertiary();
            return look;
        },
        search);
    // The magnifier is decoration made from a button; letting the mouse through keeps it from
    // being hovered or clicked.
    glass->setAttribute(Qt::WA_TransparentForMouseEvents);
    searchRow->addWidget(glass);
    m_search = new QLineEdit(search);
    TextFieldLook::plain(m_search, Painting::font(12));
    m_search->setPlaceholderText(QStringLiteral("搜索待办、备注或标签..."));
    m_search->setFixedWidth(150);
    // refresh() writes the view model's text into the field, which emits textChanged again. The
    // comparison ends that circle: if the view model already has the text, nothing is sent back.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_viewModel.todoSearchText() != text)
            m_viewModel.setTodoSearchText(text);
    });
    searchRow->addWidget(m_search);
    m_searchClear = new TodoChipButton(
        [](const TodoChipButton &) {
            TodoChipLook look;
            look.symbol = QStringLiteral("xmark.circle.fill");
            look.symbolColor = Theme::textTertiary();
            return look;
        },
        search);
    // Empties the text in the view model; the field itself follows in refresh(), which also hides
    // this button.
    connect(m_searchClear, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setTodoSearchText(QString()); });
    searchRow->addWidget(m_searchClear);
    search->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(search, 0, Qt::AlignVCenter);

    // Shared by both menu buttons. Their look functions capture it by value because they outlive
    // this local variable.
    const auto menuLook = [](const QString &symbol, qreal symbolSize, const QString &text,
                              qreal horizontalPadding) {
        TodoChipLook look;
        look.symbol = symbol;
        look.symbolSize = symbolSize;
        look.symbolColor = Theme::textPrimary();
        look.text = text;
        look.font = Painting::font(12, QFont::Medium);
        look.textColor = Theme::textPrimary();
        look.trailingSymbol = QStringLiteral("chevron.down");
        look.trailingSize = 9;
        look.trailingColor = Theme::textPrimary();
        look.spacing = 4;
        look.padding = QMarginsF(horizontalPadding, 5, horizontalPadding, 5);
        look.fill = Theme::cardBackground();
        look.border = Theme::border();
        look.radius = 5;
        return look;
    };
    m_sortMenu = new TodoChipButton(
        [this, menuLook](const TodoChipButton &) {
            const TodoSortMode mode = m_viewModel.todoSortMode();
            return menuLook(EnumText::icon(mode), 11, EnumText::label(mode), 8);
        },
        header);
    // The builder compares with the current sort mode when it runs, so the check mark fits the
    // mode at that moment. Each action keeps its own copy of mode, as the loop variable is gone by
    // the time it is triggered.
    m_sortMenu->setMenuBuilder([this](QMenu &menu) {
        for (TodoSortMode mode : EnumText::values<TodoSortMode>()) {
            connect(TodoViewStyle::addMenuAction(menu, EnumText::label(mode), EnumText::icon(mode),
                        mode == m_viewModel.todoSortMode()),
                &QAction::triggered, this, [this, mode] { m_viewModel.setTodoSortMode(mode); });
        }
    });
    row->addWidget(m_sortMenu);
    m_manageMenu = new TodoChipButton(
        [menuLook](const TodoChipButton &) {
            return menuLook(QStringLiteral("ellipsis.circle"), 12, QStringLiteral("管理"), 9);
        },
        header);
    m_manageMenu->setMenuBuilder([this](QMenu &menu) {
        connect(TodoViewStyle::addMenuAction(menu, QStringLiteral("清空所有已完成任务"),
                    QStringLiteral("trash"), false, Theme::danger()),
            &QAction::triggered, this, [this] { m_viewModel.clearCompletedTodos(); });
    });
    row->addWidget(m_manageMenu);
    return header;
}

// Several signals in one event-loop turn, such as a data change and a selection change, end in a
// single refresh(). Until it runs, the widgets still show the previous state.
void TodosMainView::scheduleRefresh()
{
    m_refresh.request();
}

// refreshRows() must come before the header title is updated, since headerSubtitle() counts the
// row lists it fills.
void TodosMainView::refresh()
{
    const TodosViewModel &vm = m_viewModel;
    // Setting equal text would still move the cursor to the end, so the field is left alone while
    // the user types in the middle of it.
    if (m_search->text() != vm.todoSearchText())
        m_search->setText(vm.todoSearchText());
    m_searchClear->setVisible(!vm.todoSearchText().isEmpty());
    m_sidebar->refresh();
    m_quickAdd->refresh();
    refreshRows();
    // The new title or count can change sizeHint(), so the layout is told first; update() then
    // repaints even if the size stays the same.
    m_headerTitle->updateGeometry();
    m_headerTitle->update();
    m_sortMenu->refresh();
    m_manageMenu->refresh();
    refreshDrawer();
}

// Splits the filtered to-dos, keeping their order, and matches them with the present rows. Say a
// and b are pending and c is completed, then b is completed and c deleted: a keeps its row, b's
// row moves to the completed box, and c's row is left over and deleted.
void TodosMainView::refreshRows()
{
    const TodosViewModel &vm = m_viewModel;
    const QList<TodoItem> filtered = vm.filteredTodos();
    QList<TodoItem> pending;
    QList<TodoItem> completed;
    for (const TodoItem &todo : filtered)
        (todo.isCompleted ? completed : pending).append(todo);

    // Rows are kept by id, so hover states and the widgets survive a reload.
    QHash<QString, TodoItemRowView *> existing;
    // Both lists go into one hash, so a to-do that changed between pending and completed finds its
    // old row.
    for (TodoItemRowView *row : std::as_const(m_pendingRows))
        existing.insert(row->todo().id, row);
    for (TodoItemRowView *row : std::as_const(m_completedRows))
        existing.insert(row->todo().id, row);
    // Taking a row also removes it from the hash, so what remains after both loops belongs to
    // to-dos no longer listed. An id without a row gives null and gets a new one.
    const auto take = [&](const TodoItem &todo, QWidget *parent) {
        TodoItemRowView *row = existing.take(todo.id);
        if (!row)
            return new TodoItemRowView(m_state, todo, parent);
        // Moving a widget to another parent hides it, which is one reason for the show() calls
        // below; new rows need them too when their box is already visible.
        row->setParent(parent);
        row->setTodo(todo);
        return row;
    };
    QList<TodoItemRowView *> pendingRows;
    for (const TodoItem &todo : pending)
        pendingRows << take(todo, m_pendingBox);
    QList<TodoItemRowView *> completedRows;
    for (const TodoItem &todo : completed)
        completedRows << take(todo, m_completedBox);
    // Deletion is put off to the event loop, so a row with an event handler still running is not
    // destroyed beneath it.
    for (TodoItemRowView *row : std::as_const(existing))
        row->deleteLater();
    // The layouts are emptied and filled again to get the new order. Deleting a layout item leaves
    // its widget alive, so the reused rows survive this.
    for (QVBoxLayout *layout : { m_pendingLayout, m_completedLayout }) {
        while (QLayoutItem *item = layout->takeAt(0))
            delete item;
    }
    for (TodoItemRowView *row : std::as_const(pendingRows)) {
        m_pendingLayout->addWidget(row);
        row->show();
    }
    for (TodoItemRowView *row : std::as_const(completedRows)) {
        m_completedLayout->addWidget(row);
        row->show();
    }
    // Must be stored before m_completedHeader is refreshed below, because its title reads the
    // count from completedRows().
    m_pendingRows = pendingRows;
    m_completedRows = completedRows;

    // Tests the whole filtered list: a filter that yields completed to-dos alone does not show the
    // empty state.
    m_empty->setVisible(filtered.isEmpty());
    m_pendingBox->setVisible(!pending.isEmpty());
    m_completedSection->setVisible(!completed.isEmpty());
    // Collapsing hides the box with the rows but keeps the header, so the section can be opened
    // again.
    m_completedBox->setVisible(vm.isCompletedSectionExpanded());
    m_completedHeader->refresh();
}

// Brings the drawer host in line with the view model's flag. A drawer already shown is kept and
// refreshed when another to-do is opened, so a new one is built just for a closed host.
void TodosMainView::refreshDrawer()
{
    const TodosViewModel &vm = m_viewModel;
    const bool shown = vm.isDetailDrawerShown();
    if (shown) {
        if (!m_drawerHost->isShown())
            m_drawerHost->present(new TodoDetailDrawerView(m_state, drawerWidth(), m_area));
        // Safe to dereference at this point, as the branch above has presented a drawer if none
        // was shown.
        drawer()->refresh();
        m_drawerHost->layout();
    } else {
        m_drawerHost->dismiss();
    }
    for (TodoItemRowView *row : pendingRows() + completedRows())
        row->update();
}

// With a drawer shown, the closing is left to it. Otherwise there is no text to save, and the flag
// and the selection are reset here so that the view model does not keep a to-do open.
void TodosMainView::closeDetailDrawer()
{
    if (TodoDetailDrawerView *open = m_drawerHost->isShown() ? drawer() : nullptr)
        open->closeDrawer(); // saves pending text first
    else {
        m_viewModel.setTodoDetailDrawerOpen(false);
        m_viewModel.setSelectedTodo(std::nullopt);
    }
}

void TodosMainView::finishAnimations()
{
    m_drawerHost->finishAnimations();
}

// The cast is unchecked. Most callers here ask the host's isShown() first and treat a closed host
// as having no drawer.
TodoDetailDrawerView *TodosMainView::drawer() const
{
    return static_cast<TodoDetailDrawerView *>(m_drawerHost->drawer());
}

QWidget *TodosMainView::dimLayer() const
{
    return m_drawerHost->dimLayer();
}

// Measures m_area, not the page, so the sub-sidebar is left out: an area of 760 gives a drawer of
// 520.
int TodosMainView::drawerWidth() const
{
    return TodoViewStyle::drawerWidth(m_area->width());
}

// Returns a copy of the list, but the pointers are the live rows; a later refresh may delete some,
// so they should not be kept.
QList<TodoItemRowView *> TodosMainView::pendingRows() const
{
    return m_pendingRows;
}

QList<TodoItemRowView *> TodosMainView::completedRows() const
{
    return m_completedRows;
}

// isHidden() tells what setVisible() asked for. isVisible() would also be false while the page
// itself is not on screen.
bool TodosMainView::isEmptyStateShown() const
{
    return !m_empty->isHidden();
}

QString TodosMainView::headerTitle() const
{
    return headerLook(m_viewModel).title;
}

// Counts what the last refreshRows() built, so filter and search are included: three pending and
// two completed rows give "3 项待办 · 2 项已完成".
QString TodosMainView::headerSubtitle() const
{
    return QStringLiteral("%1 项待办 · %2 项已完成")
        .arg(m_pendingRows.size())
        .arg(m_completedRows.size());
}
