#pragma once

#include "features/database/DatabaseTable.h"

#include "platform/CoalescedWork.h"

#include <QWidget>

class DatabaseViewModel;
class EmptyStateView;
class KeloState;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class UniversalTableCapsuleLabel;

// The left column of the browser: a search field, "数据表 (N)" with the file's status ("就绪", or
// "文件不存在" / "无法读取" in the warning colour), and the tables with their row counts; a click
// selects a table. While the list loads, when the file gave no tables (with the reader's error or
// the missing path) and when nothing matches, a state says so.
class DatabaseTableListView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int listWidth = 220;

    DatabaseTableListView(KeloState &state, QWidget *parent = nullptr);

    // The tables a search text shows: all while the trimmed text is empty, else those whose
    // lower-cased name contains the lower-cased text as typed (spaces and all).
    static QList<DatabaseTable> filteredTables(const QList<DatabaseTable> &tables, const QString &search);

    enum class Content { loading, noTables, noMatch, list };
    Content content() const;
    QString statusText() const; // empty without a selected source

    void refresh();

    // Parts, for tests.
    QLineEdit *searchField() const { return m_search; }
    QWidget *clearButton() const { return m_clear; }
    UniversalTableCapsuleLabel *headerTitle() const { return m_title; }
    EmptyStateView *stateView() const { return m_state; }
    QList<QWidget *> rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildRows();

    DatabaseViewModel &m_viewModel;
    QLineEdit *m_search = nullptr;
    QWidget *m_clear = nullptr;
    UniversalTableCapsuleLabel *m_title = nullptr;
    UniversalTableCapsuleLabel *m_status = nullptr;
    EmptyStateView *m_state = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QList<QWidget *> m_rows;
    QList<DatabaseTable> m_shownTables;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
