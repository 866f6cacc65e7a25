#include "features/todos/views/TodoChecklistSection.h"

#include "features/todos/TodoDetailEditor.h"
#include "features/todos/views/TodoChipButton.h"
#include "features/todos/views/TodoLabel.h"
#include "features/todos/views/TodoViewStyle.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/DetailDrawerParts.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TextFieldLook.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using Painting::withOpacity;

TodoChecklistSection::TodoChecklistSection(
    KeloState &state, TodoDetailEditor &editor, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_editor(editor)
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->addWidget(TodoLabel::sectionCaption(QStringLiteral("检查清单"), this));
    header->addStretch();
    // The look asks badgeText() each time, so m_badge->refresh() is enough to show new counts.
    m_badge = new TodoChipButton(
        [this](const TodoChipButton &) {
            TodoChipLook look;
            look.text = badgeText();
            look.font = Fonts::monospaced(10, QFont::Bold);
            look.font.setPixelSize(11); // 10.5 points; pixel sizes are whole
            look.textColor = Theme::accent();
            look.fill = Theme::accentSoft();
            look.padding = QMarginsF(6, 2, 6, 2);
            look.radius = 4;
            return look;
        },
        this);
    // The badge uses a button class only for its painting; mouse events pass through it.
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    header->addWidget(m_badge);
    stack->addLayout(header);

    m_box = new RoundedPanel(
        8, [] { return drawerCardFill(); }, [] { return Theme::border(); }, this);
    auto *box = new QVBoxLayout(m_box);
    box->setContentsMargins(12, 12, 12, 12);
    box->setSpacing(8);
    m_empty = new TodoLabel(
        QStringLiteral("暂无子检查项"), Painting::font(12), [] { return Theme::textTertiary(); },
        m_box);
    m_empty->setContentsMargins(0, 4, 0, 4);
    box->addWidget(m_empty);
    // A layout of its own that holds nothing but subtask rows, so rowCount() can count its items
    // and rebuildRows() can empty it without touching the empty label or the input.
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(8);
    box->addLayout(m_rows);

    auto *inputRow = RoundedPanel::card(6, m_box);
    auto *inputLayout = new QHBoxLayout(inputRow);
    inputLayout->setContentsMargins(10, 7, 10, 7);
    inputLayout->setSpacing(8);
    auto *plus = new TodoChipButton(
        [](const TodoChipButton &) {
            TodoChipLook look;
            look.symbol = QStringLiteral("plus.circle.fill");
            look.symbolSize = 13;
            look.symbolColor = Theme::accent();
            return look;
        },
        inputRow);
    // A decoration as well: clicks pass to the panel behind it, and a subtask is added only by
    // Return.
    plus->setAttribute(Qt::WA_TransparentForMouseEvents);
    inputLayout->addWidget(plus);
    m_input = new QLineEdit(inputRow);
    TextFieldLook::plain(m_input, Painting::font(12));
    m_input->setPlaceholderText(QStringLiteral("添加检查项，回车创建..."));
    // textEdited fires for user input but not for setText, so writing the draft into the field
    // does not echo back to the editor.
    connect(m_input, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_editor.newSubtaskInput = text; });
    connect(m_input, &QLineEdit::returnPressed, this, [this] {
        // The editor gets the final text before it adds. Whatever it leaves in newSubtaskInput is
        // then put back in the field, so the editor decides whether the input is cleared.
        m_editor.newSubtaskInput = m_input->text();
        m_editor.addSubtaskFromInput();
        m_input->setText(m_editor.newSubtaskInput);
        refresh();
    });
    inputLayout->addWidget(m_input, 1);
    box->addWidget(inputRow);
    stack->addWidget(m_box);
    // The first call sets the badge's visibility, takes over a draft the editor may already hold
    // and builds the rows.
    refresh();
}

QString TodoChecklistSection::badgeText() const
{
    const TodoItem &todo = m_editor.todo();
    if (todo.subtasks.isEmpty())
        return QString();
    return QStringLiteral("%1/%2 完成").arg(todo.completedSubtaskCount()).arg(todo.subtasks.size());
}

int TodoChecklistSection::rowCount() const
{
    // Correct right after a rebuild, because old rows leave the layout at once even though their
    // widgets are deleted later.
    return m_rows->count();
}

void TodoChecklistSection::refresh()
{
    m_badge->setVisible(!m_editor.todo().subtasks.isEmpty());
    m_badge->refresh();
    // Written only when different, since setText moves the cursor to the end and would disturb
    // typing in the middle of the text.
    if (m_input->text() != m_editor.newSubtaskInput)
        m_input->setText(m_editor.newSubtaskInput);
    QString key;
    for (const TodoSubtask &subtask : m_editor.todo().subtasks)
        key += subtask.id + (subtask.isCompleted ? QLatin1Char('1') : QLatin1Char('0'))
            + subtask.title + QLatin1Char('\n');
    key += m_editor.todo().id;
    if (key != m_shownKey) {
        m_shownKey = key;
        rebuildRows();
    }
}

void TodoChecklistSection::rebuildRows()
{
    // takeAt returns null once the layout is empty, which ends the loop. The caller owns the item
    // it returns, so it is deleted here. The widget goes through deleteLater because a rebuild can
    // be reached from a click on a button in that very row, which must survive until its handler
    // returns.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const QList<TodoSubtask> subtasks = m_editor.todo().subtasks;
    m_empty->setVisible(subtasks.isEmpty());
    for (const TodoSubtask &subtask : subtasks) {
        auto *row = new RoundedPanel(
            6, [] { return Theme::cardBackground(); },
            [] { return withOpacity(Theme::border(), 0.8); }, m_box);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(10, 6, 10, 6);
        layout->setSpacing(8);
        // The state and the id are copied because the looks and click handlers outlive the loop
        // variable. A row therefore never changes its state; a toggle changes the key, and a new
        // row replaces it.
        const bool done = subtask.isCompleted;
        const QString id = subtask.id;
        auto *check = new TodoChipButton(
            [done](const TodoChipButton &) {
                TodoChipLook look;
                look.symbol
                    = done ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle");
                look.symbolSize = 13;
                look.symbolColor
                    = done ? Theme::success() : TodoViewStyle::openCompletionRingColor();
                return look;
            },
            row);
        // The same name in every row: it marks the button's role, not the subtask.
        check->setObjectName(QStringLiteral("toggleSubtask"));
        connect(check, &QAbstractButton::clicked, this, [this, id] { m_editor.toggleSubtask(id); });
        layout->addWidget(check);
        auto *title = new TodoLabel(
            subtask.title, Painting::font(12.5),
            [done] { return done ? Theme::textTertiary() : Theme::textPrimary(); }, row);
        // A title containing angle brackets is shown as typed instead of being read as rich text.
        title->setTextFormat(Qt::PlainText);
        title->setStrikeOut(done);
        layout->addWidget(title, 1);
        auto *remove = new TodoChipButton(
            [](const TodoChipButton &) {
                TodoChipLook look;
                look.symbol = QStringLiteral("xmark");
                look.symbolSize = 9;
                look.symbolWeight = QFont::Bold;
                look.symbolColor = Theme::textTertiary();
                // Gives the small 9 pixel cross a click area of 18 by 18.
                look.minimumSize = QSizeF(18, 18);
                return look;
            },
            row);
        remove->setObjectName(QStringLiteral("deleteSubtask"));
        remove->setToolTip(QStringLiteral("删除检查项"));
        connect(
            remove, &QAbstractButton::clicked, this, [this, id] { m_editor.deleteSubtask(id); });
        layout->addWidget(remove);
        m_rows->addWidget(row);
    }
}
