#pragma once

#include "features/timetracker/TimeTrackerRecords.h"

#include "core/ui/ConfirmationSheet.h"
#include "core/ui/PaintedButton.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class CloseButton;
class DetailModeSwitchPicker;
class DrawerHeader;
class KeloState;
class MarkdownContentView;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;
class TimeTrackerViewModel;

namespace TimeTrackerWidgets {
class TextLine;
}

// The panel the time tracker page slides in at its right edge for one task: the entries sharing a
// trimmed description and a project, each a clock-in segment. Header with the task's time (or the
// running clock) and the preview/edit switch; the title with "继续打卡" / "结束打卡"; the fields
// card (project, billing, totals, tags: each change saved at once, silently); the segments, newest
// first, with an inline editor and a form that adds one by hand; the Markdown work notes; the
// footer with "删除事件", the creation time and "保存更改". It edits a working copy of the task's
// fields, filled from the view model's selected entry when the drawer appears and whenever that
// entry's id changes; saving writes it onto every segment through the view model.
class TimeEntryDetailDrawerView final : public QWidget
{
    Q_OBJECT

public:
    TimeEntryDetailDrawerView(KeloState &state, int drawerWidth, QWidget *parent = nullptr);
    ~TimeEntryDetailDrawerView() override;

    int drawerWidth() const { return m_drawerWidth; }
    void setDrawerWidth(int width);

    // Reads the selected entry again: a new id reloads the working copy; the sections redraw.
    void refresh();

    // The working copy.
    const TimeEntry &entry() const { return m_entry; }
    QString description() const { return m_description; }
    void setDescription(const QString &description);
    std::optional<QString> projectId() const { return m_projectId; }
    bool isBillable() const { return m_isBillable; }
    QStringList tags() const { return m_tags; }
    QString notes() const { return m_notes; }
    void setNotes(const QString &notes);
    bool isPreviewMode() const { return m_isPreviewMode; }
    void setPreviewMode(bool preview);

    QList<TimeEntry> segments() const;
    double taskTotalDuration() const;
    bool isTaskRunning() const;
    void loadFromEntry();
    bool saveChanges(bool silent);
    // Whether saving would change the task as stored (its title, project, billing, tags, notes).
    bool hasUnsavedEdits() const;
    // Saves the working copy silently when it has unsaved edits (the window closes, the page is
    // left); false when that save failed and the edits stay here.
    bool commitPendingEdits();
    void continueTimer();
    void stopTimer();
    void closeDrawer();
    void selectProject(const std::optional<QString> &projectId);
    void setBillable(bool billable);
    void addTag();
    void removeTag(const QString &tag);
    void togglePunchRecordEditing(const TimeEntry &segment);
    void cancelPunchRecordEdit();
    void savePunchRecordEdit(const TimeEntry &segment);
    void openManualPunchRecordForm();
    void closeManualPunchRecordForm();
    void submitManualPunchRecord();
    void copyNotesToPasteboard();
    void requestDeleteAll();

    std::optional<QString> editingRecordId() const { return m_editingRecordId; }
    bool isAddingManualRecord() const { return m_isAddingManualRecord; }
    QDateTime recordEditStart() const;
    QDateTime recordEditEnd() const;
    void setRecordEditTimes(const QDateTime &start, const QDateTime &end);
    void setManualTimes(const QDateTime &start, const QDateTime &end);
    QDateTime manualStart() const { return m_manualStart; }
    QDateTime manualEnd() const { return m_manualEnd; }

