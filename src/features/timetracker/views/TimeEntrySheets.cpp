/*
 * Provides the two dialogs in which a time entry is corrected or added by hand. Both build a form
 * value, show it in a shared form view and read it back only when the user confirms. The form is
 * then turned into an entry by TimeEntryForms and given to the view model, whose result decides
 * whether the dialog closes. Each close() clears the view model's open flag before it ends the
 * dialog, and the cancel button and the template's close handler lead there too.
 */
#include "features/timetracker/views/TimeEntrySheets.h"

#include "features/timetracker/TimeEntryForms.h"
#include "features/timetracker/TimeTrackerViewModel.h"
#include "features/timetracker/views/TimeEntryFormView.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/StandardModalFooter.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

// The edit sheet's delete button: danger-coloured text.
class DeleteButton final : public QPushButton
{
public:
    explicit DeleteButton(QWidget *parent)
        : QPushButton(QStringLiteral("删除该条目"), parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        // Without this, a push button in a dialog can be triggered by Enter, the key that also
        // adds a tag in the form.
        setAutoDefault(false);
        // The fixed size follows the caption, with 4 px to spare on each side, and uses the font
        // that paintEvent() draws with.
        const QSizeF size = Painting::textSize(text(), Painting::font(12));
        setFixedSize(qCeil(size.width() + 8), qCeil(size.height() + 8));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(Painting::font(12));
        painter.setPen(Theme::danger());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

// Both sheets: the same frame around a TimeEntryFormView.
SheetModalTemplate::Options timeEntrySheetOptions(const QString &title, const QString &icon)
{
    return { .title = title,
        .icon = icon,
        .width = 460,
        .height = 520,
        .isScrollable = true,
        .contentPadding = 20 };
}

// Places a form with these labels as the sheet's content, filled with form.
TimeEntryFormView *placeForm(SheetModalTemplate &sheet, TimeTrackerViewModel &viewModel,
    const TimeEntryFormView::Labels &labels, const TimeEntryForms::Form &form)
{
    auto *view = new TimeEntryFormView(viewModel, labels);
    sheet.setContent(view);
    view->setForm(form);
    return view;
}

} // namespace

EditTimeEntrySheet::EditTimeEntrySheet(KeloState &state, QWidget *parent)
    : SheetModalTemplate(
        timeEntrySheetOptions(QStringLiteral("编辑工时记录"), QStringLiteral("clock.fill")), parent)
    , m_viewModel(state.viewModel<TimeTrackerViewModel>())
{
    // Read once, so that the start and end of a form without an entry are exactly equal.
    const double now = m_viewModel.now();
    TimeEntryForms::Form form;
    form.start = now;
    form.end = now;
    // Without an editing entry the form stays blank; the delete button is then hidden and
    // saveChanges() does nothing.
    if (const auto &entry = m_viewModel.editingTimeEntry()) {
        form.description = entry->description;
        form.projectId = entry->projectId;
        form.tags = entry->tags;
        form.isBillable = entry->isBillable;
        form.start = entry->startTime;
        // A running entry has no end, so the form offers the present moment, and saving stores an
        // end time.
        form.end = entry->endTime.value_or(now);
    }
    m_form = placeForm(*this, m_viewModel,
        { .description = QStringLiteral("任务描述"),
            .descriptionPlaceholder = QStringLiteral("输入本次计时所做的工作内容..."),
            .tags = QStringLiteral("关联标签"),
            .tagPlaceholder = QStringLiteral("输入新标签按回车..."),
            .billable = QStringLiteral("计费工时 (Billable Hours)") },
        form);

    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    m_delete = new DeleteButton(footer);
    m_delete->setVisible(m_viewModel.editingTimeEntry().has_value());
    connect(m_delete, &QPushButton::clicked, this, &EditTimeEntrySheet::deleteEditedEntry);
    row->addWidget(m_delete);
    row->addStretch();
    auto *buttons = new StandardModalFooter(
        QStringLiteral("取消"), QStringLiteral("保存修改"), false, false, [this] { close(); },
        [this] { saveChanges(); }, footer);
    m_save = buttons->confirmButton();
    row->addWidget(buttons, 1);
    setFooter(footer);
    setOnClose([this] { close(); });
}

// Reads the editing entry again at the moment of saving and applies the fields to it. Parts of the
// entry that the form does not show can thus be carried over from it.
void EditTimeEntrySheet::saveChanges()
{
    // Taken as a copy, so it stays valid whatever the view model does to its editing entry during
    // the write.
    const auto entry = m_viewModel.editingTimeEntry();
    if (!entry)
        return;
    const TimeEntry edited
        = TimeEntryForms::editedEntry(*entry, m_form->form(), m_viewModel.timeProjects());
    if (!m_viewModel.updateEntry(edited))
        return; // the failure was toasted; the input stays
    close();
}

void EditTimeEntrySheet::deleteEditedEntry()
{
    const auto entry = m_viewModel.editingTimeEntry();
    if (!entry)
        return;
    // A failed deletion leaves the sheet open, as a failed save does.
    if (!m_viewModel.deleteEntry(entry->id))
        return;
    close();
}

// The flag goes first, so the view model no longer asks for this sheet by the time reject() ends
// the dialog. It is the way out after a successful write too, so the dialog's result code does not
// tell saving from cancelling.
void EditTimeEntrySheet::close()
{
    m_viewModel.setEditingTimeEntrySheetOpen(false);
    reject();
}

ManualTimeEntrySheet::ManualTimeEntrySheet(KeloState &state, QWidget *parent)
    : SheetModalTemplate(
        timeEntrySheetOptions(QStringLiteral("手动补录工时"), QStringLiteral("clock.badge.plus")),
        parent)
    , m_viewModel(state.viewModel<TimeTrackerViewModel>())
{
    const double now = m_viewModel.now();
    TimeEntryForms::Form form;
    // Times are in seconds: with now at 10000 the form starts at 6400 and ends at 10000.
    form.start = now - 3600;
    form.end = now;
    m_form = placeForm(*this, m_viewModel,
        { .description = QStringLiteral("你在做什么？ *"),
            .descriptionPlaceholder = QStringLiteral("例如: 方案技术评审、接口联调..."),
            .tags = QStringLiteral("标签 (选填)"),
            .tagPlaceholder = QStringLiteral("输入标签按回车..."),
            .billable = QStringLiteral("计费工时 (Billable)") },
        form);
    m_footer = new StandardModalFooter(
        QStringLiteral("取消"), QStringLiteral("提交补录"), true, false, [this] { close(); },
        [this] { submit(); });
    setFooter(m_footer);
    setOnClose([this] { close(); });
    // Checked again after every edit. A description made only of spaces counts as empty, by the
    // same test as in submit().
    connect(m_form, &TimeEntryFormView::edited, this,
        [this] { m_footer->setConfirmDisabled(m_form->form().description.trimmed().isEmpty()); });
}

// Repeats the check for a description, since submit() is public and can be called without the
// button.
void ManualTimeEntrySheet::submit()
{
    const TimeEntryForms::Form form = m_form->form();
    if (form.description.trimmed().isEmpty())
        return;
    const TimeEntry entry
        = TimeEntryForms::manualEntry(form, m_viewModel.timeProjects(), m_viewModel.now());
    if (!m_viewModel.saveManualEntry(entry))
        return; // the failure was toasted; the input stays
    close();
}

void ManualTimeEntrySheet::close()
{
    m_viewModel.setManualTimeEntrySheetOpen(false);
    reject();
}
