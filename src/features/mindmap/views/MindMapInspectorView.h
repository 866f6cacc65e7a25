#pragma once

#include "platform/CoalescedWork.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

class EmptyStateView;
class MindMapViewModel;
class PaintedButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

// The properties tab of the mind-map panel: for the selected node its title, accent colour and
// notes; for the open map its theme. The title and notes fields edit locally and are stored
// through the view model as one step (one undo step) on Return in the title, when the field
// loses the focus, when another node is selected, or 800 ms after the last keystroke; a field
// being typed in is never overwritten by the stored value.
class MindMapInspectorView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int commitDelayMs = 800;
    static const QStringList &presetColors(); // "D97B29", ...

    explicit MindMapInspectorView(MindMapViewModel &viewModel, QWidget *parent = nullptr);
    ~MindMapInspectorView() override;

    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *notesEditor() const { return m_notes; }
    PaintedButton *clearNotesButton() const { return m_clearNotes; }
    PaintedButton *resetSwatch() const { return m_reset; }
    QList<PaintedButton *> swatches() const { return m_swatches; }
    QList<PaintedButton *> themeRows() const { return m_themeRows; }
    bool isEmptyStateShown() const;
    // The swatch marked as the node's colour; empty for none.
    QString markedSwatch() const;

    // Stores what the fields hold that is not stored yet.
    void commitPending();
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVBoxLayout *buildTitleSection();
    QVBoxLayout *buildColorSection();
    QVBoxLayout *buildNotesSection();
    QVBoxLayout *buildThemeSection(QWidget *content);

    void commitTitle();
    void commitNotes();

    MindMapViewModel &m_viewModel;
    CoalescedWork m_refresh { [this] { refresh(); } };
    QString m_nodeId; // the node the fields show
    bool m_titleDirty = false;
    bool m_notesDirty = false;
    bool m_loading = false; // the fields are being filled from the stored node
    QTimer m_titleTimer;
    QTimer m_notesTimer;
    EmptyStateView *m_empty = nullptr;
    QWidget *m_nodeSections = nullptr;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    PaintedButton *m_clearNotes = nullptr;
    PaintedButton *m_reset = nullptr;
    QList<PaintedButton *> m_swatches;
    QList<PaintedButton *> m_themeRows;
};