    // Pieces, for tests.
    DetailModeSwitchPicker *modeSwitch() const { return m_modeSwitch; }
    CloseButton *closeButton() const { return m_close; }
    QWidget *header() const;
    QWidget *headerTitle() const { return m_headerTitle; }
    QWidget *headerCapsule() const { return m_capsule; }
    // How much of the header gives way where it is too narrow: 0 nothing, 1 the title's words and
    // the bullet, 2 also the status's words.
    int headerCompactness() const { return m_headerCompact; }
    QString capsuleText() const;
    QString capsuleFigure() const; // the total or the running clock
    QString titleText() const;
    QLineEdit *titleField() const { return m_titleField; }
    QLineEdit *tagField() const { return m_tagField; }
    QPlainTextEdit *notesEditor() const { return m_notesEditor; }
    MarkdownContentView *notesPreview() const { return m_notesPreview; }
    QWidget *notesPlaceholder() const { return m_notesPlaceholder; }
    QWidget *fieldsCard() const { return m_fieldsCard; }
    QWidget *runningBlock() const { return m_runningBlock; }
    QList<QWidget *> segmentBlocks() const { return m_segmentBlocks; }
    QStringList dayLabels() const;
    ConfirmationSheet *deleteAllAlert() const { return m_deleteAll; }
    QString createdAtText() const;
    int segmentRebuildCount() const { return m_segmentRebuilds; }
    QWidget *timerButton() const;
    QWidget *saveButton() const { return m_save; }

signals:
    // Only the header capsule and the running block repaint on a tick of the clock.
    void clockRepainted();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildHeader();
    void refreshCapsule();
    void fitHeader();
    QWidget *buildTitle(QWidget *parent);
    QWidget *buildFieldsCard(QWidget *parent);
    QWidget *buildSegments(QWidget *parent);
    QWidget *buildNotes(QWidget *parent);
    QWidget *buildFooter(QWidget *parent);
    QWidget *buildSegmentBlock(const TimeEntry &segment, QWidget *parent);
    QWidget *buildManualForm(QWidget *parent);
    void rebuildSegments();
    void rebuildTags();
    void refreshTitle();
    void refreshNotes();
    void refreshClock();
    void applyWidth();
    void showProjectMenu();
    void showBillingMenu();
    int projectButtonWidth() const;

    KeloState &m_state;
    TimeTrackerViewModel &m_viewModel;
    int m_drawerWidth = 420;
    bool m_loaded = false;

    TimeEntry m_entry;
    QString m_description;
    std::optional<QString> m_projectId;
    bool m_isBillable = false;
    QStringList m_tags;
    QString m_notes;
    bool m_isPreviewMode = true;
    bool m_isAddingManualRecord = false;
    QDateTime m_manualStart;
    QDateTime m_manualEnd;
    std::optional<QString> m_editingRecordId;
    QDateTime m_recordEditStart;
    QDateTime m_recordEditEnd;

    DrawerHeader *m_header = nullptr;
    PaintedButton *m_headerTitle = nullptr;
    QWidget *m_headerBullet = nullptr;
    int m_headerCompact = 0;
    QSize m_headerFitFor; // the drawer's width and the status text's length (negative running) last
                          // fitted
    PaintedButton *m_capsule = nullptr;
    DetailModeSwitchPicker *m_modeSwitch = nullptr;
    CloseButton *m_close = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QWidget *m_titlePreview = nullptr;
    QLabel *m_titleLabel = nullptr;
    PaintedButton *m_continueButton = nullptr;
    PaintedButton *m_stopButton = nullptr;
    QWidget *m_titleEdit = nullptr;
    QLineEdit *m_titleField = nullptr;
    QWidget *m_fieldsCard = nullptr;
    PaintedButton *m_projectButton = nullptr;
    PaintedButton *m_billingButton = nullptr;
    TimeTrackerWidgets::TextLine *m_summary = nullptr;
    TimeTrackerWidgets::TextLine *m_summaryCount = nullptr;
    QWidget *m_tagBox = nullptr;
    QLineEdit *m_tagField = nullptr;
    QList<QWidget *> m_tagChips;
    TimeTrackerWidgets::TextLine *m_countBadge = nullptr;
    QWidget *m_segmentCard = nullptr;
    QVBoxLayout *m_segmentLayout = nullptr;
    QList<QWidget *> m_segmentBlocks;
    QWidget *m_runningBlock = nullptr;
    QList<QWidget *> m_runningClocks;
    QWidget *m_addButton = nullptr;
    QWidget *m_manualForm = nullptr;
    int m_segmentRebuilds = 0;
    TimeTrackerWidgets::TextLine *m_notesCaption = nullptr;
    QWidget *m_copyButton = nullptr;
    QWidget *m_notesPreviewCard = nullptr;
    MarkdownContentView *m_notesPreview = nullptr;
    QWidget *m_notesPlaceholder = nullptr;
    QWidget *m_notesEdit = nullptr;
    QPlainTextEdit *m_notesEditor = nullptr;
    TimeTrackerWidgets::TextLine *m_createdAt = nullptr;
    QWidget *m_save = nullptr;
    QPointer<ConfirmationSheet> m_deleteAll;
};
