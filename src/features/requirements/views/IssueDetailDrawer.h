#pragma once

#include "features/requirements/RequirementsRecords.h"

#include <QPointer>
#include <QWidget>

class CloseButton;
class ConfirmationSheet;
class DetailModeSwitchPicker;
class KeloState;
class MarkdownContentView;
class PaintedButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;
class RequirementsViewModel;

// The panel that shows one issue at the right of the requirements page. Title, status, priority,
// category, subcategory and Markdown description are edited here and stored together by
// "保存更改"; closing, or showing another issue, drops unsaved edits. The fields load from the
// issue only when the shown issue's id changes (a reload of the same issue keeps what is typed);
// the preview or edit mode survives a change of issue. Only the categories of the issue's own
// project are offered.
class IssueDetailDrawer final : public QWidget
{
    Q_OBJECT

public:
    IssueDetailDrawer(KeloState &state, int drawerWidth, QWidget *parent = nullptr);
    ~IssueDetailDrawer() override;

    // The column width of a drawer: max(drawerWidth − 48, 280).
    static int columnWidth(int drawerWidth);

    void showIssue(const Issue &issue);
    const Issue &issue() const { return m_issue; }
    void setDrawerWidth(int width);
    int drawerWidth() const { return m_drawerWidth; }

    bool isPreviewMode() const { return m_isPreviewMode; }
    void setPreviewMode(bool preview);

    // The editing state.
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString description() const { return m_description; }
    void setDescription(const QString &description);
    IssueStatus status() const { return m_status; }
    void chooseStatus(IssueStatus status);
    IssuePriority priority() const { return m_priority; }
    void choosePriority(IssuePriority priority);
    QString selectedCategoryId() const { return m_categoryId; }
    QString selectedSubcategoryId() const { return m_subcategoryId; }
    // A category (empty: "未归类") clears the subcategory, also the same category again.
    void chooseCategory(const QString &id);
    void chooseSubcategory(const QString &id);

    // The categories the category menu offers (the issue's project's) and what the chips show.
    QList<IssueCategory> offeredCategories() const;
    std::optional<IssueCategory> chosenCategory() const;
    QString categoryText() const;
    QString subcategoryText() const;
    QString categorySymbol() const; // "folder.fill" or "tray"
    QString subcategorySymbol() const; // "folder" or "circle.dashed"
    bool hasSubcategoryRow() const;
    int propertyRowCount() const { return hasSubcategoryRow() ? 4 : 3; }
    int propertyDividerCount() const { return hasSubcategoryRow() ? 3 : 2; }

    // Actions.
    bool saveChanges();
    // Whether saving would change the issue as shown.
    bool hasUnsavedEdits() const { return editedIssue() != m_issue; }
    // Saves the edits silently when there are any (the window closes, the page is left); false
    // when that save failed and the edits stay here.
    bool commitPendingEdits();
    void copyMarkdownSource();
    void closeDrawer();
    void requestDelete();

    // Parts, for tests and screenshots.
    DetailModeSwitchPicker *modeSwitch() const { return m_modeSwitch; }
    CloseButton *closeButton() const { return m_closeButton; }
    QLineEdit *titleField() const { return m_titleField; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QPlainTextEdit *descriptionEditor() const { return m_editor; }
    MarkdownContentView *descriptionPreview() const { return m_preview; }
    PaintedButton *copyButton() const { return m_copyButton; }
    PaintedButton *saveButton() const { return m_saveButton; }
    PaintedButton *deleteButton() const { return m_deleteButton; }
    PaintedButton *statusChip() const { return m_statusChip; }
    PaintedButton *priorityChip() const { return m_priorityChip; }
    PaintedButton *categoryChip() const { return m_categoryChip; }
    PaintedButton *subcategoryChip() const { return m_subcategoryChip; }
    QWidget *propertiesCard() const { return m_card; }
    QWidget *column() const { return m_column; }
    ConfirmationSheet *deleteConfirmation() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildTitleSection();
    QWidget *buildPropertiesCard();
    QWidget *buildDescription();
    QWidget *buildFooter();

    // The issue with the drawer's edits.
    Issue editedIssue() const;
    void loadFromIssue();
    void refreshMode();
    void refreshCard();
    void refreshPreview();
    void applyWidth();

    KeloState &m_state;
    RequirementsViewModel &m_viewModel;
    Issue m_issue;
    bool m_hasIssue = false;
    int m_drawerWidth = 420;

    QString m_title;
    QString m_description;
    IssueStatus m_status = IssueStatus::todo;
    IssuePriority m_priority = IssuePriority::none;
    QString m_categoryId;
    QString m_subcategoryId;
    bool m_isPreviewMode = true;
    QString m_previewShows; // the description the preview was last given

    QWidget *m_header = nullptr;
    DetailModeSwitchPicker *m_modeSwitch = nullptr;
    CloseButton *m_closeButton = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QLabel *m_titleLabel = nullptr;
    QWidget *m_titleEditBox = nullptr;
    QLineEdit *m_titleField = nullptr;
    QWidget *m_card = nullptr;
    PaintedButton *m_statusChip = nullptr;
    PaintedButton *m_priorityChip = nullptr;
    PaintedButton *m_categoryChip = nullptr;
    PaintedButton *m_subcategoryChip = nullptr;
    QWidget *m_subcategoryRow = nullptr;
    QWidget *m_subcategoryDivider = nullptr;
    QLabel *m_descriptionCaption = nullptr;
    PaintedButton *m_copyButton = nullptr;
    QWidget *m_previewBox = nullptr;
    MarkdownContentView *m_preview = nullptr;
    QWidget *m_previewHolder = nullptr;
    QLabel *m_previewEmpty = nullptr;
    QWidget *m_editBox = nullptr;
    QPlainTextEdit *m_editor = nullptr;
    PaintedButton *m_deleteButton = nullptr;
    PaintedButton *m_saveButton = nullptr;
    QPointer<ConfirmationSheet> m_confirmation;
};
