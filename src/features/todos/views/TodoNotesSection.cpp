/*
 * Shows one notes buffer, m_editor.notes, in two ways: as rendered Markdown on a card or as raw
 * text in an editor, with m_editor.isPreviewMode choosing between them. Both boxes are built once
 * and stay alive; refresh() hides one of them and pulls the buffer into the widgets. Typing goes
 * the other way, from the text edit straight into the buffer. After the mode or the notes change
 * outside this widget, refresh() has to run before the change shows.
 */
#include "features/todos/views/TodoNotesSection.h"

#include "features/todos/TodoDetailEditor.h"
#include "features/todos/views/TodoChipButton.h"
#include "features/todos/views/TodoLabel.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/MarkdownContentView.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TextFieldLook.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using Painting::withOpacity;

TodoNotesSection::TodoNotesSection(KeloState &state, TodoDetailEditor &editor, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_editor(editor)
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    auto *header = new QHBoxLayout;
    m_caption = TodoLabel::sectionCaption(caption(), this);
    header->addWidget(m_caption);
    header->addStretch();
    m_copy = new TodoChipButton(
        [](const TodoChipButton &) {
            TodoChipLook look;
            look.symbol = QStringLiteral("doc.on.doc");
            look.symbolSize = 10;
            look.text = QStringLiteral("复制原文");
            look.font = Painting::font(10);
            look.textColor = Theme::textSecondary();
            look.symbolColor = Theme::textSecondary();
            look.fill = withOpacity(Theme::mutedSurface(), 0.7);
            look.padding = QMarginsF(6, 2, 6, 2);
            look.radius = 4;
            return look;
        },
        this);
    connect(m_copy, &QAbstractButton::clicked, this, &TodoNotesSection::copyNotesToPasteboard);
    header->addWidget(m_copy);
    stack->addLayout(header);

    m_previewCard = RoundedPanel::card(8, this);
    auto *preview = new QVBoxLayout(m_previewCard);
    preview->setContentsMargins(18, 18, 18, 18);
    preview->setSpacing(0);
    m_emptyText = new TodoLabel(
        QStringLiteral("暂无详细备注"), Painting::font(13), [] { return Theme::textTertiary(); },
        m_previewCard);
    preview->addWidget(m_emptyText);
    m_preview = new MarkdownContentView(m_previewCard);
    preview->addWidget(m_preview);
    stack->addWidget(m_previewCard);

    m_editBox = new QWidget(this);
    auto *edit = new QVBoxLayout(m_editBox);
    edit->setContentsMargins(0, 0, 0, 0);
    edit->setSpacing(6);
    auto *editCard = RoundedPanel::card(8, m_editBox);
    auto *editLayout = new QVBoxLayout(editCard);
    editLayout->setContentsMargins(10, 10, 10, 10);
    m_edit = new QPlainTextEdit(editCard);
    QFont mono = Fonts::monospaced(12);
    mono.setPixelSize(13); // 12.5 points
    TextFieldLook::plain(m_edit, mono);
    // Takes the card's 10 + 10 vertical margins off 200, so the text edit gets at least 180 and
    // the card at least 200.
    m_edit->setMinimumHeight(200 - 20);
    // Runs for text set by refresh() as well as for typing, since textChanged does not tell them
    // apart.
    connect(m_edit, &QPlainTextEdit::textChanged, this,
        [this] { m_editor.notes = m_edit->toPlainText(); });
    editLayout->addWidget(m_edit);
    edit->addWidget(editCard);
    auto *hint = new TodoLabel(
        QStringLiteral(
            "支持完整 Markdown 语法：分级标题 (#)、表格 (|)、列表 (-)、加粗 (**) 与代码块 (```)"),
        Painting::font(10.5), [] { return Theme::textTertiary(); }, m_editBox);
    hint->setWordWrap(true);
    edit->addWidget(hint);
    stack->addWidget(m_editBox);
    // Has to come last, as it uses the widgets created above without a null check.
    refresh();
}

QString TodoNotesSection::caption() const
{
    return m_editor.isPreviewMode ? QStringLiteral("详细备注 (MARKDOWN 格式化)")
                                  : QStringLiteral("详细备注 (MARKDOWN 原文编辑)");
}

void TodoNotesSection::refresh()
{
    const bool preview = m_editor.isPreviewMode;
    m_caption->setText(caption());
    m_copy->setVisible(preview);
    m_previewCard->setVisible(preview);
    m_editBox->setVisible(!preview);
    if (preview) {
        // Notes of only spaces or line breaks count as blank and get the placeholder. The preview
        // then keeps its old Markdown while hidden, and the comparison below brings it up to date
        // once there is text again.
        const bool blank = m_editor.notes.trimmed().isEmpty();
        m_emptyText->setVisible(blank);
        m_preview->setVisible(!blank);
        if (!blank && m_preview->markdown() != m_editor.notes)
            m_preview->setMarkdown(m_editor.notes);
    }
    // Setting the text resets the cursor and the undo history, so equal text is left alone.
    if (m_edit->toPlainText() != m_editor.notes)
        m_edit->setPlainText(m_editor.notes);
}

void TodoNotesSection::copyNotesToPasteboard()
{
    // Reads the buffer rather than the preview, which is only brought up to date by refresh().
    MarkdownContentView::copyToPasteboard(m_editor.notes);
    m_state.showToast(QStringLiteral("已复制 Markdown 原文"));
}
