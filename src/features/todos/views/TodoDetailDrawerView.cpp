/*
 * Builds the drawer's widgets once in the constructor and afterwards feeds them from one shared
 * buffer, m_editor. The completion, save and mode handlers change that buffer or call its
 * operations and then run refresh(), which takes the selected to-do from the view model into the
 * buffer and pushes the result out to the badge, title, sections and footer. Chip buttons hold
 * lambdas that read the buffer whenever their look is asked for, so they need a repaint rather
 * than new values. Reading and editing the title are two pages of one stack over the same buffer.
 */
#include "features/todos/views/TodoDetailDrawerView.h"

#include "features/todos/TodoDates.h"
#include "features/todos/TodosViewModel.h"
#include "features/todos/views/TodoChecklistSection.h"
#include "features/todos/views/TodoChipButton.h"
#include "features/todos/views/TodoLabel.h"
#include "features/todos/views/TodoNotesSection.h"
#include "features/todos/views/TodoPropertyRows.h"
#include "features/todos/views/TodoViewStyle.h"

#include "core/Theme.h"
#include "core/ui/CloseButton.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/DetailDrawerParts.h"
#include "core/ui/DetailModeSwitchPicker.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TextFieldLook.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using Painting::withOpacity;

namespace {

// The colour of the completion circles: green when done, else the priority's (the open ring's
// colour for no priority).
QColor completionColor(const TodoDetailEditor &editor)
{
    // Completion is tested before priority, so a finished to-do is green whatever its priority.
    if (editor.isCompleted)
        return Theme::success();
    if (editor.priority == TodoPriority::none)
        return TodoViewStyle::openCompletionRingColor();
    return priorityColor(editor.priority);
}

} // namespace

// m_editor is built from m_viewModel, so the members must stay declared in this order. The
// property, checklist and notes sections are handed m_editor itself, which ties them to the same
// buffer as the title.
TodoDetailDrawerView::TodoDetailDrawerView(KeloState &state, int drawerWidth, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<TodosViewModel>())
    , m_editor(m_viewModel)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    const DrawerBody body(this);
    m_scroll = body.scroll;
    m_column = body.column;
    QVBoxLayout *sections = body.sections;
    sections->addWidget(buildTitleBlock(m_column));
    m_properties = new TodoPropertyRows(m_state, m_editor, m_column);
    sections->addWidget(m_properties);
    m_checklist = new TodoChecklistSection(m_state, m_editor, m_column);
    sections->addWidget(m_checklist);
    m_notes = new TodoNotesSection(m_state, m_editor, m_column);
    sections->addWidget(m_notes);
    sections->addWidget(buildFooter(m_column));
    column->addWidget(m_scroll, 1);

    Painting::repaintOnThemeChange(this);
    // The last two calls need the finished widget tree: setDrawerWidth() sizes m_column and fits
    // the header, and refresh() touches the badge, both title pages, the three sections and the
    // date label.
    setDrawerWidth(drawerWidth);
    refresh();
}

TodoDetailDrawerView::~TodoDetailDrawerView() = default;

