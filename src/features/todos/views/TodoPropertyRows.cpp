#include "features/todos/views/TodoPropertyRows.h"

#include "features/todos/TodoDates.h"
#include "features/todos/TodoDetailEditor.h"
#include "features/todos/TodosViewModel.h"
#include "features/todos/views/TodoChipButton.h"
#include "features/todos/views/TodoViewStyle.h"

#include "core/Theme.h"
#include "core/ui/DetailDrawerParts.h"
#include "core/ui/DividerLine.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TextFieldLook.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

using Painting::withOpacity;

namespace {

// Lines the menus up: with the card's margin of 14 and the row spacing of 10 they start at 14 + 82
// + 10 = 106, as long as no caption needs more than this width.
constexpr int kLabelWidth = 82;

// The row's caption: a small symbol and the title, in a column of fixed width.
TodoChipButton *fieldLabel(const QString &icon, const QString &title, QWidget *parent)
{
    auto *label = new TodoChipButton(
        [icon, title](const TodoChipButton &) {
            TodoChipLook look;
            look.symbol = icon;
            look.symbolSize = 11;
            look.symbolColor = Theme::textSecondary();
            look.text = title;
            look.font = Painting::font(12);
            look.textColor = Theme::textSecondary();
            // Half of the frame's spare width, (14 - 11) / 2 = 1.5, plus the 6 gives 7.5. A change
            // of symbolSize changes this sum.
            look.spacing = 7.5; // the symbol sits in a 14-point frame, then 6 points
            look.minimumSize = QSizeF(kLabelWidth, 20);
            look.alignLeft = true;
            return look;
        },
        parent);
    // The label is a button only for its drawing. Mouse events pass through to the card, so it
    // neither hovers nor clicks.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setCursor(Qt::ArrowCursor);
    return label;
}

// The common look of the four menu buttons. The callers add a symbol or a dot and the text, and
// may override what is set here, as the due date does with its font and text colour. The colours
// are read from the theme on each call, so a look should be built when needed and not be kept.
TodoChipLook menuFace()
{
    TodoChipLook look;
    look.symbolSize = 11;
    look.font = Painting::font(12, QFont::Medium);
    look.textColor = Theme::textPrimary();
    look.trailingSymbol = QStringLiteral("chevron.up.chevron.down");
    look.trailingSize = 8;
    look.trailingColor = Theme::textTertiary();
    look.spacing = 5;
    look.padding = QMarginsF(8, 4, 8, 4);
    look.radius = 5;
    look.fill = Theme::cardBackground();
    look.border = Theme::border();
    return look;
}

// "#tag" with a small remove button, on a rounded card.
class TagChip final : public RoundedPanel
{
public:
    // The chip knows nothing of the editor: what removal means comes in as a callback. The tag is
    // captured by value in the look function, which therefore does not depend on the caller's
    // string staying alive.
    TagChip(const QString &tag, std::function<void()> remove, QWidget *parent)
        : RoundedPanel(
            4, [] { return Theme::cardBackground(); }, [] { return Theme::border(); }, parent)
        , m_tag(tag)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(7, 3, 7, 3);
        row->setSpacing(4);
        auto *text = new TodoChipButton(
            [tag](const TodoChipButton &) {
                TodoChipLook look;
                look.text = QStringLiteral("#") + tag;
                look.font = Painting::font(11.5);
                look.textColor = Theme::textPrimary();
                return look;
            },
            this);
        // Only the close button reacts to the mouse; a click on the text falls through to the
        // chip.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(text);
        auto *close = new TodoChipButton(
            [](const TodoChipButton &) {
                TodoChipLook look;
                look.symbol = QStringLiteral("xmark");
                look.symbolSize = 8;
                look.symbolWeight = QFont::Bold;
                look.symbolColor = Theme::textTertiary();
                look.minimumSize = QSizeF(10, 10);
                return look;
            },
            this);
        close->setObjectName(QStringLiteral("removeTag"));
        // The chip is the context object, so the connection ends when the chip is deleted.
        QObject::connect(close, &QAbstractButton::clicked, this, std::move(remove));
        row->addWidget(close);
    }

private:
    QString m_tag;
};

