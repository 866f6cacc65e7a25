#pragma once

#include "core/table/UniversalTableData.h"
#include "core/table/UniversalTableModel.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/UniversalCellDetailSheet.h"
#include "platform/CoalescedWork.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class UniversalTableFooter;
class UniversalTableGrid;
class UniversalTableTopBar;

// A searchable, paged table of text cells: a top bar (title, counts, search, load-all), a header
// row with resizable columns, the rows of the current page and a footer with pagination. A
// double click on a cell opens the cell detail sheet. The view shows no message itself: it hands
// them to onShowToast. Handing it new rows or columns keeps its page, page size, search and
// column widths. Its state is the UniversalTableModel it owns.
class UniversalDataTableView final : public QWidget
{
    Q_OBJECT

public:
    UniversalDataTableView(const std::optional<QString> &title, const QStringList &columns,
        const QList<UniversalTableRow> &rows, bool showSearchBar = true, bool showTopBar = true,
        int defaultPageSize = UniversalTableModel::defaultPageSizeValue,
        std::function<void(const QString &)> onShowToast = {}, QWidget *customActions = nullptr,
        QWidget *parent = nullptr);
    ~UniversalDataTableView() override;

    static double defaultColumnWidth(const QString &columnName)
    {
        return UniversalTableModel::defaultColumnWidth(columnName);
    }
    static const QList<UniversalTablePageSizeOption> &pageSizeMenu()
    {
        return UniversalTableModel::pageSizeMenu();
    }

    // New inputs from the caller (the view state stays).
    void setTitle(const std::optional<QString> &title) { m_model.setTitle(title); }
    void setColumns(const QStringList &columns) { m_model.setColumns(columns); }
    void setRows(const QList<UniversalTableRow> &rows) { m_model.setRows(rows); }
    void setTable(const UniversalTableData &table) { m_model.setTable(table); }

    // What stands in the grid's place while there are no columns (read at paint time).
    void setEmptyColumnsLook(EmptyStateView::LookFunction look);

    // The texts of the cell detail sheet a double click opens.
    void setDetailTexts(const UniversalCellDetailSheet::Texts &texts) { m_detailTexts = texts; }

    UniversalTableModel &model() { return m_model; }
    const UniversalTableModel &model() const { return m_model; }

    // Parts, for tests and screenshots.
    UniversalTableTopBar *topBar() const { return m_topBar; }
    UniversalTableGrid *grid() const { return m_grid; }
    UniversalTableFooter *footer() const { return m_footer; }
    EmptyStateView *emptyColumnsState() const { return m_emptyColumns; }
    UniversalCellDetailSheet *detailSheet() const; // null while no sheet is open

    // Applies the model's state to the parts now (it otherwise happens once per event-loop turn).
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void scheduleRefresh();
    void presentDetailSheet();

    UniversalTableModel m_model;
    UniversalCellDetailSheet::Texts m_detailTexts;
    bool m_showTopBar = true;
    CoalescedWork m_refresh { [this] { refresh(); } };
    UniversalTableTopBar *m_topBar = nullptr;
    QWidget *m_topDivider = nullptr;
    EmptyStateView *m_emptyColumns = nullptr;
    UniversalTableGrid *m_grid = nullptr;
    QWidget *m_footerDivider = nullptr;
    UniversalTableFooter *m_footer = nullptr;
    QPointer<UniversalCellDetailSheet> m_sheet;
};