QWidget *TodoDetailDrawerView::buildHeader()
{
    auto *header = new DrawerHeader(this);
    m_header = header;
    QHBoxLayout *row = header->row();
    // The lambda reads m_headerCompact each time it runs, so fitHeader() only has to flip the flag
    // and refresh this button. In compact form the symbol stays and the text is left empty.
    m_headerTitle = new TodoChipButton(
        [this](const TodoChipButton &) {
            TodoChipLook look;
            look.symbol = QStringLiteral("sidebar.right");
            look.symbolSize = 13;
            look.symbolWeight = QFont::DemiBold;
            look.symbolColor = Theme::accent();
            if (!m_headerCompact)
                look.text = QStringLiteral("待办详情");
            look.font = Painting::font(13, QFont::Bold);
            look.textColor = Theme::textPrimary();
            look.spacing = 8;
            return look;
        },
        header);
    // This button, like the status badge below, is only a display, so mouse events pass through it
    // to the header underneath.
    m_headerTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_headerTitle);
    m_headerBullet = new TodoLabel(
        QStringLiteral("•"), Painting::font(13), [] { return Theme::textTertiary(); }, header);
    row->addWidget(m_headerBullet);
    // The badge shows the buffer, not the stored to-do, so a completion flipped in edit mode
    // appears here before it is saved.
    m_statusBadge = new TodoChipButton(
        [this](const TodoChipButton &) {
            TodoChipLook look;
            const bool done = m_editor.isCompleted;
            look.symbol = done ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle");
            look.symbolSize = 9;
            look.text = done ? QStringLiteral("已完成") : QStringLiteral("进行中");
            look.font = Painting::font(11, QFont::Bold);
            look.textColor = done ? Theme::success() : Theme::accent();
            look.fill = done ? withOpacity(Theme::success(), 0.12) : Theme::accentSoft();
            look.padding = QMarginsF(6, 2, 6, 2);
            look.radius = 4;
            return look;
        },
        header);
    m_statusBadge->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_statusBadge);
    header->addModeSwitchAndClose();
    m_modeSwitch = header->modeSwitch();
    // A switch by the user arrives in setPreviewMode(), which stores the mode in the buffer and
    // refreshes. By then picker and buffer agree, so refresh() does not set the picker again.
    connect(m_modeSwitch, &DetailModeSwitchPicker::previewModeChanged, this,
        &TodoDetailDrawerView::setPreviewMode);
    m_close = header->closeButton();
    connect(m_close, &QAbstractButton::clicked, this, &TodoDetailDrawerView::closeDrawer);
    return header;
}

// Both pages are added here in a fixed order, read first and edit second, and refreshTitle()
// selects them by those indexes. Each page has its own circle, since the two act differently when
// clicked.
QWidget *TodoDetailDrawerView::buildTitleBlock(QWidget *parent)
{
    m_titleStack = new QStackedWidget(parent);

    // Read mode: the circle and the wrapped, selectable title.
    auto *read = new QWidget(m_titleStack);
    auto *readRow = new QHBoxLayout(read);
    readRow->setContentsMargins(0, 2, 0, 0);
    readRow->setSpacing(10);
    m_readCircle = new TodoChipButton(
        [this](const TodoChipButton &) {
            TodoChipLook look;
            look.symbol = m_editor.isCompleted ? QStringLiteral("checkmark.circle.fill")
                                               : QStringLiteral("circle");
            look.symbolSize = 18;
            look.symbolColor = completionColor(m_editor);
            look.padding = QMarginsF(0, 2, 0, 0);
            return look;
        },
        read);
    // In read mode the click goes through the editor's toggleCompletion(), while the edit page's
    // circle uses flipCompletion(), which waits for a save. The refresh afterwards updates the
    // circle, badge, title colour and strike-out together.
    connect(m_readCircle, &QAbstractButton::clicked, this, [this] {
        m_editor.toggleCompletion();
        refresh();
    });
    readRow->addWidget(m_readCircle, 0, Qt::AlignTop);
    m_titleLabel = new TodoLabel(
        QString(), Painting::font(17, QFont::Bold),
        [this] { return m_editor.isCompleted ? Theme::textTertiary() : Theme::textPrimary(); },
        read);
    // Plain text is forced because a label would otherwise guess the format, and a title
    // containing tags would be rendered as rich text.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    readRow->addWidget(m_titleLabel, 1);
    m_titleStack->addWidget(read);

    // Edit mode: the caption, then the circle and the field in a frame.
    auto *edit = new QWidget(m_titleStack);
    auto *editColumn = new QVBoxLayout(edit);
    editColumn->setContentsMargins(0, 0, 0, 0);
    editColumn->setSpacing(6);
    editColumn->addWidget(TodoLabel::sectionCaption(QStringLiteral("待办标题"), edit));
    auto *frame = RoundedPanel::card(6, edit);
    auto *frameRow = new QHBoxLayout(frame);
    frameRow->setContentsMargins(12, 9, 12, 9);
    frameRow->setSpacing(8);
    m_editCircle = new TodoChipButton(
        [this](const TodoChipButton &) {
            TodoChipLook look;
            look.symbol = m_editor.isCompleted ? QStringLiteral("checkmark.circle.fill")
                                               : QStringLiteral("circle");
            look.symbolSize = 16;
            look.symbolColor = completionColor(m_editor);
            return look;
        },
        frame);
    connect(m_editCircle, &QAbstractButton::clicked, this, [this] {
        m_editor.flipCompletion(); // written by the next save
        refresh();
    });
    frameRow->addWidget(m_editCircle);
    m_titleField = new QLineEdit(frame);
    TextFieldLook::plain(m_titleField, Painting::font(14, QFont::Bold));
    m_titleField->setPlaceholderText(QStringLiteral("待办标题..."));
    // textEdited fires for typing but not for setText(), so refreshTitle() can fill the field
    // without writing back into the buffer.
    connect(m_titleField, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_editor.title = text; });
    frameRow->addWidget(m_titleField, 1);
    editColumn->addWidget(frame);
    m_titleStack->addWidget(edit);
    return m_titleStack;
}

