#pragma once

#include <QWidget>

class KeloState;
class MarkdownContentView;
class QPlainTextEdit;
class QStackedWidget;
class TodoChipButton;
class TodoDetailEditor;
class TodoLabel;

// The drawer's notes: rendered Markdown with a copy button in preview mode, the raw text in an
// editor in edit mode. Typing only changes the drawer's buffer; the drawer's save writes it.
class TodoNotesSection final : public QWidget
{
    Q_OBJECT

public:
    TodoNotesSection(KeloState &state, TodoDetailEditor &editor, QWidget *parent = nullptr);

    void refresh();
    void copyNotesToPasteboard();

    QPlainTextEdit *editor() const { return m_edit; }
    MarkdownContentView *preview() const { return m_preview; }
    TodoChipButton *copyButton() const { return m_copy; }
    QString caption() const;

private:
    KeloState &m_state;
    TodoDetailEditor &m_editor;
    TodoLabel *m_caption = nullptr;
    TodoChipButton *m_copy = nullptr;
    QWidget *m_previewCard = nullptr;
    TodoLabel *m_emptyText = nullptr;
    MarkdownContentView *m_preview = nullptr;
    QWidget *m_editBox = nullptr;
    QPlainTextEdit *m_edit = nullptr;
};
