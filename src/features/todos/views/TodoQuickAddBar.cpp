/*
 * Lets the user type a title, choose due date, priority and list on three chips, and create a task
 * with Return or the submit button. The choices live in m_model; the chips read them through look
 * functions, and each pick ends in updateChips() because changing the model does not repaint
 * anything by itself. refresh() also takes over the defaults of the selected filter, but only when
 * that filter has changed. Focus in the text field colours the icon and the card's border, which
 * an event filter keeps up to date.
 */
#include "features/todos/views/TodoQuickAddBar.h"

#include "features/todos/TodosViewModel.h"
#include "features/todos/views/TodoChipButton.h"
#include "features/todos/views/TodoViewStyle.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"
#include "state/KeloState.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

using Painting::withOpacity;

namespace {

// The base look of the three chips, which is also their look when nothing is chosen. The colours
// come from the theme on each call, and a chosen value replaces some of them with its own.
TodoChipLook chipLook()
{
    TodoChipLook look;
    look.font = Painting::font(11, QFont::Medium);
    look.trailingSymbol = QStringLiteral("chevron.down");
    look.trailingSize = 8;
    look.spacing = 3;
    look.padding = QMarginsF(6, 3, 6, 3);
    look.radius = 5;
    look.fill = Theme::cardBackground();
    look.border = Theme::border();
    return look;
}

} // namespace

TodoQuickAddBar::TodoQuickAddBar(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<TodosViewModel>())
    , m_model(m_viewModel)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 9, 14, 9);
    row->setSpacing(10);

    // Created before m_field, and its look depends on the field's focus; this is why isFocused()
    // tests m_field for null.
    m_icon = new TodoChipButton(
        [this](const TodoChipButton &) {
            TodoChipLook look;
            look.symbol = QStringLiteral("plus.circle.fill");
            look.symbolSize = 15;
            look.symbolColor = isFocused() ? Theme::accent() : Theme::textTertiary();
            return look;
        },
        this);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_icon);

    m_field = new QLineEdit(this);
    TextFieldLook::plain(m_field, Painting::font(13));
    m_field->setPlaceholderText(QStringLiteral("添加任务，按回车快速创建..."));
    m_field->installEventFilter(this);
    // textChanged also fires for setText(), so the title and the submit button follow when
    // createTodo() resets the field. The handler uses m_submit, which is created further down, so
    // the field's text must not be set before that.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_model.inputTitle = text;
        m_submit->setVisible(m_model.canSubmit());
    });
    connect(m_field, &QLineEdit::returnPressed, this, &TodoQuickAddBar::createTodo);
    row->addWidget(m_field, 1);
    row->addWidget(buildDueChip());
    row->addWidget(buildPriorityChip());
    row->addWidget(buildListChip());

    m_submit = new TodoChipButton(
        [](const TodoChipButton &) {
            TodoChipLook look;
            look.symbol = QStringLiteral("arrow.up.circle.fill");
            look.symbolSize = 17;
            look.symbolColor = Theme::accent();
            return look;
        },
        this);
    m_submit->setToolTip(QStringLiteral("按回车或点击创建任务"));
    // Hidden until there is something to submit; updateChips() and the text handler decide from
    // then on.
    m_submit->hide();
    connect(m_submit, &QAbstractButton::clicked, this, &TodoQuickAddBar::createTodo);
    row->addWidget(m_submit);

    Painting::repaintOnThemeChange(this);
    refresh();
}

