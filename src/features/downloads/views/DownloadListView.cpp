/*
 * Shows the filtered downloads as a list with a header, an empty state and a detail drawer,
 * building row widgets only for the part near the viewport. The view model's change signal leads
 * to refresh, which hands the files to the rows, picks list or empty state, updates scrolling and
 * opens or closes the drawer. Input goes the other way: the rows' signals become calls on the view
 * model or the window state, and a resulting change comes back through refresh. Row widgets are
 * reused for different items, so nothing may be tied to a row beyond its current state.
 */
#include "features/downloads/views/DownloadListView.h"

#include "features/downloads/DownloadsViewModel.h"
#include "features/downloads/views/DownloadDetailDrawerView.h"
#include "features/downloads/views/DownloadItemBinding.h"
#include "features/downloads/views/DownloadItemRow.h"
#include "features/downloads/views/DownloadScrollTracker.h"
#include "state/KeloState.h"

#include "core/Theme.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/PanelSlide.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Row height plus a gap of 1, so 35: row i starts at 35 * i in the content, and the conversions
// between index and scroll offset use this number.
constexpr int kRowPitch = DownloadItemRow::kHeight + 1;
constexpr int kMaxIdleRows = 64;

// The header over the rows: the select-all slot and the column titles.
class HeaderRow final : public QWidget
{
public:
    HeaderRow(DownloadListView &list, QWidget *parent)
        : QWidget(parent)
        , m_list(list)
    {
        setAttribute(Qt::WA_Hover);
        setFixedHeight(8 + 18 + 8 + 1);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    QRectF slot() const { return QRectF(16, 8, 18, 18); }

protected:
    void enterEvent(QEnterEvent *) override { m_list.setHeaderHovered(true); }
    void leaveEvent(QEvent *) override { m_list.setHeaderHovered(false); }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (m_list.selectAll() && slot().contains(event->position()))
            m_list.pressSelectAll();
    }
    bool event(QEvent *event) override
    {
        // The text depends on the selection at this moment, so it is set just before the base
        // class shows it; an empty text shows no tip.
        if (event->type() == QEvent::ToolTip) {
            const auto selectAll = m_list.selectAll();
            setToolTip(selectAll ? selectAll->tooltip : QString());
        }
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Theme::contentBackground());
        painter.fillRect(QRectF(0, height() - 1, width(), 1), Theme::border());
        if (const auto selectAll = m_list.selectAll()) {
            // The tint is chosen by the symbol's name, so it must match the name that selectAll
            // returns for an empty selection.
            const bool empty = selectAll->symbol == QLatin1String("square");
            Painting::paintSymbol(painter, slot().adjusted(2, 2, -2, -2), selectAll->symbol,
                empty ? Theme::textTertiary() : Theme::accent(), QFont::Bold);
        }
        painter.setFont(Painting::font(11, QFont::Bold));
        painter.setPen(Theme::textTertiary());
        const qreal row = 8;
        const qreal h = 18;
        painter.drawText(QRectF(16 + 18 + 8, row, 200, h), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("名称"));
        // Columns are laid out from the right as in a row: for a width of 800 the strip starts at
        // 644, the size at 552 and the date at 410.
        const qreal strip = width() - 16 - 140;
        const qreal size = strip - 12 - 80;
        const qreal date = size - 12 - 130;
        painter.drawText(QRectF(date, row, 130, h), Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("修改时间"));
        painter.drawText(
            QRectF(size, row, 80, h), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("大小"));
        painter.drawText(
            QRectF(strip, row, 140, h), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("操作"));
    }

private:
    DownloadListView &m_list;
};

