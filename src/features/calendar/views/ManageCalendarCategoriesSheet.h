#pragma once

#include "features/calendar/CalendarForms.h"

#include "core/ui/ConfirmationSheet.h"
#include "core/ui/SheetModalTemplate.h"

#include <QList>
#include <QPointer>

class CalendarViewModel;

class KeloState;
class PaintedButton;
class QLineEdit;
class QVBoxLayout;

namespace CalendarCategorySheet {
class CategoryRow;
class FormHeading;
} // namespace CalendarCategorySheet

// The sheet that manages the categories: the list in stored order with arrows, position, colour,
// icon, name, the number of events of every year, edit and delete (after a confirmation that
// says how many events go with it); below it the form that adds a category or renames, recolours
// and gives another icon to the one being edited. A form whose save failed keeps its input.
class ManageCalendarCategoriesSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    ManageCalendarCategoriesSheet(KeloState &state, QWidget *parent = nullptr);

    const CalendarCategoryFormState &form() const { return m_form; }
    QList<CalendarCategorySheet::CategoryRow *> rows() const;
    QLineEdit *nameField() const { return m_name; }
    const QList<PaintedButton *> &swatches() const { return m_swatches; }
    const QList<PaintedButton *> &iconButtons() const { return m_icons; }
    PaintedButton *saveButton() const { return m_save; }
    PaintedButton *cancelEditButton() const { return m_cancelEdit; }
    ConfirmationSheet *deleteAlert() const { return m_deleteAlert; }

    void startEdit(const CalendarEventCategory &category);
    void resetForm();
    void requestDelete(const CalendarEventCategory &category);
    void saveForm();

private:
    QVBoxLayout *buildListSection(QWidget *content);
    QVBoxLayout *buildFormSection(QWidget *content);
    QVBoxLayout *buildColourBlock(QWidget *content);
    QVBoxLayout *buildIconBlock(QWidget *content);
    void rebuildRows();
    void showForm();
    void close();

    CalendarViewModel &m_viewModel;
    CalendarCategoryFormState m_form;
    QWidget *m_rowsHolder = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    CalendarCategorySheet::FormHeading *m_formHeading = nullptr;
    QLineEdit *m_name = nullptr;
    QList<PaintedButton *> m_swatches;
    QList<PaintedButton *> m_icons;
    PaintedButton *m_save = nullptr;
    PaintedButton *m_cancelEdit = nullptr;
    QPointer<ConfirmationSheet> m_deleteAlert;
};

namespace CalendarCategorySheet {

// One category of the list.
class CategoryRow final : public QWidget
{
    Q_OBJECT

public:
    CategoryRow(const CalendarEventCategory &category, int position, int count, int eventCount,
        const ManageCalendarCategoriesSheet &sheet, QWidget *parent);
    const CalendarEventCategory &category() const { return m_category; }
    bool isEdited() const;
    PaintedButton *upButton() const { return m_up; }
    PaintedButton *downButton() const { return m_down; }
    PaintedButton *editButton() const { return m_edit; }
    PaintedButton *deleteButton() const { return m_delete; }
    QString countText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    CalendarEventCategory m_category;
    int m_position;
    int m_eventCount;
    const ManageCalendarCategoriesSheet &m_sheet;
    PaintedButton *m_up = nullptr;
    PaintedButton *m_down = nullptr;
    PaintedButton *m_edit = nullptr;
    PaintedButton *m_delete = nullptr;
};

// "添加新分类" or "重命名 / 编辑分类: name".
class FormHeading final : public QWidget
{
public:
    FormHeading(const ManageCalendarCategoriesSheet &sheet, QWidget *parent);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const ManageCalendarCategoriesSheet &m_sheet;
};

} // namespace CalendarCategorySheet
