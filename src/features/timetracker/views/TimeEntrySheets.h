#pragma once

#include "core/ui/SheetModalTemplate.h"

class KeloState;
class QPushButton;
class StandardModalFooter;
class TimeEntryFormView;
class TimeTrackerViewModel;

// The quick edit of the view model's editingTimeEntry: description, project, times, tags and
// billing, saved onto the entry (a running entry is ended), or the entry deleted. The sheet
// closes once the write succeeded; on a failure it stays open with the input.
class EditTimeEntrySheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    explicit EditTimeEntrySheet(KeloState &state, QWidget *parent = nullptr);

    TimeEntryFormView *form() const { return m_form; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *saveButton() const { return m_save; }

    void saveChanges();
    void deleteEditedEntry();
    void close();

private:
    TimeTrackerViewModel &m_viewModel;
    TimeEntryFormView *m_form = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_save = nullptr;
};

// Finished work added by hand: from an hour ago until now unless changed. "提交补录" waits for a
// description; the sheet closes once the entry was stored.
class ManualTimeEntrySheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    explicit ManualTimeEntrySheet(KeloState &state, QWidget *parent = nullptr);

    TimeEntryFormView *form() const { return m_form; }
    StandardModalFooter *footerButtons() const { return m_footer; }

    void submit();
    void close();

private:
    TimeTrackerViewModel &m_viewModel;
    TimeEntryFormView *m_form = nullptr;
    StandardModalFooter *m_footer = nullptr;
};
