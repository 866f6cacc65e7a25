#pragma once

#include "features/todos/TodoQuickAddModel.h"

#include <QWidget>

class KeloState;
class QLineEdit;
class TodoChipButton;
class TodosViewModel;

// The one-line input at the top of the to-do list: type a title and press Return (or the submit
// arrow) to store a to-do at once. The due-date, priority and list chips choose its fields; their
// defaults follow the selected smart filter. The field keeps the focus for the next title.
class TodoQuickAddBar final : public QWidget
{
    Q_OBJECT

public:
    explicit TodoQuickAddBar(KeloState &state, QWidget *parent = nullptr);

    TodoQuickAddModel &model() { return m_model; }
    QLineEdit *field() const { return m_field; }
    TodoChipButton *dueChip() const { return m_dueChip; }
    TodoChipButton *priorityChip() const { return m_priorityChip; }
    TodoChipButton *listChip() const { return m_listChip; }
    TodoChipButton *submitButton() const { return m_submit; }

    void createTodo();
    // Reads the view model again: new filter defaults when the filter changed, chip faces.
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TodoChipButton *buildDueChip();
    TodoChipButton *buildPriorityChip();
    TodoChipButton *buildListChip();

    bool isFocused() const;
    void updateChips();

    KeloState &m_state;
    TodosViewModel &m_viewModel;
    TodoQuickAddModel m_model;
    QString m_filterId; // the filter whose defaults the chips hold
    QLineEdit *m_field = nullptr;
    TodoChipButton *m_dueChip = nullptr;
    TodoChipButton *m_priorityChip = nullptr;
    TodoChipButton *m_listChip = nullptr;
    TodoChipButton *m_submit = nullptr;
    QWidget *m_icon = nullptr;
};
