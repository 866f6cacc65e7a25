#pragma once

#include "platform/CoalescedWork.h"

#include <QList>
#include <QWidget>

class EmptyStateView;
class KeloState;
class PaintedButton;
class PreviewCardFrame;
class PreviewsViewModel;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QStackedLayout;
class UniversalDataTableView;

// The spreadsheet preview over the window: the file's header with its sheet tabs, the selected
// sheet in the data table (or the loading, error or empty state) and a footer with the path and
// the sheet's size. It keeps no state of its own: it shows the previews' view model, writes only
// the selected sheet and closes through it (the close button, Escape, the backdrop).
class SpreadsheetPreviewModal final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int zOrder = 155;

    SpreadsheetPreviewModal(KeloState &state, QWidget *parent);

    // Parts, for tests and screenshots.
    PreviewCardFrame *frame() const { return m_frame; }
    QList<PaintedButton *> sheetTabs() const { return m_tabs; }
    UniversalDataTableView *table() const { return m_table; }
    QWidget *shownBody() const; // the loading, error, table or empty state now shown
    QLabel *summary() const { return m_summary; }
    QWidget *tabStrip() const;

    // Applies the view model's state now (it otherwise happens once per event-loop turn).
    void refresh();

private:
    QWidget *makeHeader();
    QWidget *makeBody();
    QWidget *makeFooter();
    void rebuildTabs();
    void close();

    KeloState &m_state;
    PreviewsViewModel &m_previews;
    PreviewCardFrame *m_frame = nullptr;
    QScrollArea *m_tabScroll = nullptr;
    QHBoxLayout *m_tabRow = nullptr;
    QList<PaintedButton *> m_tabs;
    int m_tabsBuiltFor = -1;
    QStackedLayout *m_bodyStack = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_error = nullptr;
    QLabel *m_errorMessage = nullptr;
    QWidget *m_errorButton = nullptr;
    UniversalDataTableView *m_table = nullptr;
    EmptyStateView *m_empty = nullptr;
    QLabel *m_summary = nullptr;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
