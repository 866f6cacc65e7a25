#pragma once

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class UniversalTableCapsuleButton;
class UniversalTableCapsuleLabel;
class UniversalTableModel;

// The top bar of the universal data table: title, row counts (or the full-load badge), the
// search field, the load-all or restore button and the caller's own controls.
class UniversalTableTopBar final : public QWidget
{
    Q_OBJECT

public:
    UniversalTableTopBar(UniversalTableModel &model, bool showSearchBar, QWidget *parent = nullptr);

    void refresh();
    // Extra controls at the right end (the bar takes ownership).
    void setCustomActions(QWidget *actions);

    // Parts, for tests.
    QLineEdit *searchField() const { return m_searchEdit; } // null without a search bar
    QWidget *clearButton() const { return m_clear; }
    UniversalTableCapsuleLabel *titleLabel() const { return m_title; }
    UniversalTableCapsuleLabel *untitledLabel() const { return m_untitled; }
    UniversalTableCapsuleLabel *countsLabel() const { return m_counts; }
    UniversalTableCapsuleLabel *allRowsBadge() const { return m_badge; }
    UniversalTableCapsuleButton *loadAllButton() const { return m_loadAll; }
    UniversalTableCapsuleButton *restoreButton() const { return m_restore; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    UniversalTableModel &m_model;
    QHBoxLayout *m_layout = nullptr;
    QHBoxLayout *m_titleRow = nullptr; // title, counts or badge
    UniversalTableCapsuleLabel *m_title = nullptr;
    UniversalTableCapsuleLabel *m_untitled = nullptr;
    UniversalTableCapsuleLabel *m_counts = nullptr;
    UniversalTableCapsuleLabel *m_badge = nullptr;
    QWidget *m_search = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QWidget *m_clear = nullptr;
    UniversalTableCapsuleButton *m_loadAll = nullptr;
    UniversalTableCapsuleButton *m_restore = nullptr;
    QPointer<QWidget> m_customActions;
};