// The new task's due date: today, tomorrow, next week, or none.
TodoChipButton *TodoQuickAddBar::buildDueChip()
{
    m_dueChip = new TodoChipButton(
        [this](const TodoChipButton &) {
            TodoChipLook look = chipLook();
            // Without a date the chip shrinks to the symbol and the arrow and keeps the neutral
            // fill and border.
            if (!m_model.selectedDueDate) {
                look.symbol = QStringLiteral("calendar");
                look.symbolColor = Theme::textTertiary();
                look.trailingColor = Theme::textTertiary();
                return look;
            }
            look.symbol = QStringLiteral("sun.max.fill");
            look.text = m_model.dueChipText();
            look.textColor = Theme::accent();
            look.symbolColor = Theme::accent();
            look.trailingColor = Theme::accent();
            look.fill = Theme::accentSoft();
            look.border = withOpacity(Theme::accent(), 0.4);
            return look;
        },
        this);
    m_dueChip->setMenuBuilder([this](QMenu &menu) {
        connect(
            TodoViewStyle::addMenuAction(menu, QStringLiteral("今天"), QStringLiteral("sun.max")),
            &QAction::triggered, this, [this] {
                // The offsets 0, 1 and 7 stand for today, tomorrow and next week.
                m_model.setDueDate(0);
                updateChips();
            });
        connect(TodoViewStyle::addMenuAction(
                    menu, QStringLiteral("明天"), QStringLiteral("arrow.right.circle")),
            &QAction::triggered, this, [this] {
                m_model.setDueDate(1);
                updateChips();
            });
        connect(
            TodoViewStyle::addMenuAction(menu, QStringLiteral("下周"), QStringLiteral("calendar")),
            &QAction::triggered, this, [this] {
                m_model.setDueDate(7);
                updateChips();
            });
        // The clearing entry appears only while a date is chosen. It resets the optional directly,
        // which brings the chip back to its short form.
        if (m_model.selectedDueDate) {
            menu.addSeparator();
            connect(TodoViewStyle::addMenuAction(menu, QStringLiteral("清除日期"),
                        QStringLiteral("xmark"), false, Theme::danger()),
                &QAction::triggered, this, [this] {
                    m_model.selectedDueDate.reset();
                    updateChips();
                });
        }
    });
    return m_dueChip;
}

// The new task's priority.
TodoChipButton *TodoQuickAddBar::buildPriorityChip()
{
    m_priorityChip = new TodoChipButton(
        [this](const TodoChipButton &) {
            TodoChipLook look = chipLook();
            look.symbol = QStringLiteral("flag.fill");
            look.symbolSize = 10;
            const TodoPriority priority = m_model.selectedPriority;
            // No priority means a bare grey flag. This early return also leaves only real
            // priorities for the text below.
            if (priority == TodoPriority::none) {
                look.symbolColor = Theme::textTertiary();
                look.trailingColor = Theme::textTertiary();
                return look;
            }
            const QColor colour = priorityColor(priority);
            // The last branch takes whatever is neither none, high nor medium, so a priority added
            // to the enum would read as low here. The menu uses the full labels from EnumText
            // instead.
            look.text = priority == TodoPriority::high ? QStringLiteral("高优")
                : priority == TodoPriority::medium     ? QStringLiteral("中优")
                                                       : QStringLiteral("低优");
            look.font = Painting::font(11, QFont::Bold);
            look.textColor = colour;
            look.symbolColor = colour;
            look.trailingColor = colour;
            look.fill = withOpacity(colour, 0.12);
            look.border = withOpacity(colour, 0.4);
            return look;
        },
        this);
    m_priorityChip->setMenuBuilder([this](QMenu &menu) {
        // Includes none, so a chosen priority can be taken back from the same menu and no separate
        // clearing entry is needed.
        for (TodoPriority priority : EnumText::values<TodoPriority>()) {
            QAction *action = TodoViewStyle::addMenuAction(
                menu, EnumText::label(priority), QString(), priority == m_model.selectedPriority);
            connect(action, &QAction::triggered, this, [this, priority] {
                m_model.selectedPriority = priority;
                updateChips();
            });
        }
    });
    return m_priorityChip;
}

