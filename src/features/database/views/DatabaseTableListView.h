#pragma once

#include "features/database/DatabaseTable.h"

#include "platform/CoalescedWork.h"

#include <QWidget>

class DatabaseViewModel;
class EmptyStateView;
class KeloState;
class QLineEdit;
class ActivitySpinner;
class QAbstractScrollArea;
class UniversalTableCapsuleLabel;

// The left column of the browser: a search field, "数据表 (N)" with the file's status ("就绪", or
// "文件不存在" / "无法读取" in the warning colour), and the tables with their row counts; a click
// selects a table (the rows are painted, only those in view). While the list loads a spinner turns;
// when the file gave no tables (with the reader's error or the missing path) and when nothing
// matches, a state says so.
class DatabaseTableListView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int listWidth = 220;

    DatabaseTableListView(KeloState &state, QWidget *parent = nullptr);

    // The tables a search text shows: all while the trimmed text is empty, else those whose
    // lower-cased name contains the lower-cased text as typed (spaces and all).
    static QList<DatabaseTable> filteredTables(
        const QList<DatabaseTable> &tables, const QString &search);

    enum class Content { loading, noTables, noMatch, list };
    Content content() const;
    QString statusText() const; // empty without a selected source
    QColor statusColor() const; // success when ready, else the warning colour

    void refresh();

    // Parts, for tests.
    QLineEdit *searchField() const { return m_search; }
    QWidget *clearButton() const { return m_clear; }
    UniversalTableCapsuleLabel *headerTitle() const { return m_title; }
    EmptyStateView *stateView() const { return m_state; }
    QWidget *loadingView() const { return m_loading; }
    ActivitySpinner *spinner() const { return m_spinner; }
    QAbstractScrollArea *rowsView() const;
    QStringList shownNames() const; // the rows of the list, in order
    QRect rowRect(qsizetype index) const; // in rowsView()'s viewport
    qreal selectionAmount(const QString &name) const; // 0 … 1 while the mark moves
    int paintedRows() const; // rows drawn by the last paint

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DatabaseViewModel &m_viewModel;
    QLineEdit *m_search = nullptr;
    QWidget *m_clear = nullptr;
    UniversalTableCapsuleLabel *m_title = nullptr;
    UniversalTableCapsuleLabel *m_status = nullptr;
    EmptyStateView *m_state = nullptr;
    QWidget *m_loading = nullptr;
    ActivitySpinner *m_spinner = nullptr;
    QAbstractScrollArea *m_rowsView = nullptr;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
