#pragma once

#include "features/todos/TodoDetailEditor.h"

#include "core/ui/ConfirmationSheet.h"

#include <QPointer>
#include <QWidget>

class CloseButton;
class DetailModeSwitchPicker;
class DrawerHeader;
class KeloState;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class TodoChecklistSection;
class TodoChipButton;
class TodoLabel;
class TodoNotesSection;
class TodoPropertyRows;
class TodosViewModel;

// The panel at the right of the to-do page that shows the selected to-do in full: header with the
// status badge and the preview/edit switch, the title, the property card, the checklist, the notes
// and the footer with delete and save. It edits a buffer (TodoDetailEditor) and shows the view
// model's selected to-do; refresh() brings both together.
class TodoDetailDrawerView final : public QWidget
{
    Q_OBJECT

public:
    TodoDetailDrawerView(KeloState &state, int drawerWidth, QWidget *parent = nullptr);
    ~TodoDetailDrawerView() override;

    TodoDetailEditor &editor() { return m_editor; }
    int drawerWidth() const { return m_drawerWidth; }
    void setDrawerWidth(int width);

    // Reads the selected to-do again (see TodoDetailEditor::receive) and redraws.
    void refresh();
    // Saves pending title or notes edits (the page is going away).
    void commitPendingEdits() { m_editor.commitPendingEdits(); }

    void closeDrawer();
    void saveChanges();
    void requestDelete();
    ConfirmationSheet *deleteAlert() const { return m_deleteAlert; }

    QLineEdit *titleField() const { return m_titleField; }
    TodoLabel *titleLabel() const { return m_titleLabel; }
    DetailModeSwitchPicker *modeSwitch() const { return m_modeSwitch; }
    CloseButton *closeButton() const { return m_close; }
    // Whether the header shows "待办详情 •"; it gives way where the header is too narrow for it.
    bool isHeaderTitleShown() const { return !m_headerCompact; }
    TodoPropertyRows *propertyRows() const { return m_properties; }
    TodoChecklistSection *checklist() const { return m_checklist; }
    TodoNotesSection *notes() const { return m_notes; }
    TodoChipButton *statusBadge() const { return m_statusBadge; }
    TodoChipButton *saveButton() const { return m_saveButton; }
    QString createdAtText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildTitleBlock(QWidget *parent);
    QWidget *buildFooter(QWidget *parent);
    void setPreviewMode(bool preview);
    void fitHeader();
    void refreshTitle();

    KeloState &m_state;
    TodosViewModel &m_viewModel;
    TodoDetailEditor m_editor;
    int m_drawerWidth = 420;

    DrawerHeader *m_header = nullptr;
    TodoChipButton *m_headerTitle = nullptr;
    QWidget *m_headerBullet = nullptr;
    bool m_headerCompact = false;
    TodoChipButton *m_statusBadge = nullptr;
    DetailModeSwitchPicker *m_modeSwitch = nullptr;
    CloseButton *m_close = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QStackedWidget *m_titleStack = nullptr;
    TodoChipButton *m_readCircle = nullptr;
    TodoLabel *m_titleLabel = nullptr;
    TodoChipButton *m_editCircle = nullptr;
    QLineEdit *m_titleField = nullptr;
    TodoPropertyRows *m_properties = nullptr;
    TodoChecklistSection *m_checklist = nullptr;
    TodoNotesSection *m_notes = nullptr;
    TodoLabel *m_createdAt = nullptr;
    TodoChipButton *m_saveButton = nullptr;
    QPointer<ConfirmationSheet> m_deleteAlert;
};
