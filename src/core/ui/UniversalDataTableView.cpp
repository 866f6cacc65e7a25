/*
 * Stacks a top bar, an empty state, a grid and a footer in one column and keeps them in step with
 * the model the view owns. A change in the model only requests a refresh; the later run picks the
 * visible parts and then refreshes those. A change of the active detail cell takes a separate path
 * and opens or rejects the sheet directly. When the sheet finishes, the model is told, so it stays
 * the one record of which cell is open.
 */
#include "core/ui/UniversalDataTableView.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/Painting.h"
#include "core/ui/UniversalCellDetailSheet.h"
#include "core/ui/UniversalTableFooter.h"
#include "core/ui/UniversalTableGrid.h"
#include "core/ui/UniversalTableTopBar.h"

#include <QBoxLayout>
#include <QPainter>

namespace {

// Shown instead of header, rows and footer when the table has no columns.
EmptyStateView::Look defaultEmptyColumnsLook()
{
    EmptyStateView::Look look;
    look.symbol = QStringLiteral("tablecells.badge.ellipsis");
    look.symbolSize = 34;
    look.symbolColor = Theme::textTertiary();
    look.title = QStringLiteral("暂无数据列结构");
    look.titleFont = Painting::font(14, QFont::DemiBold);
    look.titleColor = Theme::textSecondary();
    look.subtitle = QStringLiteral("无法解析该表格文件的字段列定义");
    look.subtitleFont = Painting::font(12);
    look.subtitleColor = Theme::textTertiary();
    look.subtitleFit = EmptyStateView::Look::Fit::wrap;
    look.subtitleInset = 16;
    return look;
}

EmptyStateView *makeEmptyColumnsState(EmptyStateView::LookFunction look, QWidget *parent)
{
    auto *state = new EmptyStateView(std::move(look), parent);
    state->setObjectName(QStringLiteral("emptyColumnsState"));
    // Expanding both ways lets the state fill the area that the hidden grid leaves free.
    state->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return state;
}

} // namespace

UniversalDataTableView::UniversalDataTableView(const std::optional<QString> &title,
    const QStringList &columns, const QList<UniversalTableRow> &rows, bool showSearchBar,
    bool showTopBar, int defaultPageSize, std::function<void(const QString &)> onShowToast,
    QWidget *customActions, QWidget *parent)
    : QWidget(parent)
    , m_model(defaultPageSize)
    , m_showTopBar(showTopBar)
{
    // The model is filled before the parts exist and before its signals are connected, so these
    // setters schedule no refresh and the parts are built on complete data.
    m_model.setTitle(title);
    m_model.setColumns(columns);
    m_model.setRows(rows);
    m_model.setOnShowToast(std::move(onShowToast));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The bar is built even when it stays hidden, so topBar() is not null; refresh() then skips
    // it.
    m_topBar = new UniversalTableTopBar(m_model, showSearchBar, this);
    m_topBar->setCustomActions(customActions);
    m_topDivider = new DividerLine(this);
    layout->addWidget(m_topBar);
    layout->addWidget(m_topDivider);
    m_topBar->setVisible(showTopBar);
    m_topDivider->setVisible(showTopBar);

    // The empty state and the grid both have stretch 1, and refresh() shows exactly one of them,
    // which gets all the spare height.
    m_emptyColumns = makeEmptyColumnsState(&defaultEmptyColumnsLook, this);
    layout->addWidget(m_emptyColumns, 1);
    m_grid = new UniversalTableGrid(m_model, this);
    layout->addWidget(m_grid, 1);
    m_footerDivider = new DividerLine(this);
    layout->addWidget(m_footerDivider);
    m_footer = new UniversalTableFooter(m_model, this);
    layout->addWidget(m_footer);

    connect(&m_model, &UniversalTableModel::changed, this, [this] { scheduleRefresh(); });
    connect(&m_model, &UniversalTableModel::activeDetailCellChanged, this,
        [this] { presentDetailSheet(); });
    Painting::repaintOnThemeChange(this);
    // Called directly rather than scheduled, so the right parts are visible before the view is
    // first shown.
    refresh();
}

UniversalDataTableView::~UniversalDataTableView() = default;

UniversalCellDetailSheet *UniversalDataTableView::detailSheet() const
{
    return m_sheet;
}

void UniversalDataTableView::setEmptyColumnsLook(EmptyStateView::LookFunction look)
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    const int index = layout->indexOf(m_emptyColumns);
    auto *replacement = makeEmptyColumnsState(std::move(look), this);
    // isVisibleTo() gives the state relative to this view, so it is right even while the view
    // itself is not on screen.
    replacement->setVisible(m_emptyColumns->isVisibleTo(this));
    layout->insertWidget(index, replacement, 1);
    // Deleting the widget also takes it out of the layout. The replacement already sits at its
    // index by then, so the order of the parts stays the same.
    delete m_emptyColumns;
    m_emptyColumns = replacement;
}

void UniversalDataTableView::scheduleRefresh()
{
    m_refresh.request();
}

void UniversalDataTableView::refresh()
{
    // This run covers whatever was requested, so a direct call is not followed by a second,
    // needless one.
    m_refresh.cancel();
    const bool hasColumns = !m_model.columns().isEmpty();
    // Without columns the footer stays only if the presentation asks for it and there is a title;
    // a missing title hides it even then.
    const bool showsFooter = hasColumns
        || (m_model.presentation().footerWithoutColumns && m_model.title().has_value());
    m_emptyColumns->setVisible(!hasColumns);
    m_grid->setVisible(hasColumns);
    m_footerDivider->setVisible(showsFooter);
    m_footer->setVisible(showsFooter);
    if (m_showTopBar)
        m_topBar->refresh();
    if (hasColumns)
        m_grid->refresh();
    else
        m_emptyColumns->refresh();
    if (showsFooter)
        m_footer->refresh();
}

void UniversalDataTableView::presentDetailSheet()
{
    const std::optional<UniversalCellDetailInfo> &cell = m_model.activeDetailCell();
    if (!cell) {
        // reject() emits finished, so closeCellDetail() runs from here too, with no cell active
        // any more.
        if (m_sheet)
            m_sheet->reject();
        return;
    }
    // A sheet that still exists is kept, so sheets do not stack.
    if (m_sheet)
        return;
    m_sheet = new UniversalCellDetailSheet(
        *cell, [this](const QString &message) { m_model.showToast(message); }, m_detailTexts, this);
    // Closing deletes the sheet and the QPointer turns null by itself, which the checks above and
    // detailSheet() rely on.
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_sheet, &QDialog::finished, this, [this] { m_model.closeCellDetail(); });
    // open() returns at once, so the end of the sheet is learnt only through finished.
    m_sheet->open();
}

void UniversalDataTableView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBackground());
}
