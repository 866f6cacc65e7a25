/*
 * Collects a new file's fields in a form and hands them to the view model. Each edit of the form
 * switches the confirm button on or off, and the sheet closes only when addQuickFile reports
 * saved.
 */
#include "features/quickview/views/AddQuickFileSheet.h"

#include "features/quickview/QuickViewRules.h"
#include "features/quickview/QuickViewViewModel.h"
#include "features/quickview/views/QuickFileFormView.h"

#include "core/ui/StandardModalFooter.h"
#include "state/KeloState.h"

AddQuickFileSheet::AddQuickFileSheet(KeloState &state, QWidget *parent)
    : SheetModalTemplate({ .title = QStringLiteral("添加快捷查看文件"),
                             .icon = QStringLiteral("doc.badge.plus"),
                             .width = 500,
                             .height = 480,
                             .isScrollable = true,
                             .contentPadding = 20 },
        parent)
    , m_viewModel(state.viewModel<QuickViewViewModel>())
{
    // Category and colour are filled in from the start, so the user has only the name and path
    // left to give.
    m_form = new QuickFileFormView(
        { QString(), QString(), QStringLiteral("日志"), QStringLiteral("D97B29") }, true);
    setContent(m_form);
    // Confirm starts disabled to match the blank name and path. The changed signal is connected
    // afterwards and covers only later edits.
    m_buttons = new StandardModalFooter(QStringLiteral("取消"), QStringLiteral("添加文件"), true,
        false, {}, [this] { addQuickFile(); });
    setFooter(m_buttons);
    connect(m_form, &QuickFileFormView::changed, this, [this] {
        const QuickFileForm form = m_form->form();
        m_buttons->setConfirmDisabled(!QuickViewRules::canConfirm(form.name, form.filePath));
    });
}

void AddQuickFileSheet::addQuickFile()
{
    if (m_viewModel.addQuickFile(m_form->form()) == QuickFileWriteResult::saved)
        accept();
}