// Puts a label and its button side by side, with the stretch taking the spare width so that the
// button stays next to the label. The returned layout has no parent, so the caller must add it to
// another layout, which then owns it.
QHBoxLayout *menuRow(QWidget *label, QWidget *menu)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(label);
    row->addWidget(menu);
    row->addStretch();
    return row;
}

} // namespace

TodoPropertyRows::TodoPropertyRows(KeloState &state, TodoDetailEditor &editor, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<TodosViewModel>())
    , m_editor(editor)
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(14, 14, 14, 14);
    stack->setSpacing(9);

    // Each build call must come before the menuRow() that uses its button, because the member is
    // null until then.
    buildStatusMenu();
    stack->addLayout(menuRow(
        fieldLabel(QStringLiteral("circle.lefthalf.filled"), QStringLiteral("当前状态"), this),
        m_status));
    stack->addWidget(new DividerLine([] { return withOpacity(Theme::border(), 0.6); }, this));

    buildPriorityMenu();
    stack->addLayout(
        menuRow(fieldLabel(QStringLiteral("flag"), QStringLiteral("优先级"), this), m_priority));
    stack->addWidget(new DividerLine([] { return withOpacity(Theme::border(), 0.6); }, this));

    buildListMenu();
    stack->addLayout(
        menuRow(fieldLabel(QStringLiteral("folder"), QStringLiteral("所属清单"), this), m_list));
    stack->addWidget(new DividerLine([] { return withOpacity(Theme::border(), 0.6); }, this));

    buildDueDateMenu();
    stack->addLayout(menuRow(
        fieldLabel(QStringLiteral("calendar"), QStringLiteral("截止日期"), this), m_dueDate));
    stack->addWidget(new DividerLine([] { return withOpacity(Theme::border(), 0.6); }, this));

    stack->addLayout(buildTagRow());

    Painting::repaintOnThemeChange(this);
    // Comes last because it uses the four buttons, the tag field and the chip flow without null
    // checks.
    refresh();
}

// Done or not.
void TodoPropertyRows::buildStatusMenu()
{
    // The look function reads the editor on each call and keeps no copy of the status, so there is
    // nothing here to synchronise.
    m_status = new TodoChipButton(
        [this](const TodoChipButton &) {
            TodoChipLook look = menuFace();
            look.symbol = m_editor.isCompleted ? QStringLiteral("checkmark.circle.fill")
                                               : QStringLiteral("circle");
            look.symbolColor = m_editor.isCompleted ? Theme::success() : Theme::accent();
            look.text = m_editor.isCompleted ? QStringLiteral("已完成") : QStringLiteral("未完成");
            return look;
        },
        this);
    m_status->setMenuBuilder([this](QMenu &menu) {
        // The last argument is true for the entry that matches the editor's status when the menu
        // is filled, so one of the two entries is marked as current.
        connect(TodoViewStyle::addMenuAction(menu, QStringLiteral("未完成"),
                    QStringLiteral("circle"), !m_editor.isCompleted),
            &QAction::triggered, this, [this] { m_editor.setCompleted(false); });
        connect(TodoViewStyle::addMenuAction(menu, QStringLiteral("已完成"),
                    QStringLiteral("checkmark.circle.fill"), m_editor.isCompleted),
            &QAction::triggered, this, [this] { m_editor.setCompleted(true); });
    });
}

void TodoPropertyRows::buildPriorityMenu()
{
    m_priority = new TodoChipButton(
        [this](const TodoChipButton &) {
            TodoChipLook look = menuFace();
            look.symbol = QStringLiteral("flag.fill");
            look.symbolColor = priorityColor(m_editor.priority);
            look.text = EnumText::label(m_editor.priority);
            return look;
        },
        this);
    m_priority->setMenuBuilder([this](QMenu &menu) {
        // The entries come from the enum's own value list, so a priority added there appears here
        // without a change. The handler captures the loop variable by value, as it runs long after
        // the loop has ended.
        for (TodoPriority priority : EnumText::values<TodoPriority>()) {
            connect(TodoViewStyle::addMenuAction(menu, EnumText::label(priority),
                        QStringLiteral("flag.fill"), priority == m_editor.priority),
                &QAction::triggered, this, [this, priority] { m_editor.setPriority(priority); });
        }
    });
}

