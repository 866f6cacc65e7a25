#pragma once

#include "features/timetracker/TimeEntryForms.h"

#include <QWidget>

class QDateTimeEdit;
class QLineEdit;
class TimeTrackerViewModel;
class FlowLayout;

class PaintedButton;

// The fields that the edit and the manual-entry sheets share: description, project menu, start
// and end ("yyyy-MM-dd HH:mm" with a calendar), tags and billing. A time the user did not change
// keeps its exact seconds.
class TimeEntryFormView final : public QWidget
{
    Q_OBJECT

public:
    struct Labels
    {
        QString description;
        QString descriptionPlaceholder;
        QString tags;
        QString tagPlaceholder;
        QString billable;
    };

    TimeEntryFormView(
        TimeTrackerViewModel &viewModel, const Labels &labels, QWidget *parent = nullptr);

    // Fills the fields; start and end are kept exactly until their fields change.
    void setForm(const TimeEntryForms::Form &form);
    // What the fields hold now.
    TimeEntryForms::Form form() const;

    QLineEdit *descriptionField() const { return m_description; }
    QLineEdit *tagField() const { return m_tagField; }
    QDateTimeEdit *startField() const { return m_start; }
    QDateTimeEdit *endField() const { return m_end; }
    const QStringList &tags() const { return m_form.tags; }
    QString projectLabel() const;

    void addTag();
    void removeTag(const QString &tag);
    void setProjectId(const std::optional<QString> &id);
    void setBillable(bool billable);

signals:
    void edited();

private:
    void refreshTags();
    void showProjectMenu();

    TimeTrackerViewModel &m_viewModel;
    TimeEntryForms::Form m_form;
    QDateTime m_givenStart;
    QDateTime m_givenEnd;
    QLineEdit *m_description = nullptr;
    PaintedButton *m_project = nullptr;
    QDateTimeEdit *m_start = nullptr;
    QDateTimeEdit *m_end = nullptr;
    QLineEdit *m_tagField = nullptr;
    QWidget *m_chips = nullptr;
    FlowLayout *m_chipLayout = nullptr;
    PaintedButton *m_billable = nullptr;
};
