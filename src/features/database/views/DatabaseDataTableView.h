#pragma once

#include "features/database/DatabaseRowPage.h"
#include "features/database/DatabaseTable.h"

#include "core/table/UniversalTableData.h"
#include "core/ui/EmptyStateView.h"
#include "platform/CoalescedWork.h"
#include "platform/DelayedWork.h"

#include <QTimer>
#include <QWidget>

#include <optional>

class ActivitySpinner;
class DatabaseViewModel;
class EmptyStateView;
class KeloState;
class UniversalDataTableView;
class UniversalTableCapsuleLabel;
struct UniversalTablePresentation;
namespace Painting {
struct Capsule;
}

// The rows of the selected table on the universal data table: its top bar (name, counts,
// load-all or back to pages, refresh, and while a read takes long a spinner, with the rows read so
// far while every row is loaded), the grid with resizable columns and the footer with the page
// controls. A table whose rows could not be read shows why in the grid's place. Pages come from the
// view model: the grid shows the rows it is handed, and turning pages, the page-size menu, load-all
// and "切回分页" are requests to the view model. Column widths are reset when the table changes and
// kept across pages and page sizes. Without a table, or without columns, a placeholder says so (the
// footer stays while a table is selected).
class DatabaseDataTableView final : public QWidget
{
    Q_OBJECT

public:
    DatabaseDataTableView(KeloState &state, QWidget *parent = nullptr);
    ~DatabaseDataTableView() override;

    // The grid's look in the browser: widths, texts, stripes, numbers, page controls.
    static UniversalTablePresentation presentation();
    // The look of the page's placeholders (no table selected, columns unreadable), in the grid
    // and in the schema.
    static EmptyStateView::Look placeholderLook(
        const QString &symbol, const QString &title, const QString &subtitle);
    // The bordered capsule of a button in the page's top bars ("刷新数据", "复制建表 DDL"), darker
    // while pressed.
    static Painting::Capsule barButtonCapsule(
        const QString &symbol, const QString &text, qreal paddingH, bool pressed);
    // Reads a cut cell's whole value and hands it to done on the main thread.
    using WholeValueReader = std::function<void(
        qsizetype row, qsizetype column, std::function<void(const std::optional<QString> &)> done)>;
    // A page of the reader as the grid reads it, in place: what a cell shows is the page's text
    // (the beginning of a long one); its detail sheet gets the whole value from readWholeValue.
    static std::shared_ptr<const UniversalTableRowSource> gridRows(
        std::shared_ptr<const DatabaseRowPage> page, WholeValueReader readWholeValue = {});
    // The look of the placeholder for a table whose rows could not be read.
    static EmptyStateView::Look readErrorLook(const DatabaseReadError &error);
    // The progress text while every row is read.
    static QString loadAllProgressText(qint64 rowsRead, qint64 rowCount);

    void refresh();

    // Parts, for tests.
    UniversalDataTableView *table() const { return m_table; }
    EmptyStateView *placeholder() const; // stands in the grid's place without columns
    QWidget *refreshButton() const { return m_refreshButton; }
    ActivitySpinner *readSpinner() const { return m_spinner; }
    UniversalTableCapsuleLabel *readProgress() const { return m_progress; }
    static constexpr int spinnerDelayMs = 150;

private:
    KeloState &m_state;
    DatabaseViewModel &m_viewModel;
    UniversalDataTableView *m_table = nullptr;
    QWidget *m_refreshButton = nullptr;
    ActivitySpinner *m_spinner = nullptr;
    UniversalTableCapsuleLabel *m_progress = nullptr;
    QTimer m_progressTimer;
    DelayedWork m_spinnerDelay;
    std::optional<QString> m_shownTable;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