// The inbox or one of the lists.
void TodoPropertyRows::buildListMenu()
{
    m_list = new TodoChipButton(
        [this](const TodoChipButton &) {
            TodoChipLook look = menuFace();
            // The lookup gives nothing when there is no list to show, and the button then falls
            // back to the inbox. A list shows a coloured dot, the inbox a symbol.
            if (const auto list = m_viewModel.list(m_editor.listId)) {
                look.dotSize = 8;
                look.dotColor = colorFromHex(list->colorHex);
                look.text = list->name;
            } else {
                look.symbol = QStringLiteral("tray.and.arrow.down.fill");
                look.symbolColor = Theme::info();
                look.text = QStringLiteral("收集箱");
            }
            return look;
        },
        this);
    m_list->setMenuBuilder([this](QMenu &menu) {
        connect(TodoViewStyle::addMenuAction(
                    menu, QStringLiteral("收集箱"), QString(), !m_editor.listId),
            &QAction::triggered, this, [this] { m_editor.setList(std::nullopt); });
        const QList<TodoList> &lists = m_viewModel.todoLists();
        // Without lists the inbox stands alone and needs no separator.
        if (!lists.isEmpty())
            menu.addSeparator();
        for (const TodoList &list : lists) {
            const QString id = list.id;
            connect(TodoViewStyle::addMenuAction(menu, list.name, QString(), m_editor.listId == id),
                &QAction::triggered, this, [this, id] { m_editor.setList(id); });
        }
    });
}

// Today, tomorrow, next week, or none.
void TodoPropertyRows::buildDueDateMenu()
{
    m_dueDate = new TodoChipButton(
        [this](const TodoChipButton &) {
            TodoChipLook look = menuFace();
            // One flag switches symbol, colours and font weight together, so a missing date looks
            // muted throughout.
            const bool set = bool(m_editor.dueDate);
            look.symbol = set ? QStringLiteral("calendar.badge.clock") : QStringLiteral("calendar");
            look.symbolColor = set ? Theme::accent() : Theme::textTertiary();
            // The text is worked out against the view model's now(), not the system clock, so both
            // use the same idea of the current day.
            look.text = TodoDates::dueDateText(m_editor.dueDate, m_viewModel.now());
            look.font = Painting::font(12, set ? QFont::Medium : QFont::Normal);
            look.textColor = set ? Theme::textPrimary() : Theme::textTertiary();
            return look;
        },
        this);
    m_dueDate->setMenuBuilder([this](QMenu &menu) {
        connect(
            TodoViewStyle::addMenuAction(menu, QStringLiteral("今天"), QStringLiteral("sun.max")),
            &QAction::triggered, this, [this] { m_editor.setDueDateToday(); });
        // Tomorrow and next week differ only in the offset passed, 1 and 7; next week is therefore
        // a fixed step and not a particular weekday.
        connect(TodoViewStyle::addMenuAction(
                    menu, QStringLiteral("明天"), QStringLiteral("arrow.right.circle")),
            &QAction::triggered, this, [this] { m_editor.setDueDate(1); });
        connect(
            TodoViewStyle::addMenuAction(menu, QStringLiteral("下周"), QStringLiteral("calendar")),
            &QAction::triggered, this, [this] { m_editor.setDueDate(7); });
        // Clearing is offered only while there is a date to clear.
        if (m_editor.dueDate) {
            menu.addSeparator();
            connect(TodoViewStyle::addMenuAction(menu, QStringLiteral("清除截止日期"),
                        QStringLiteral("xmark"), false, Theme::danger()),
                &QAction::triggered, this, [this] { m_editor.clearDueDate(); });
        }
    });
}