// The new task's list, the inbox by default.
TodoChipButton *TodoQuickAddBar::buildListChip()
{
    m_listChip = new TodoChipButton(
        [this](const TodoChipButton &) {
            TodoChipLook look = chipLook();
            look.trailingColor = Theme::textSecondary();
            // When the lookup finds no list, the chip shows the inbox symbol without text;
            // otherwise the list's dot and name.
            const auto list = m_viewModel.list(m_model.selectedListId);
            if (!list) {
                look.symbol = QStringLiteral("tray.and.arrow.down");
                look.symbolColor = Theme::textTertiary();
                return look;
            }
            look.dotSize = 6;
            look.dotColor = colorFromHex(list->colorHex);
            look.text = list->name;
            look.textColor = Theme::textPrimary();
            return look;
        },
        this);
    m_listChip->setMenuBuilder([this](QMenu &menu) {
        const TodosViewModel &vm = m_viewModel;
        // The inbox is the absence of a list id, so it is marked when selectedListId is empty and
        // picking it resets the optional.
        QAction *inbox = TodoViewStyle::addMenuAction(
            menu, QStringLiteral("收集箱"), QString(), !m_model.selectedListId);
        connect(inbox, &QAction::triggered, this, [this] {
            m_model.selectedListId.reset();
            updateChips();
        });
        for (const TodoList &list : vm.todoLists()) {
            // Copied for the handler, which runs when the loop and perhaps the list itself are
            // gone.
            const QString id = list.id;
            QAction *action = TodoViewStyle::addMenuAction(
                menu, list.name, QString(), m_model.selectedListId == id);
            connect(action, &QAction::triggered, this, [this, id] {
                m_model.selectedListId = id;
                updateChips();
            });
        }
    });
    return m_listChip;
}

bool TodoQuickAddBar::isFocused() const
{
    return m_field && m_field->hasFocus();
}

void TodoQuickAddBar::createTodo()
{
    // Needed although the submit button is hidden in this case, because Return in the field also
    // leads here.
    if (!m_model.canSubmit())
        return;
    const bool created = m_model.createTodo();
    if (created) {
        // Takes over the title the model holds after creating. When creation fails this is skipped
        // and the user's text stays.
        m_field->setText(m_model.inputTitle);
        // Notes the filter that is selected now, so that a later refresh() does not take it for a
        // new one. If creating moved the selection from one filter to another, the defaults of the
        // second are not applied over the current choices.
        m_filterId = m_viewModel.selectedSmartFilter().id();
    }
    // A click on the submit button may have moved the focus; giving it back lets the next title be
    // typed straight away.
    m_field->setFocus();
    updateChips();
}

void TodoQuickAddBar::refresh()
{
    const QString filterId = m_viewModel.selectedSmartFilter().id();
    // Applying the defaults on every refresh would overwrite what the user has picked on the
    // chips, so they are applied once per change of filter. The id is stored first, so a refresh()
    // set off by applying them would not apply them again.
    if (filterId != m_filterId) {
        m_filterId = filterId;
        m_model.applyFilterDefaults();
    }
    updateChips();
}

void TodoQuickAddBar::updateChips()
{
    for (TodoChipButton *chip : { m_dueChip, m_priorityChip, m_listChip })
        chip->refresh();
    m_submit->setVisible(m_model.canSubmit());
    // The icon changes only its colour, so a repaint is enough for it.
    m_icon->update();
    update();
}

bool TodoQuickAddBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The repaint is only scheduled here, so hasFocus() is read later, when the field has its
        // new state. The event is passed on, as the field still has to handle it.
        m_icon->update();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void TodoQuickAddBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = isFocused();
    // Leaves one pixel free at the bottom for the shadow, which is shifted down by 1: a bar 40
    // high gets a card of 39.
    const QRectF card = QRectF(rect()).adjusted(0, 0, 0, -1);
    Painting::Shadow shadow { withOpacity(Qt::black, focused ? 0.05 : 0.02), 4, QPointF(0, 1) };
    // Drawn before the card, which covers the part of the shadow that lies beneath it.
    Painting::paintShadow(painter, card, 8, shadow);
    Painting::paintRoundedRect(painter, card, 8, Theme::cardBackground(),
        focused ? withOpacity(Theme::accent(), 0.6) : Theme::strongBorder(), 1);
}
