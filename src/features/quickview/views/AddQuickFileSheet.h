#pragma once

#include "core/ui/SheetModalTemplate.h"

class KeloState;
class QuickFileFormView;
class QuickViewViewModel;
class StandardModalFooter;

// The sheet that pins a new file: name, path (typed or chosen, the category guessed), category
// and colour. Confirming stores it, selects it and closes; a refused write keeps the sheet open
// with what was typed.
class AddQuickFileSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    explicit AddQuickFileSheet(KeloState &state, QWidget *parent = nullptr);

    QuickFileFormView *form() const { return m_form; }
    StandardModalFooter *buttons() const { return m_buttons; }
    void addQuickFile();

private:
    QuickViewViewModel &m_viewModel;
    QuickFileFormView *m_form = nullptr;
    StandardModalFooter *m_buttons = nullptr;
};
