#pragma once

#include "features/requirements/RequirementsRecords.h"

#include "core/ui/SheetModalTemplate.h"

#include <QList>
#include <QPointer>

class ConfirmationSheet;
class KeloState;
class PaintedButton;
class QPushButton;
class QVBoxLayout;
class RequirementsViewModel;

// "项目管理 (n)" (the window presents it anew when the number changes): every project with its
// position, key badge, name and description, moved up or down (stored at once) or deleted after a
// confirmation; "添加新项目" opens the new-project sheet above this one, "完成" closes.
class ManageProjectsSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    explicit ManageProjectsSheet(KeloState &state, QWidget *parent = nullptr);

    struct RowButtons
    {
        PaintedButton *up = nullptr;
        PaintedButton *down = nullptr;
        PaintedButton *remove = nullptr;
    };
    QList<RowButtons> rowButtons() const { return m_rows; }
    PaintedButton *addButton() const { return m_add; }
    QPushButton *doneButton() const { return m_done; }
    QWidget *emptyState() const { return m_empty; }
    ConfirmationSheet *deleteConfirmation() const;
    QString titleText() const;

    void requestDelete(const DevProject &project);

private:
    void rebuild();

    RequirementsViewModel &m_viewModel;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QWidget *m_empty = nullptr;
    QList<RowButtons> m_rows;
    QList<QWidget *> m_rowWidgets;
    PaintedButton *m_add = nullptr;
    QPushButton *m_done = nullptr;
    QPointer<ConfirmationSheet> m_confirmation;
};
