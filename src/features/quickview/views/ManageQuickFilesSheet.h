#pragma once

#include "core/ui/SheetModalTemplate.h"
#include "features/quickview/QuickFileSource.h"
#include "platform/CoalescedWork.h"

#include <QList>
#include <QPointer>

class ConfirmationSheet;
class EditQuickFileSheet;
class KeloState;
class PaintedButton;
class QHBoxLayout;
class QVBoxLayout;
class QuickViewViewModel;

// The sheet listing every pinned file in tab order: each row reveals its file, moves it up or
// down, edits it (the edit sheet opens over this one) or removes it after a confirmation.
class ManageQuickFilesSheet final : public SheetModalTemplate
{
    Q_OBJECT

public:
    // The buttons of one row.
    struct RowButtons
    {
        QString fileId;
        PaintedButton *reveal = nullptr;
        PaintedButton *up = nullptr;
        PaintedButton *down = nullptr;
        PaintedButton *edit = nullptr;
        PaintedButton *remove = nullptr;
        QWidget *missingBadge = nullptr;
    };

    explicit ManageQuickFilesSheet(KeloState &state, QWidget *parent = nullptr);

    void refresh();
    const QList<RowButtons> &rows() const { return m_rows; }
    PaintedButton *addButton() const { return m_add; }
    QWidget *emptyState() const { return m_emptyState; }
    // Asks before removing the file; the question sheet now open.
    ConfirmationSheet *askToRemove(const QuickFileSource &file);
    EditQuickFileSheet *editSheet() const { return m_editSheet; }
    void openEditSheet(const QuickFileSource &file);

private:
    void rebuildRows();
    RowButtons addRowActions(QHBoxLayout *row, QWidget *rowWidget, const QuickFileSource &file,
        qsizetype i, qsizetype last, QWidget *missing);

    KeloState &m_state;
    QuickViewViewModel &m_viewModel;
    CoalescedWork m_refresh { [this] { refresh(); } };
    QVBoxLayout *m_list = nullptr;
    QWidget *m_emptyState = nullptr;
    PaintedButton *m_add = nullptr;
    QList<RowButtons> m_rows;
    QList<QWidget *> m_rowWidgets;
    QList<QuickFileSource> m_shown;
    QPointer<ConfirmationSheet> m_question;
    QPointer<EditQuickFileSheet> m_editSheet;
};
