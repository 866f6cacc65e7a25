/*
 * Shows the selected database table as a grid with paging, a refresh button and signs of a running
 * read. The view model owns the data: its tableChanged signal requests a refresh, and refresh()
 * copies title, columns, page numbers and rows into the grid's model and announces them with one
 * signal. Rows reach the grid through a PageRows adapter that shares the loaded page and fetches a
 * shortened cell whole on demand. Page controls call back into the view model, while
 * readingChanged drives the spinner and the progress text separately.
 */
#include "features/database/views/DatabaseDataTableView.h"

#include "features/database/DatabaseColumnWidths.h"
#include "features/database/DatabaseViewModel.h"

#include "core/Theme.h"
#include "core/table/UniversalTableModel.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/Painting.h"
#include "core/ui/UniversalDataTableView.h"
#include "core/ui/UniversalTableCapsule.h"
#include "state/KeloState.h"

#include <QBoxLayout>
#include <QLocale>

// Common base of the placeholders, so they differ only in symbol and texts. The subtitle wraps
// because readErrorLook puts a whole error message there.
EmptyStateView::Look DatabaseDataTableView::placeholderLook(
    const QString &symbol, const QString &title, const QString &subtitle)
{
    EmptyStateView::Look look;
    look.symbol = symbol;
    look.symbolSize = 34;
    look.symbolColor = Theme::textTertiary();
    look.title = title;
    look.titleFont = Painting::font(14, QFont::DemiBold);
    look.titleColor = Theme::textSecondary();
    look.subtitle = subtitle;
    look.subtitleFont = Painting::font(12);
    look.subtitleColor = Theme::textTertiary();
    look.subtitleFit = EmptyStateView::Look::Fit::wrap;
    look.subtitleInset = 16;
    return look;
}

namespace {

// Presents one loaded page to the grid. It shares ownership of the page, so rows stay readable
// while the grid still holds this source, even after the view model has moved on to another page.
class PageRows final : public UniversalTableRowSource
{
public:
    PageRows(std::shared_ptr<const DatabaseRowPage> page,
        DatabaseDataTableView::WholeValueReader readWholeValue)
        : m_page(std::move(page))
        , m_readWholeValue(std::move(readWholeValue))
    { }

    qsizetype rowCount() const override { return m_page->rowCount(); }
    std::optional<QString> cellText(qsizetype row, qsizetype column) const override
    {
        return m_page->value(row, column);
    }
    bool isCut(qsizetype row, qsizetype column) const override
    {
        return m_page->isCut(row, column);
    }
    void readWholeValue(qsizetype row, qsizetype column,
        std::function<void(const std::optional<QString> &)> done) const override
    {
        // Only a shortened cell needs the reader, which receives done and answers through it.
        // Anything else is answered at once, before this call returns, so callers must be ready
        // for done to run immediately. Without a reader a shortened cell yields just the beginning
        // that the page kept.
        if (m_readWholeValue && m_page->isCut(row, column))
            m_readWholeValue(row, column, std::move(done));
        else
            done(m_page->value(row, column));
    }

private:
    std::shared_ptr<const DatabaseRowPage> m_page;
    DatabaseDataTableView::WholeValueReader m_readWholeValue;
};

} // namespace

// page must not be null: the adapter reads through it without a check. readWholeValue may be
// empty.
std::shared_ptr<const UniversalTableRowSource> DatabaseDataTableView::gridRows(
    std::shared_ptr<const DatabaseRowPage> page, WholeValueReader readWholeValue)
{
    return std::make_shared<const PageRows>(std::move(page), std::move(readWholeValue));
}

EmptyStateView::Look DatabaseDataTableView::readErrorLook(const DatabaseReadError &error)
{
    EmptyStateView::Look look = placeholderLook(QStringLiteral("exclamationmark.triangle"),
        QStringLiteral("无法读取该表数据"), error.message);
    look.symbolColor = Theme::warning();
    return look;
}

// Both numbers go into one arg() call, which fills %1 and %2 in a single pass. The default locale
// groups the digits: 2048 of 100000 reads "2,048 / 100,000" in an English one.
QString DatabaseDataTableView::loadAllProgressText(qint64 rowsRead, qint64 rowCount)
{
    return QStringLiteral("正在加载全部数据 %1 / %2 行")
        .arg(QLocale().toString(rowsRead), QLocale().toString(rowCount));
}

