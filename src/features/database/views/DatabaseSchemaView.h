#pragma once

#include "platform/CoalescedWork.h"

#include <QWidget>

class DatabaseViewModel;
class EmptyStateView;
class KeloState;
class QLabel;
class QScrollArea;
class UniversalTableCapsuleButton;
class UniversalTableCapsuleLabel;

// The selected table's schema: its columns (number, name with the key marker, type, PRIMARY KEY,
// NOT NULL badges, default) and its CREATE TABLE text verbatim, with "复制建表 DDL".
// Without a table, or without columns, a placeholder says so.
class DatabaseSchemaView final : public QWidget
{
    Q_OBJECT

public:
    DatabaseSchemaView(KeloState &state, QWidget *parent = nullptr);

    // What the type cell shows: upper-cased, "ANY" when empty.
    static QString typeText(const QString &type);
    // The constraint badges in order, empty for a plain nullable column ("NULL" shows then).
    static QStringList constraintBadges(bool isPrimaryKey, bool notNull);

    void refresh();
    void copyDDL();

    // Parts, for tests.
    UniversalTableCapsuleLabel *headerTitle() const { return m_title; }
    UniversalTableCapsuleLabel *headerCount() const { return m_count; }
    UniversalTableCapsuleButton *copyButton() const { return m_copy; }
    EmptyStateView *placeholder() const { return m_placeholder; }
    QWidget *columnsTable() const { return m_columns; }
    QLabel *ddlText() const { return m_ddl; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KeloState &m_state;
    DatabaseViewModel &m_viewModel;
    UniversalTableCapsuleLabel *m_title = nullptr;
    UniversalTableCapsuleLabel *m_count = nullptr;
    UniversalTableCapsuleButton *m_copy = nullptr;
    EmptyStateView *m_placeholder = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_columns = nullptr;
    QWidget *m_ddlSection = nullptr;
    QLabel *m_ddl = nullptr;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
