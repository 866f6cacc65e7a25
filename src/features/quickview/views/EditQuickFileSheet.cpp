/*
 * Edits one pinned file from a copy taken when the sheet is made, and leaves the writing to the
 * view model. The form starts with the copy's fields, and each change to it decides again whether
 * the confirm button is usable. Saving sends the form with the copy's id to saveQuickFileEdit,
 * whose result decides whether the sheet closes. Removal takes its own path: the chip button opens
 * a question, and confirming that deletes by id and closes the sheet.
 */
#include "features/quickview/views/EditQuickFileSheet.h"

#include "features/quickview/QuickViewRules.h"
#include "features/quickview/QuickViewViewModel.h"
#include "features/quickview/views/QuickFileFormView.h"
#include "features/quickview/views/QuickViewLook.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/StandardModalFooter.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

EditQuickFileSheet::EditQuickFileSheet(
    KeloState &state, const QuickFileSource &file, QWidget *parent)
    : SheetModalTemplate({ .title = QStringLiteral("编辑快捷查看文件"),
                             .icon = QStringLiteral("pencil.circle.fill"),
                             .width = 500,
                             .height = 500,
                             .isScrollable = true,
                             .contentPadding = 20 },
        parent)
    , m_viewModel(state.viewModel<QuickViewViewModel>())
    , m_file(file)
{
    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    m_form = new QuickFileFormView(
        { file.name, file.filePath, file.category, file.colorHex }, false, content);
    stack->addWidget(m_form);
    auto *divider = new DividerLine(content);
    stack->addSpacing(4);
    stack->addWidget(divider);

    auto *removeRow = new QWidget(content);
    auto *row = new QHBoxLayout(removeRow);
    row->setContentsMargins(0, 2, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The colour is passed as a function, not a value, so that followThemeColor can ask for it
    // again; a plain QColor would keep the theme of the moment the label was made.
    const auto label
        = [removeRow](const QString &text, const QFont &font, std::function<QColor()> colour) {
              auto *widget = new QLabel(text, removeRow);
              widget->setFont(font);
              Painting::followThemeColor(widget, std::move(colour));
              return widget;
          };
    texts->addWidget(label(QStringLiteral("移除此快捷文件"), Painting::font(12, QFont::DemiBold),
        [] { return Theme::danger(); }));
    texts->addWidget(label(QStringLiteral("仅从 Kelo 列表中清除该条目，绝不删除磁盘文件"),
        Painting::font(11), [] { return Theme::textTertiary(); }));
    row->addLayout(texts);
    row->addStretch();
    m_remove = QuickViewLook::chipButton(
        [] {
            // The look is built inside the function, so Theme::danger() is read when the look is
            // asked for and not once in the constructor.
            QuickViewLook::ChipLook look;
            look.text = QStringLiteral("移除文件");
            look.fontSize = 12;
            look.padding = QMarginsF(10, 5, 10, 5);
            look.foreground = Theme::danger();
            look.fill = Painting::withOpacity(Theme::danger(), 0.08);
            return look;
        },
        removeRow);
    connect(m_remove, &QAbstractButton::clicked, this, [this] { askToRemove(); });
    row->addWidget(m_remove);
    stack->addWidget(removeRow);
    setContent(content);

    // The first state is worked out from the stored fields, because the form was made before its
    // changed signal is connected below and nothing it sent until then is heard.
    m_buttons = new StandardModalFooter(QStringLiteral("取消"), QStringLiteral("保存修改"),
        !QuickViewRules::canConfirm(file.name, file.filePath), false, {},
        [this] { saveChanges(); });
    setFooter(m_buttons);
    connect(m_form, &QuickFileFormView::changed, this, [this] {
        const QuickFileForm form = m_form->form();
        m_buttons->setConfirmDisabled(!QuickViewRules::canConfirm(form.name, form.filePath));
    });
}

void EditQuickFileSheet::saveChanges()
{
    // A missing file closes the sheet like a saved one, since no further try could write it. Every
    // result is named and there is no default, so a compiler that checks switches can point here
    // when a new one is added.
    switch (m_viewModel.saveQuickFileEdit(m_file.id, m_form->form())) {
    case QuickFileWriteResult::saved:
    case QuickFileWriteResult::missing:
        accept();
        break;
    case QuickFileWriteResult::blank:
    case QuickFileWriteResult::folder:
    case QuickFileWriteResult::failed:
        break;
    }
}

ConfirmationSheet *EditQuickFileSheet::askToRemove()
{
    // A second click gets the question that already exists, not another on top of it. QPointer
    // reads null once that sheet is destroyed, and then a new one is made.
    if (m_question)
        return m_question;
    m_question = new ConfirmationSheet(
        { .title = QStringLiteral("确定移除该快捷文件吗？"),
            .message = QStringLiteral("移除「") + m_file.name
                + QStringLiteral(
                    "」只会从 Kelo 列表中清除该条目，绝对不会删除您磁盘上的实际文件。"),
            .confirmTitle = QStringLiteral("确认移除") },
        this);
    connect(m_question, &ConfirmationSheet::confirmed, this, [this] { removeQuickFile(); });
    m_question->open();
    return m_question;
}

void EditQuickFileSheet::removeQuickFile()
{
    // deleteQuickFile returns nothing, so the sheet closes whatever came of it.
    m_viewModel.deleteQuickFile(m_file.id);
    accept();
}
