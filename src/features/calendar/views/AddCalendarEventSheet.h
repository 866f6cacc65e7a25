#pragma once

#include "features/calendar/CalendarForms.h"

#include "core/ui/SheetModalTemplate.h"

#include <QList>

class CalendarViewModel;
class KeloState;
class PaintedButton;
class QHBoxLayout;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class StandardModalFooter;

// The sheet that creates an event, or edits the one the view model holds: title, category chips,
// the day (a date-only field with a calendar pop-up), the all-day switch hiding the time row,
// free-text times, the link and the detail. Confirming stores the event and selects its day and
// year; when the store refused it the sheet stays open with what was typed. Without any category
// there is nothing to file an event under: the confirm button stays disabled, and the chip row
// says so beside a "分类管理" button that opens the category sheet over this one; the category
// added there is chosen and what was typed stays.
class AddCalendarEventSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    AddCalendarEventSheet(KeloState &state, QWidget *parent = nullptr);

    bool isEditing() const;
    CalendarEventDraft draft() const;

    QLineEdit *titleField() const { return m_title; }
    QDateEdit *dateField() const { return m_date; }
    PaintedButton *allDaySwitch() const { return m_allDay; }
    QWidget *timeRow() const { return m_timeRow; }
    QLineEdit *startField() const { return m_start; }
    QLineEdit *endField() const { return m_end; }
    QLineEdit *urlField() const { return m_url; }
    QPlainTextEdit *detailField() const { return m_detail; }
    const QList<PaintedButton *> &categoryChips() const { return m_chips; }
    QWidget *emptyCategoriesNote() const { return m_noCategories; }
    PaintedButton *manageCategoriesButton() const { return m_manageCategories; }
    StandardModalFooter *footerButtons() const { return m_footer; }

    void submit();

private:
    void rebuildCategoryChips();
    void refresh();
    void close();

    CalendarViewModel &m_viewModel;
    QString m_categoryId;
    QLineEdit *m_title = nullptr;
    QHBoxLayout *m_chipLayout = nullptr;
    QList<PaintedButton *> m_chips;
    QWidget *m_noCategories = nullptr;
    PaintedButton *m_manageCategories = nullptr;
    QDateEdit *m_date = nullptr;
    PaintedButton *m_allDay = nullptr;
    QWidget *m_timeRow = nullptr;
    QLineEdit *m_start = nullptr;
    QLineEdit *m_end = nullptr;
    QLineEdit *m_url = nullptr;
    QPlainTextEdit *m_detail = nullptr;
    StandardModalFooter *m_footer = nullptr;
};