// The task's tags with the field that adds one.
QHBoxLayout *TodoPropertyRows::buildTagRow()
{
    auto *tagRow = new QHBoxLayout;
    tagRow->setSpacing(10);
    auto *tagLabel = fieldLabel(QStringLiteral("number"), QStringLiteral("标签"), this);
    // The label sits in a column of its own with a stretch below it, so it stays at the top when
    // the chips wrap onto several lines. The margin of 4 matches the input's top margin.
    auto *labelColumn = new QVBoxLayout;
    labelColumn->setContentsMargins(0, 4, 0, 0);
    labelColumn->addWidget(tagLabel);
    labelColumn->addStretch();
    tagRow->addLayout(labelColumn);
    auto *tagStack = new QVBoxLayout;
    tagStack->setSpacing(6);
    // The chips get a holder widget of their own, so that rebuildTags() can hide the whole group
    // at once.
    m_tagChips = new QWidget(this);
    m_tagFlow = new FlowLayout(6, m_tagChips);
    m_tagFlow->setContentsMargins(0, 0, 0, 0);
    tagStack->addWidget(m_tagChips);

    auto *input = new QWidget(this);
    // paintEvent() finds this widget by its name to draw the card behind it. If the name changes
    // in one place only, the card is no longer drawn.
    input->setObjectName(QStringLiteral("tagInputFrame"));
    input->setMaximumWidth(160);
    auto *inputRow = new QHBoxLayout(input);
    inputRow->setContentsMargins(8, 4, 8, 4);
    inputRow->setSpacing(6);
    auto *plus = new TodoChipButton(
        [](const TodoChipButton &) {
            TodoChipLook look;
            look.symbol = QStringLiteral("plus");
            look.symbolSize = 10;
            look.symbolWeight = QFont::Bold;
            look.symbolColor = Theme::textTertiary();
            return look;
        },
        input);
    plus->setAttribute(Qt::WA_TransparentForMouseEvents);
    inputRow->addWidget(plus);
    m_tagInput = new QLineEdit(input);
    TextFieldLook::plain(m_tagInput, Painting::font(11.5));
    m_tagInput->setPlaceholderText(QStringLiteral("回车新增标签..."));
    // textEdited is emitted for the user's edits but not for setText(), so refresh() can fill the
    // field without writing back to the buffer.
    connect(m_tagInput, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_editor.newTagInput = text; });
    connect(m_tagInput, &QLineEdit::returnPressed, this, [this] {
        // Copied again because text set by code does not pass through textEdited. addTag() works
        // on newTagInput, and the field then takes over whatever it leaves there, so the editor
        // decides whether the input is cleared.
        m_editor.newTagInput = m_tagInput->text();
        m_editor.addTag();
        m_tagInput->setText(m_editor.newTagInput);
        // Shows the new tag at once; the chips are rebuilt only if addTag() changed the list.
        refresh();
    });
    inputRow->addWidget(m_tagInput, 1);
    tagStack->addWidget(input, 0, Qt::AlignLeft);
    tagRow->addLayout(tagStack);
    tagRow->addStretch();
    return tagRow;
}

void TodoPropertyRows::refresh()
{
    for (TodoChipButton *menu : { m_status, m_priority, m_list, m_dueDate })
        menu->refresh();
    // setText() moves the cursor to the end, so the field is left alone when it already holds the
    // buffer's text.
    if (m_tagInput->text() != m_editor.newTagInput)
        m_tagInput->setText(m_editor.newTagInput);
    // The lists are compared item by item and in order, so going from a, b to b, a also rebuilds
    // the chips. An unchanged list keeps its widgets.
    if (m_editor.tags != m_shownTags)
        rebuildTags();
}

void TodoPropertyRows::rebuildTags()
{
    // takeAt() hands the layout item to the caller but does not delete the widget in it, hence the
    // two deletes. The widget goes first, as it is reached through the item.
    while (QLayoutItem *item = m_tagFlow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Remembers what the chips stand for before they are made; refresh() compares against this
    // copy.
    m_shownTags = m_editor.tags;
    for (const QString &tag : std::as_const(m_shownTags)) {
        auto *chip = new TagChip(
            tag, [this, tag] { m_editor.removeTag(tag); }, m_tagChips);
        m_tagFlow->addWidget(chip);
    }
    // A hidden widget takes no room in a box layout, so without tags the input moves up and the
    // spacing of 6 goes too.
    m_tagChips->setVisible(!m_shownTags.isEmpty());
}

void TodoPropertyRows::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A widget paints before its children, so both cards drawn here end up behind the rows and the
    // text field.
    Painting::paintRoundedRect(painter, QRectF(rect()), 8, drawerCardFill(), Theme::border(), 1);
    // The tag input's card.
    if (auto *input = findChild<QWidget *>(QStringLiteral("tagInputFrame"))) {
        // Translates the input's corner into this widget's coordinates, which the painter uses.
        const QRectF frame(input->mapTo(this, QPoint(0, 0)), input->size());
        Painting::paintRoundedRect(painter, frame, 5, Theme::cardBackground(), Theme::border(), 1);
    }
}
