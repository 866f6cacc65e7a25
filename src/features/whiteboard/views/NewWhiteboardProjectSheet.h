#pragma once

#include "core/ui/SheetModalTemplate.h"

class QLineEdit;
class StandardModalFooter;
class WhiteboardViewModel;

// The sheet that names and describes a new board: the two fields edit the view model's
// newProjectName and newProjectDescription as typed; "创建并进入" (Return) is enabled while the
// trimmed name is not blank and creates and opens the board, which closes the sheet; "取消"
// (Escape) closes it, keeping the texts in the view model.
class NewWhiteboardProjectSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    explicit NewWhiteboardProjectSheet(WhiteboardViewModel &viewModel, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *descriptionField() const { return m_description; }
    StandardModalFooter *buttons() const { return m_footer; }

private:
    void refresh();

    WhiteboardViewModel &m_viewModel;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_description = nullptr;
    StandardModalFooter *m_footer = nullptr;
};