// The part of the look that is the same for every table. It returns a fresh value each time, so
// refresh() can add a table's column types and keys without any of them lingering for the next
// table.
UniversalTablePresentation DatabaseDataTableView::presentation()
{
    UniversalTablePresentation look;
    look.defaultColumnWidth = &DatabaseColumnWidths::defaultColumnWidth;
    look.countsFormat = QStringLiteral("共 %1 行记录 · 当前显示第 %2-%3 行");
    look.allRowsBadgeFormat = QStringLiteral("共 %1 行 (已全部加载)");
    look.loadAllTitle = QStringLiteral("加载全部数据");
    look.loadAllTooltipFormat = QStringLiteral("一次性加载当前表的所有记录（共 %1 条）");
    look.restoreTitle = QStringLiteral("切回分页模式");
    look.handleTooltip = QStringLiteral("按住左右拖动可调整该列宽度；双击恢复默认列宽");
    look.nullTooltip = QStringLiteral("NULL 空值\n(双击可查看详情)");
    look.emptyTextShownEmpty = true;
    look.stripesByPagePosition = true;
    look.localizedNumbers = true;
    look.pageControlsWhilePaged = true;
    look.emptyTableBlock = true;
    look.headerPinned = false;
    look.untitledText = QStringLiteral("未选择数据表");
    look.footerWithoutColumns = true;
    look.titleFontSize = 14;
    look.titleCountsSpacing = 6;
    look.topBarPaddingV = 10;
    look.topBarFillOpacity = 1;
    look.topBarSymbolSize = 11;
    look.topBarButtonPaddingV = 4.5;
    return look;
}

// Pressing changes the fill alone; text, padding and border stay, so the button keeps its size
// under the pointer. The vertical padding of 4.5 matches topBarButtonPaddingV in presentation().
Painting::Capsule DatabaseDataTableView::barButtonCapsule(
    const QString &symbol, const QString &text, qreal paddingH, bool pressed)
{
    Painting::Capsule capsule
        = Painting::symbolTextCapsule(symbol, text, 11, QFont::Medium, Theme::textSecondary());
    capsule.spacing = 4;
    capsule.padding = QMarginsF(paddingH, 4.5, paddingH, 4.5);
    capsule.radius = 5;
    capsule.fill = pressed ? Theme::mutedSurface() : Theme::cardBackground();
    capsule.border = Theme::border();
    capsule.borderWidth = 1;
    return capsule;
}

// Keeps references to the state and its view model, so both must outlive the widget. The button,
// spinner and progress label are built first because the grid takes them in through actions; the
// first refresh() comes last, when all it touches exists.
DatabaseDataTableView::DatabaseDataTableView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<DatabaseViewModel>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *refreshButton = new UniversalTableCapsuleButton([](bool pressed, bool) {
        return barButtonCapsule(
            QStringLiteral("arrow.clockwise"), QStringLiteral("刷新数据"), 8, pressed);
    });
    refreshButton->setObjectName(QStringLiteral("refreshTableButton"));
    connect(refreshButton, &QAbstractButton::clicked, this,
        [this] { m_viewModel.refreshCurrentTable(); });

    // While a table or page is read (the table list shows its own), a spinner turns beside
    // "刷新数据"; quick reads finish before it appears.
    auto *actions = new QWidget;
    auto *actionsRow = new QHBoxLayout(actions);
    actionsRow->setContentsMargins(0, 0, 0, 0);
    actionsRow->setSpacing(12);
    m_spinner = new ActivitySpinner(0.8, actions);
    m_spinner->setObjectName(QStringLiteral("tableReadSpinner"));
    m_spinner->setToolTip(QStringLiteral("正在读取数据..."));
    m_spinner->hide();
    // While every row is read, how many are in: the read runs on a worker, the window stays free.
    m_progress = new UniversalTableCapsuleLabel(
        [this] {
            return Painting::textCapsule(
                loadAllProgressText(m_viewModel.rowsReadSoFar(), m_viewModel.totalRowCount()),
                Painting::font(11), Theme::textSecondary());
        },
        actions);
    m_progress->setObjectName(QStringLiteral("loadAllProgress"));
    m_progress->hide();
    // Ten updates a second, whatever the pace of the read. The timer runs only while the label is
    // on screen.
    m_progressTimer.setInterval(100);
    connect(&m_progressTimer, &QTimer::timeout, m_progress, [this] { m_progress->refresh(); });
    actionsRow->addWidget(m_progress);
    actionsRow->addWidget(m_spinner);
    actionsRow->addWidget(refreshButton);
    connect(&m_viewModel, &DatabaseViewModel::readingChanged, this, [this] {
        // The end of a read also cancels a delay that still waits, which is why a quick read never
        // flashes the spinner.
        if (!m_viewModel.isReading()) {
            m_spinnerDelay.cancel();
            m_spinner->hide();
            m_progress->hide();
            m_progressTimer.stop();
        } else if (!m_spinnerDelay.isPending()) {
            m_spinnerDelay.schedule(spinnerDelayMs, [this] {
                // Asked again when the delay has passed, since the state at scheduling time may be
                // outdated: the view model may by now be loading the table list instead.
                const bool reading = m_viewModel.isReading() && !m_viewModel.isDatabaseLoading();
                m_spinner->setVisible(reading);
                m_progress->setVisible(reading && m_viewModel.isLoadingAllRows());
                // Brings the text up to date at once instead of at the first tick, 100 ms later.
                m_progress->refresh();
                if (m_progress->isVisible())
                    m_progressTimer.start();
            });
        }
    });

    m_table = new UniversalDataTableView(
        std::nullopt, {}, {}, false, true, DatabasePaging::defaultPageSize,
        [this](const QString &message) { m_state.showToast(message); }, actions, this);
    m_table->setDetailTexts(UniversalCellDetailSheet::Texts::databaseBrowser());
    m_table->model().setPresentation(presentation());
    // Without a table, or without its columns, a placeholder stands in the grid's place; the
    // footer stays while a table is selected.
    m_table->setEmptyColumnsLook([this] {
        if (!m_viewModel.selectedTableName())
            return placeholderLook(QStringLiteral("sidebar.left"),
                QStringLiteral("请选择左侧的数据表"),
                QStringLiteral("点击任意数据表查看其内部保存的实时记录"));
        if (const auto &error = m_viewModel.selectedTableError())
            return readErrorLook(*error);
        return placeholderLook(QStringLiteral("questionmark.folder"),
            QStringLiteral("无法读取该表结构"), QStringLiteral("该表可能为空或不支持直接解析"));
    });
    m_refreshButton = refreshButton;
    layout->addWidget(m_table, 1);

    // Goes through m_refresh instead of calling refresh() directly; a refresh() that runs in the
    // meantime cancels the request.
    connect(&m_viewModel, &DatabaseViewModel::tableChanged, this, [this] { m_refresh.request(); });
    // The grid starts afresh each time the page comes back to the data mode: no dragged widths.
    connect(&m_viewModel, &DatabaseViewModel::modeChanged, this, [this] {
        if (m_viewModel.databaseViewMode() == DatabaseViewMode::data)
            m_table->model().resetColumnState();
    });
    // The view model may already have a table selected, and no signal would come for that.
    refresh();
}

