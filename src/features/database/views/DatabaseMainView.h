#pragma once

#include "platform/CoalescedWork.h"

#include <QWidget>

class DatabaseDataTableView;
class DatabaseSchemaView;
class DatabaseSelectionFade;
class DatabaseSourceTabBar;
class DatabaseTableListView;
class DatabaseViewModel;
class EmptyStateView;
class KeloState;
class PaintedButton;
class UniversalTableCapsuleLabel;

// The database page: the source tabs on top; below them either the empty state that adds the
// first source, or the selected source's path (with "(文件未找到)" and "编辑") and the data or
// schema switch, then the table list beside the row grid or the schema.
class DatabaseMainView final : public QWidget
{
    Q_OBJECT

public:
    DatabaseMainView(KeloState &state, QWidget *parent = nullptr);

    void refresh();

    // Parts, for tests.
    DatabaseSourceTabBar *tabBar() const { return m_tabBar; }
    EmptyStateView *emptyState() const { return m_emptyState; }
    QWidget *header() const { return m_header; }
    UniversalTableCapsuleLabel *pathLabel() const { return m_path; }
    UniversalTableCapsuleLabel *missingLabel() const { return m_missing; }
    PaintedButton *editButton() const { return m_edit; }
    PaintedButton *dataModeButton() const { return m_dataMode; }
    PaintedButton *schemaModeButton() const { return m_schemaMode; }
    DatabaseSelectionFade *modeFade() const { return m_modeFade; }
    DatabaseTableListView *tableList() const { return m_tableList; }
    DatabaseDataTableView *dataView() const { return m_dataView; }
    DatabaseSchemaView *schemaView() const { return m_schemaView; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildEmptyState();
    QWidget *buildSourceLine();
    QWidget *buildModeSwitch();

    KeloState &m_state;
    DatabaseViewModel &m_viewModel;
    DatabaseSourceTabBar *m_tabBar = nullptr;
    EmptyStateView *m_emptyState = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_sourceLine = nullptr;
    UniversalTableCapsuleLabel *m_path = nullptr;
    UniversalTableCapsuleLabel *m_missing = nullptr;
    PaintedButton *m_edit = nullptr;
    PaintedButton *m_dataMode = nullptr;
    PaintedButton *m_schemaMode = nullptr;
    DatabaseTableListView *m_tableList = nullptr;
    DatabaseDataTableView *m_dataView = nullptr;
    DatabaseSchemaView *m_schemaView = nullptr;
    DatabaseSelectionFade *m_modeFade = nullptr;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