QWidget *TodoDetailDrawerView::buildFooter(QWidget *parent)
{
    auto *footer = new QWidget(parent);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 4, 0, 12);
    // The look captures nothing because it does not depend on the to-do; only the theme colour can
    // change between paints.
    auto *remove = new TodoChipButton(
        [](const TodoChipButton &) {
            TodoChipLook look;
            look.symbol = QStringLiteral("trash");
            look.symbolSize = 12;
            look.text = QStringLiteral("删除待办");
            look.font = Painting::font(12);
            look.textColor = Theme::danger();
            look.spacing = 4;
            return look;
        },
        footer);
    remove->setObjectName(QStringLiteral("deleteTodoButton"));
    connect(remove, &QAbstractButton::clicked, this, &TodoDetailDrawerView::requestDelete);
    row->addWidget(remove);
    // One stretch on each side of the date label keeps it between delete at the left and save at
    // the right, sharing the spare width equally.
    row->addStretch();
    m_createdAt = new TodoLabel(
        QString(), Painting::font(11), [] { return Theme::textTertiary(); }, footer);
    row->addWidget(m_createdAt);
    row->addStretch();
    m_saveButton = new TodoChipButton(
        [](const TodoChipButton &) {
            TodoChipLook look;
            look.symbol = QStringLiteral("checkmark");
            look.symbolSize = 11;
            look.symbolWeight = QFont::Bold;
            look.symbolColor = Qt::white;
            look.text = QStringLiteral("保存更改");
            look.font = Painting::font(12, QFont::DemiBold);
            look.textColor = Qt::white;
            look.spacing = 4;
            look.fill = Theme::accent();
            look.padding = QMarginsF(16, 7, 16, 7);
            look.radius = 5;
            return look;
        },
        footer);
    connect(m_saveButton, &QAbstractButton::clicked, this, &TodoDetailDrawerView::saveChanges);
    row->addWidget(m_saveButton);
    return footer;
}

void TodoDetailDrawerView::setDrawerWidth(int width)
{
    m_drawerWidth = width;
    setFixedWidth(width);
    m_column->setFixedWidth(int(TodoDetailEditor::columnWidth(width)));
    fitHeader();
}

void TodoDetailDrawerView::fitHeader()
{
    // The narrowest drawer (the smallest window) has no room for the whole header: the title
    // "待办详情" and its bullet give way there, so the mode switch keeps "编辑模式" whole and
    // stays clear of the close button.
    m_header->fit(m_drawerWidth, 1, [this](int level) {
        m_headerCompact = level > 0;
        m_headerBullet->setVisible(level == 0);
        m_headerTitle->refresh();
    });
}

QString TodoDetailDrawerView::createdAtText() const
{
    return QStringLiteral("创建于 ") + TodoDates::createdAtText(m_editor.todo().createdAt);
}