DatabaseDataTableView::~DatabaseDataTableView() = default;

void DatabaseDataTableView::refresh()
{
    // This run shows the current state, so a request still waiting would only repeat it.
    m_refresh.cancel();
    const auto &name = m_viewModel.selectedTableName();
    // A table that could not be read shows why in the grid's place, none of its rows.
    const QStringList columns = name && !m_viewModel.selectedTableError()
        ? m_viewModel.selectedTableColumnsList()
        : QStringList();
    m_refreshButton->setVisible(name.has_value());

    UniversalTableModel &model = m_table->model();
    // Column state is dropped only for a different table. Turning a page or reloading the same one
    // leaves the widths the user dragged.
    if (name != m_shownTable) {
        m_shownTable = name;
        model.resetColumnState();
    }
    UniversalTablePresentation look = presentation();
    for (const TableColumn &column : m_viewModel.selectedTableColumns()) {
        // The first column of a name decides, as the header and detail sheet read it.
        if (look.columnTypes.contains(column.name))
            continue;
        look.columnTypes.insert(column.name, column.type);
        if (column.isPrimaryKey)
            look.primaryKeyColumns.insert(column.name);
    }
    // The setters below leave the model half updated between them, for instance new columns over
    // the old rows. Its signals are held back until all parts agree.
    QSignalBlocker blocker(&model);
    model.setPresentation(look);
    model.setTitle(name);
    model.setColumns(columns);
    // The model gets only the rows of the current page, so the total, page size and page number
    // come from the view model, and the controls' actions go back to it instead of paging the rows
    // at hand.
    UniversalTableOutsidePages pages;
    pages.totalRowCount = m_viewModel.totalRowCount();
    pages.pageSize = m_viewModel.pageSize();
    pages.currentPage = m_viewModel.currentPage();
    pages.setPageSize = [this](int size) { m_viewModel.setPageSize(size); };
    pages.goToPage = [this](qint64 page) { m_viewModel.goToPage(page); };
    model.setOutsidePages(pages);
    // The reader keeps the page it was made for and compares it with the one now selected. Row 3
    // of the first page is not row 3 of the second, so after a page change asking the view model
    // would return another row's value; the old page's own text is given instead.
    model.setRowSource(gridRows(m_viewModel.selectedTablePage(),
        [this, page = m_viewModel.selectedTablePage()](qsizetype row, qsizetype column,
            std::function<void(const std::optional<QString> &)> done) {
            // Only while this page is still the one shown.
            if (m_viewModel.selectedTablePage() != page)
                done(page->value(row, column));
            else
                m_viewModel.readWholeValue(row, column, std::move(done));
        }));
    // Has to come before the emit, as a blocked signal is dropped and not sent later. Listeners
    // then get one changed() for the entire update.
    blocker.unblock();
    emit model.changed();
    m_table->refresh();
}

EmptyStateView *DatabaseDataTableView::placeholder() const
{
    return m_table->emptyColumnsState();
}