// The look is worked out by a callback, and the colours are passed as functions, so that each run
// reads the current theme instead of the colours of the time the button was built. Without a
// symbol, its size and spacing drop to zero.
PaintedButton *emptyStateButton(const QString &symbol, const QString &text,
    std::function<QColor()> foreground, std::function<QColor()> fill, QWidget *parent)
{
    PaintedButton *button = PaintedButton::forCapsule(
        [symbol, text, foreground, fill] {
            Painting::Capsule look;
            look.text = text;
            look.font = Painting::font(12, QFont::Medium);
            look.symbol = symbol;
            look.symbolSize = symbol.isEmpty() ? 0 : 12;
            look.spacing = symbol.isEmpty() ? 0 : 4;
            look.padding = QMarginsF(12, 6, 12, 6);
            look.radius = 6;
            look.textColor = foreground();
            look.fill = fill();
            return look;
        },
        parent);
    // The text is painted, so it is also kept as a property for emptyButton to find the button by.
    button->setProperty("buttonText", text);
    return button;
}

} // namespace

// the rows

DownloadRowsView::DownloadRowsView(KeloState &state, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<DownloadsViewModel>())
{
    setObjectName(QStringLiteral("downloadRows"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(kRowPitch);
    viewport()->setAutoFillBackground(false);
    // Qt no longer clears the viewport before painting, so paintEvent has to fill all of it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    Painting::repaintOnThemeChange(viewport());
}

void DownloadRowsView::setItems(const QList<DownloadItem> &items)
{
    // refresh runs on every change signal of the view model, so an equal list returns early and
    // keeps the built rows; their flags are updated by refreshStates.
    if (items == m_items && items.size() == m_indexOfId.size())
        return;
    m_items = items;
    m_indexOfId.clear();
    m_indexOfId.reserve(m_items.size());
    for (int i = 0; i < m_items.size(); ++i)
        m_indexOfId.insert(m_items.at(i).id, i);
    // Changing the range can move the scroll value and so lay out rows at once, which is why the
    // list and the index are replaced first.
    updateScrollRange();
    layoutRows();
}

// Updates the built rows without moving them. Each key of m_rows must be in the index, which holds
// because setItems lays the rows out again after replacing the list.
void DownloadRowsView::refreshStates()
{
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        applyState(it.value(), m_items.at(m_indexOfId.value(it.key())));
}

// Puts the middle of the row at the middle of the viewport. Row 10 has its middle at 367, so a
// viewport 400 high scrolls to 167; the scroll bar clamps values past either end. An id not in the
// list does nothing.
void DownloadRowsView::scrollToItem(const QString &itemId)
{
    const auto found = m_indexOfId.constFind(itemId);
    if (found == m_indexOfId.constEnd())
        return;
    const double centre = *found * kRowPitch + DownloadItemRow::kHeight / 2.0;
    verticalScrollBar()->setValue(int(std::lround(centre - viewport()->height() / 2.0)));
}

void DownloadRowsView::updateScrollRange()
{
    // The last row has no gap after it: 3 rows take 104, not 105. An empty list would give -1,
    // hence the lower bound of 0.
    const int content = std::max(0, int(m_items.size()) * kRowPitch - 1);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
}

void DownloadRowsView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutRows();
}

void DownloadRowsView::scrollContentsBy(int dx, int dy)
{
    // Moves the row widgets along with the pixels; layoutRows then sets exact places and fills the
    // part that came near.
    viewport()->scroll(dx, dy);
    layoutRows();
}

void DownloadRowsView::paintEvent(QPaintEvent *)
{
    QPainter(viewport()).fillRect(viewport()->rect(), Theme::panelBackground());
}

// Takes a hidden row from the pool or builds a new one. The signals are connected once, at
// building, and the slots read the row's item when they run, so a reused row acts on its new item.
DownloadItemRow *DownloadRowsView::takeRow()
{
    if (!m_idle.isEmpty())
        return m_idle.takeLast();
    auto *row = new DownloadItemRow(viewport());
    connect(row, &DownloadItemRow::selectRequested, this, [this, row] {
        DownloadItemBinding::select(m_state, row->item());
        emit rowSelected();
    });
    connect(row, &DownloadItemRow::doubleClickRequested, this,
        [this, row] { DownloadItemBinding::doubleClick(m_state, row->item()); });
    connect(row, &DownloadItemRow::toggleRequested, this,
        [this, row] { DownloadItemBinding::toggle(m_state, row->item()); });
    connect(row, &DownloadItemRow::shiftRequested, this,
        [this, row] { DownloadItemBinding::shiftSelect(m_state, row->item()); });
    connect(row, &DownloadItemRow::actionRequested, this, [this, row](DownloadItemAction action) {
        // A copy, because the action can change the listing and give this row another item while
        // perform is still using it.
        const DownloadItem item = row->item();
        DownloadItemBinding::perform(m_state, action, item, row->state().isMultiSelected);
    });
    return row;
}

// One checked file puts the rows in selection mode even with the view model's own mode off, so a
// plain click then toggles. The single selection is marked only when nothing is checked: with two
// files checked, rows get a count of 2 and none is marked as selected.
void DownloadRowsView::applyState(DownloadItemRow *row, const DownloadItem &item)
{
    const QSet<QUrl> &selected = m_viewModel.selectedDownloadURLs();
    DownloadItemRow::State state;
    state.item = item;
    state.isMultiSelected = selected.contains(item.url);
    state.isSelectionMode = m_viewModel.isSelectionMode() || !selected.isEmpty();
    state.isSelected = !m_viewModel.isSelectionMode() && selected.isEmpty()
        && m_viewModel.selectedDownloadItem() && m_viewModel.selectedDownloadItem()->id == item.id;
    state.multiSelectedCount = int(selected.size());
    row->setState(state);
}

// Builds rows for the visible part and half a viewport on either side. With a scroll value of 1000
// and a height of 400 the range is 800 to 1600, so first is 22 and last is 46, one past the end.
// The bounds are clamped to the list, so an empty list builds nothing and releases the rows it
// had.
void DownloadRowsView::layoutRows()
{
    const int top = verticalScrollBar()->value();
    const int height = viewport()->height();
    const int first = std::max(0, (top - height / 2) / kRowPitch);
    const int last = std::min(int(m_items.size()), (top + height * 3 / 2) / kRowPitch + 1);

    QHash<QString, DownloadItemRow *> kept;
    // Rows still in range are taken out first, so that those left in m_rows are the ones to
    // release, and a kept row stays with its item and its hover.
    for (int i = first; i < last; ++i) {
        const QString &id = m_items.at(i).id;
        if (DownloadItemRow *row = m_rows.take(id))
            kept.insert(id, row);
    }
    for (DownloadItemRow *row : std::as_const(m_rows)) {
        row->hide();
        row->setHovered(false);
        // The surplus is deleted later, not at once, because this can run inside a signal of the
        // row itself, by way of rowSelected and refresh.
        if (m_idle.size() < kMaxIdleRows)
            m_idle.append(row);
        else
            row->deleteLater();
    }
    m_rows.clear();
    for (int i = first; i < last; ++i) {
        const DownloadItem &item = m_items.at(i);
        DownloadItemRow *row = kept.take(item.id);
        if (!row)
            row = takeRow();
        applyState(row, item);
        row->setGeometry(0, i * kRowPitch - top, viewport()->width(), DownloadItemRow::kHeight);
        row->show();
        m_rows.insert(item.id, row);
    }
}

// the list

DownloadListView::DownloadListView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<DownloadsViewModel>())
{
    setObjectName(QStringLiteral("downloadList"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new HeaderRow(*this, this);
    column->addWidget(m_header);
    m_stack = new QStackedLayout;
    m_rows = new DownloadRowsView(state, this);
    connect(m_rows, &DownloadRowsView::rowSelected, this, [this] {
        // A plain click opens the drawer at once.
        m_isDrawerOpen = true;
        // Opening is a flag of this view, which the view model does not report, so refresh is
        // called here.
        refresh();
    });
    m_stack->addWidget(m_rows);

    m_empty = new EmptyStateView(
        [this] {
            const bool root = m_viewModel.isAtRootFolder();
            EmptyStateView::Look look;
            look.symbol
                = root ? QStringLiteral("tray") : QStringLiteral("folder.badge.questionmark");
            look.symbolSize = 44;
            look.symbolColor = Theme::textTertiary();
            look.symbolSpacing = 14;
            look.title = root ? QStringLiteral("未找到任何文件") : QStringLiteral("此文件夹为空");
            look.titleFont = Painting::font(14, QFont::DemiBold);
            look.titleColor = Theme::textPrimary();
            look.titleSpacing = 14;
            look.subtitle = root
                ? QStringLiteral("当前筛选条件下没有文件，您可以尝试切换分类或清除搜索关键词。")
                : QStringLiteral(
                    "当前文件夹内没有任何文件或匹配项目，您可以返回上一级或返回根目录。");
            look.subtitleFont = Painting::font(12);
            look.subtitleColor = Theme::textSecondary();
            look.subtitleFit = EmptyStateView::Look::Fit::wrap;
            look.subtitleInset = 24;
            return look;
        },
        this);
    m_empty->setBackground([] { return Theme::panelBackground(); });
    auto *buttons = new QWidget(m_empty);
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(10);
    PaintedButton *up = emptyStateButton(
        QStringLiteral("chevron.backward"), QStringLiteral("返回上一级"),
        [] { return Theme::accent(); }, [] { return Theme::accentSoft(); }, buttons);
    connect(up, &QAbstractButton::clicked, this, [this] { m_viewModel.navigateToParentFolder(); });
    PaintedButton *root = emptyStateButton(
        QStringLiteral("arrow.uturn.backward"), QStringLiteral("返回根目录"),
        [] { return Theme::textPrimary(); }, [] { return Theme::mutedSurface(); }, buttons);
    connect(root, &QAbstractButton::clicked, this, [this] { m_viewModel.navigateToRootFolder(); });
    PaintedButton *reset = emptyStateButton(
        QString(), QStringLiteral("重置所有筛选"), [] { return Theme::accent(); },
        [] { return Theme::accentSoft(); }, buttons);
    connect(reset, &QAbstractButton::clicked, this, [this] {
        m_viewModel.setDownloadSearchText(QString());
        m_viewModel.setSelectedDownloadCategory(DownloadCategory::all);
        m_viewModel.setSelectedDownloadTimeFilter(DownloadTimeFilter::all);
    });
    // refresh addresses these by position, so the order has to stay.
    m_emptyButtons = { up, root, reset };
    for (PaintedButton *button : m_emptyButtons)
        buttonRow->addWidget(button);
    m_empty->setAccessory(buttons, 14);
    m_stack->addWidget(m_empty);
    column->addLayout(m_stack, 1);
    row->addLayout(column, 1);

    m_drawer = new DownloadDetailDrawerView(state, [this] { closeDrawer(); });
    m_slide = new PanelSlide(
        m_drawer, DownloadDetailDrawerView::kWidth, PanelSlide::Edge::trailing, this);
    m_slide->setDuration(150);
    m_slide->setOpen(false, false);
    row->addWidget(m_slide);

    m_tracker = new DownloadScrollTracker(
        m_rows,
        [viewModel = &m_viewModel](const QString &folder, double offset) {
            viewModel->rememberScrollOffset(folder, offset);
        },
        this);
    connect(&m_viewModel, &DownloadsViewModel::changed, this, &DownloadListView::refresh);
    // Runs last because refresh uses the stack, the buttons, the drawer, the slide and the
    // tracker.
    refresh();
}

// Empty, so that no box is painted, while there is no selection, no selection mode and no hover.
// Of 5 files listed, 5 selected give the filled check, 2 the minus and 0 the empty square. An
// empty listing never counts as all selected.
std::optional<DownloadListView::SelectAll> DownloadListView::selectAll() const
{
    const QSet<QUrl> &selected = m_viewModel.selectedDownloadURLs();
    if (!m_viewModel.isSelectionMode() && selected.isEmpty() && !m_isHeaderHovered)
        return std::nullopt;
    const QList<DownloadItem> files = m_viewModel.filteredDownloadFiles();
    bool all = !files.isEmpty();
    for (const DownloadItem &item : files) {
        if (!selected.contains(item.url)) {
            all = false;
            break;
        }
    }
    if (all)
        return SelectAll { QStringLiteral("checkmark.square.fill"), QStringLiteral("取消全选") };
    if (!selected.isEmpty())
        return SelectAll { QStringLiteral("minus.square.fill"),
            QStringLiteral("全选当前筛选列表") };
    return SelectAll { QStringLiteral("square"), QStringLiteral("全选当前筛选列表") };
}

void DownloadListView::setHeaderHovered(bool hovered)
{
    m_isHeaderHovered = hovered;
    m_header->update();
}

void DownloadListView::pressSelectAll()
{
    m_viewModel.toggleSelectAll();
}

bool DownloadListView::isEmptyStateShown() const
{
    return m_stack->currentWidget() == m_empty;
}

bool DownloadListView::isDrawerShown() const
{
    return m_slide->isOpen();
}

PaintedButton *DownloadListView::emptyButton(const QString &text) const
{
    for (PaintedButton *button : m_emptyButtons) {
        // isVisibleTo asks whether the button would show if the empty state did, so it works
        // before the window is shown.
        if (button->property("buttonText").toString() == text && button->isVisibleTo(m_empty))
            return button;
    }
    return nullptr;
}

// The selected item stays as it is; the flag keeps refresh from opening the drawer again until the
// next plain click.
void DownloadListView::closeDrawer()
{
    m_isDrawerOpen = false;
    m_slide->setOpen(false, isVisible());
}

void DownloadListView::refresh()
{
    const QList<DownloadItem> files = m_viewModel.filteredDownloadFiles();
    // The new list comes first: refreshStates looks items up in it, and later scrolling needs the
    // range it sets.
    m_rows->setItems(files);
    m_rows->refreshStates();
    const bool empty = files.isEmpty();
    m_stack->setCurrentWidget(empty ? static_cast<QWidget *>(m_empty) : m_rows);
    if (empty) {
        const bool root = m_viewModel.isAtRootFolder();
        const bool filtered = !m_viewModel.downloadSearchText().isEmpty()
            || m_viewModel.selectedDownloadCategory() != DownloadCategory::all
            || m_viewModel.selectedDownloadTimeFilter() != DownloadTimeFilter::all;
        // In a subfolder the two ways out are offered; at the root only the reset, and only if a
        // filter is on. At the root without filters all three are hidden, so their container is
        // hidden too.
        m_emptyButtons.at(0)->setVisible(!root);
        m_emptyButtons.at(1)->setVisible(!root);
        m_emptyButtons.at(2)->setVisible(root && filtered);
        m_emptyButtons.at(0)->parentWidget()->setVisible(!root || filtered);
        m_emptyButtons.at(0)->parentWidget()->adjustSize();
        m_empty->refresh();
    }
    m_header->update();

    m_tracker->update(m_viewModel.shownFolder(), m_viewModel.currentFolderTargetOffsetY(),
        m_viewModel.isDownloadsLoading());
    const std::optional<QString> &target = m_viewModel.scrollTargetItemID();
    // Compared with the last target, so that later refreshes do not pull the user back to it. Once
    // a refresh has seen the target cleared, the same id can scroll again.
    if (target && target != m_lastScrollTarget) {
        m_rows->scrollToItem(*target);
        // Repeated from the event loop, since the viewport can get its final height only after
        // pending layouts, and the centring depends on it.
        QTimer::singleShot(0, m_rows, [rows = QPointer<DownloadRowsView>(m_rows), id = *target] {
            if (rows)
                rows->scrollToItem(id);
        });
    }
    m_lastScrollTarget = target;

    // The drawer: shown for the single selection, outside multi-selection, until closed.
    const auto &selected = m_viewModel.selectedDownloadItem();
    const bool show = !m_viewModel.isSelectionMode() && m_viewModel.selectedDownloadURLs().isEmpty()
        && m_isDrawerOpen && selected.has_value();
    // The item goes in before the drawer opens; with no selection the old one stays, so a closing
    // drawer keeps its content.
    if (selected)
        m_drawer->setItem(*selected);
    if (show != m_slide->isOpen())
        m_slide->setOpen(show, isVisible());
}
