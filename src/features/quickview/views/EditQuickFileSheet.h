#pragma once

#include "core/ui/SheetModalTemplate.h"
#include "features/quickview/QuickFileSource.h"

#include <QPointer>

class ConfirmationSheet;
class KeloState;
class PaintedButton;
class QuickFileFormView;
class QuickViewViewModel;
class StandardModalFooter;

// The sheet that changes one pinned file (name, path, category, colour) or removes it from the
// list after a confirmation; the file on disk is never touched.
class EditQuickFileSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    EditQuickFileSheet(KeloState &state, const QuickFileSource &file, QWidget *parent = nullptr);

    const QuickFileSource &file() const { return m_file; }
    QuickFileFormView *form() const { return m_form; }
    StandardModalFooter *buttons() const { return m_buttons; }
    PaintedButton *removeButton() const { return m_remove; }
    void saveChanges();
    // Asks before removing; the question sheet now open.
    ConfirmationSheet *askToRemove();
    void removeQuickFile();

private:
    QuickViewViewModel &m_viewModel;
    QuickFileSource m_file;
    QuickFileFormView *m_form = nullptr;
    StandardModalFooter *m_buttons = nullptr;
    PaintedButton *m_remove = nullptr;
    QPointer<ConfirmationSheet> m_question;
};
