#pragma once

#include <QWidget>

class QAbstractButton;
class QMenu;
class UniversalTableCapsuleButton;
class UniversalTableCapsuleLabel;
class UniversalTableModel;
class UniversalTablePaginationButton;

// The footer bar of the universal data table: the page-size menu, the counts with the usage
// hint, and either the page controls or the full-display notice.
class UniversalTableFooter final : public QWidget
{
    Q_OBJECT

public:
    explicit UniversalTableFooter(UniversalTableModel &model, QWidget *parent = nullptr);

    void refresh();

    // Parts, for tests.
    QAbstractButton *pageSizeButton() const { return m_pageSizeButton; }
    QMenu *pageSizeMenu() const { return m_menu; }
    UniversalTableCapsuleLabel *countsLabel() const { return m_counts; }
    QWidget *pageControls() const { return m_pageControls; }
    QWidget *fullDisplayNotice() const { return m_fullDisplay; }
    UniversalTablePaginationButton *firstPageButton() const { return m_first; }
    UniversalTablePaginationButton *previousPageButton() const { return m_previous; }
    UniversalTablePaginationButton *nextPageButton() const { return m_next; }
    UniversalTablePaginationButton *lastPageButton() const { return m_last; }
    UniversalTableCapsuleButton *restoreButton() const { return m_restore; }
    QString pageIndicatorText() const; // "3 / 12"
    // The entry of the page-size menu shown as current.
    static QString pageSizeTitle(int pageSize);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showPageSizeMenu();

    UniversalTableModel &m_model;
    QAbstractButton *m_pageSizeButton = nullptr;
    QMenu *m_menu = nullptr;
    UniversalTableCapsuleLabel *m_counts = nullptr;
    QWidget *m_pageControls = nullptr;
    UniversalTablePaginationButton *m_first = nullptr;
    UniversalTablePaginationButton *m_previous = nullptr;
    UniversalTablePaginationButton *m_next = nullptr;
    UniversalTablePaginationButton *m_last = nullptr;
    QWidget *m_indicator = nullptr;
    QWidget *m_fullDisplay = nullptr;
    UniversalTableCapsuleButton *m_restore = nullptr;
};
