#pragma once

#include "features/timetracker/TimeTrackerRecords.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class KeloState;
class QHBoxLayout;
class QLineEdit;
class TimeTrackerViewModel;

class PaintedButton;

namespace TimeTrackerWidgets {
class TextLine;
}

// The strip at the head of the log: the description of the next entry, its project and tags,
// the running clock, start, stop and discard, and the manual-entry button. It keeps a draft of
// the next entry; while an entry runs the draft mirrors it (only when the entry itself changes,
// never on the clock's ticks), and a change of project or tags is stored into it at once.
class TimeTrackerTimerBar final : public QWidget
{
    Q_OBJECT

public:
    explicit TimeTrackerTimerBar(KeloState &state, QWidget *parent = nullptr);

    static const QStringList &presetTags();

    bool isRunning() const;
    QLineEdit *descriptionField() const { return m_description; }
    const std::optional<QString> &selectedProjectId() const { return m_selectedProjectId; }
    const QStringList &selectedTags() const { return m_selectedTags; }
    bool isBillable() const { return m_isBillable; }
    QString clockText() const;
    QString projectLabel() const;
    QString tagLabel() const;
    const QString &tagInputText() const { return m_tagInputText; }
    void setTagInputText(const QString &text) { m_tagInputText = text; }
    bool isTagPopoverOpen() const { return m_tagPopover; }
    QWidget *tagPopover() const { return m_tagPopover; }
    PaintedButton *discardButton() const { return m_discardButton; }

    // What the controls do.
    void startTimerFromInput();
    void stop();
    void discard();
    void clearProject();
    void selectProject(const TimeProject &project);
    void addTagFromInput();
    void removeTag(const QString &tag);
    void togglePresetTag(const QString &tag, bool wasChosen);
    void setTagPopoverOpen(bool open);
    void openNewProjectSheet();
    void openManualEntrySheet();

    // Reads the view model again: the whole bar, or only the clock.
    void refresh();
    void refreshClock();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHBoxLayout *buildInput();
    PaintedButton *buildProjectButton();
    PaintedButton *buildTagButton();
    QHBoxLayout *buildActions();

    void syncWithRunningEntry();
    void applyTagsToRunningEntry();
    void emptyDraft();
    void showProjectMenu();
    void refreshTagPopover();

    KeloState &m_state;
    TimeTrackerViewModel &m_viewModel;
    std::optional<QString> m_selectedProjectId;
    QStringList m_selectedTags;
    bool m_isBillable = false;
    QString m_tagInputText;
    std::optional<TimeEntry> m_mirrored; // the running entry the draft last mirrored

    PaintedButton *m_icon = nullptr;
    QLineEdit *m_description = nullptr;
    PaintedButton *m_clear = nullptr;
    PaintedButton *m_projectButton = nullptr;
    PaintedButton *m_tagButton = nullptr;
    TimeTrackerWidgets::TextLine *m_clock = nullptr;
    PaintedButton *m_discardButton = nullptr;
    PaintedButton *m_stopButton = nullptr;
    PaintedButton *m_startButton = nullptr;
    PaintedButton *m_manualButton = nullptr;
    QPointer<QWidget> m_tagPopover;
};