// The buffer is updated first, since everything after it reads from there. With nothing selected
// the receive step is skipped and the drawer goes on showing what the buffer already holds.
void TodoDetailDrawerView::refresh()
{
    if (const auto &selected = m_viewModel.selectedTodo())
        m_editor.receive(*selected);
    // The picker is set only when it differs, which avoids a needless change signal leading back
    // through setPreviewMode() into this method.
    if (m_modeSwitch->isPreviewMode() != m_editor.isPreviewMode)
        m_modeSwitch->setPreviewMode(m_editor.isPreviewMode);
    m_statusBadge->refresh();
    refreshTitle();
    m_properties->refresh();
    m_checklist->refresh();
    m_notes->refresh();
    m_createdAt->setText(createdAtText());
    update();
}

void TodoDetailDrawerView::refreshTitle()
{
    m_titleStack->setCurrentIndex(m_editor.isPreviewMode ? 0 : 1);
    // The fallback text is for display only. The buffer's title stays empty, so the edit field
    // shows its placeholder instead.
    m_titleLabel->setText(m_editor.title.isEmpty() ? QStringLiteral("未命名待办") : m_editor.title);
    m_titleLabel->setStrikeOut(m_editor.isCompleted);
    m_readCircle->setToolTip(
        m_editor.isCompleted ? QStringLiteral("标记为未完成") : QStringLiteral("标记为已完成"));
    m_readCircle->refresh();
    m_editCircle->refresh();
    // Calling setText() moves the cursor to the end and clears the undo history, so it must not
    // run while the field already matches. After a typed letter the buffer equals the field, and a
    // refresh leaves the cursor alone.
    if (m_titleField->text() != m_editor.title)
        m_titleField->setText(m_editor.title);
    // The stacked widget takes the height of the shown page only.
    for (int i = 0; i < m_titleStack->count(); ++i)
        m_titleStack->widget(i)->setSizePolicy(QSizePolicy::Preferred,
            i == m_titleStack->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    // Resizes the stack at once to the page just selected, so a long wrapped title and the framed
    // field can each have their own height.
    m_titleStack->adjustSize();
}

// Changes only the mode flag and redraws; no save is requested here.
void TodoDetailDrawerView::setPreviewMode(bool preview)
{
    m_editor.isPreviewMode = preview;
    refresh();
}

void TodoDetailDrawerView::closeDrawer()
{
    m_editor.closeDrawer();
}

void TodoDetailDrawerView::saveChanges()
{
    m_editor.saveChanges(false);
    refresh();
}

// Nothing is deleted here. The sheet is opened without blocking, and deleteTodo() runs only from
// its confirmed signal.
void TodoDetailDrawerView::requestDelete()
{
    m_editor.showDeleteConfirm = true;
    // A second request replaces the earlier sheet. The pointer is a QPointer, so it reads as null
    // once a sheet has been destroyed and this test stays valid.
    if (m_deleteAlert)
        m_deleteAlert->deleteLater();
    // The stored title, not the one being edited.
    m_deleteAlert = new ConfirmationSheet(
        { .title = QStringLiteral("确定删除该任务吗？"),
            .message = QStringLiteral("即将删除待办「") + m_editor.todo().title
                + QStringLiteral("」，删除后将无法恢复。"),
            .confirmTitle = QStringLiteral("确认删除") },
        window());
    connect(m_deleteAlert, &ConfirmationSheet::confirmed, this, [this] { m_editor.deleteTodo(); });
    // finished is emitted for accepting and for rejecting alike, so the flag is cleared on both
    // ways out.
    connect(
        m_deleteAlert, &QDialog::finished, this, [this] { m_editor.showDeleteConfirm = false; });
    m_deleteAlert->open();
}

void TodoDetailDrawerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBackground());
    // Drawn after the background, which would otherwise cover it: a line one unit wide along the
    // left edge that separates the drawer from the page.
    painter.fillRect(QRectF(0, 0, 1, height()), Theme::border());
}
