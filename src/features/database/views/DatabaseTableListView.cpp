/*
 * Shows the tables of the selected database in a fixed-width column: search field, title with
 * count and status, and below them a spinner, a message or the painted rows. content() decides
 * which of these applies from the view model and the search text, and refresh() carries the
 * decision out. Typing refreshes at once; the view model's changed signal goes through m_refresh.
 * The row list does not set the selection itself: a click goes to the view model by callback, and
 * setTables() reads the selection back, so the mark moves with a refresh.
 */
#include "features/database/views/DatabaseTableListView.h"

#include "features/database/DatabaseViewModel.h"
#include "features/database/SQLiteReaderService.h"
#include "features/database/views/DatabaseSelectionFade.h"

#include "core/Theme.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/DividerLine.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TextFieldLook.h"
#include "core/ui/UniversalTableCapsule.h"
#include "core/ui/UniversalTableStyle.h"
#include "platform/TildePath.h"
#include "state/KeloState.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace {

// True for a folder as well as for a file, with "~" expanded first.
bool sourceFileExists(const QString &path)
{
    return QFileInfo::exists(TildePath::expand(path));
}

// The tables as one painted list: only the rows in view are drawn, so a file of thousands of
// tables costs no more than one of ten. A click selects a row's table; the selection mark moves
// from the old row to the new one in an ease-in-out of 0.12 s.
class TableRowsView final : public QAbstractScrollArea
{
public:
    // Rows repeat every 28 + 2 = 30 px after the top inset. Painting, hit testing and the scroll
    // range all derive from these constants, so they stay in step when one changes.
    static constexpr qreal rowHeight = 28;
    static constexpr qreal rowSpacing = 2;
    static constexpr qreal insetH = 8;
    static constexpr qreal insetV = 6;
    static constexpr int fadeMs = 120;

    // The constructor already calls `selected` to set the fade's starting point, so what it reads
    // must be ready by then.
    TableRowsView(std::function<std::optional<QString>()> selected,
        std::function<void(const QString &)> select, QWidget *parent)
        : QAbstractScrollArea(parent)
        , m_selected(std::move(selected))
        , m_select(std::move(select))
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Lets the background painted by the column show between and behind the rows.
        viewport()->setAutoFillBackground(false);
        // One step of the scroll bar moves the list by one row and its gap, 30 px.
        verticalScrollBar()->setSingleStep(int(rowHeight + rowSpacing));
        m_fade = new DatabaseSelectionFade(
            fadeMs, [this] { viewport()->update(); }, this);
        m_fade->follow(m_selected());
        Painting::repaintOnThemeChange(viewport());
    }

    // Takes a list that is already filtered. An equal list skips the scroll bar, but the fade and
    // the repaint still run, since the selection can move while the tables stay the same.
    void setTables(const QList<DatabaseTable> &tables)
    {
        if (tables != m_tables) {
            m_tables = tables;
            updateScrollBar();
        }
        m_fade->follow(m_selected());
        viewport()->update();
    }

    const QList<DatabaseTable> &tables() const { return m_tables; }

    // In viewport coordinates, so scrolling is already subtracted: row 3 at scroll value 40 starts
    // at 6 + 90 - 40 = 56. The index is not checked, and rows scrolled off the top get a negative
    // y.
    QRectF rowRect(qsizetype index) const
    {
        return QRectF(insetH,
            insetV + qreal(index) * (rowHeight + rowSpacing) - verticalScrollBar()->value(),
            viewport()->width() - 2 * insetH, rowHeight);
    }

    // The inverse of rowRect(), with -1 for a point on no row. At scroll value 40, y = 60 gives 94
    // in the list, so row 3, 4 px below its top. At y = 55 it gives 89, which is 29 px into row 2
    // and so in the gap after it: -1.
    qsizetype rowAt(QPointF point) const
    {
        const qreal y = point.y() + verticalScrollBar()->value() - insetV;
        // Excludes the inset above the first row and those beside the rows.
        if (y < 0 || point.x() < insetH || point.x() > viewport()->width() - insetH)
            return -1;
        const qsizetype index = qsizetype(std::floor(y / (rowHeight + rowSpacing)));
        if (index >= m_tables.size() || y - qreal(index) * (rowHeight + rowSpacing) > rowHeight)
            return -1;
        return index;
    }

    // How strongly a row shows as selected: 1 when it is, 0 when not, in between while fading.
    qreal selectionAmount(const QString &name) const { return m_fade->amount(name); }

    int paintedRows() const { return m_paintedRows; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal step = rowHeight + rowSpacing;
        const qreal top = verticalScrollBar()->value() - insetV;
        // At scroll value 0 `top` is -6 and the division rounds down to -1, hence the lower limit
        // of 0.
        const qsizetype first = std::max<qsizetype>(0, qsizetype(std::floor(top / step)));
        // With scroll value 40 and a viewport 100 high, `top` is 34, first is 1 and last is 5 + 1
        // = 6, so rows 1 to 5 are painted. The extra one makes sure a row cut by the lower edge is
        // included; the table count limits it at the end of the list.
        const qsizetype last = std::min<qsizetype>(
            m_tables.size(), qsizetype(std::ceil((top + viewport()->height()) / step)) + 1);
        m_paintedRows = 0;
        for (qsizetype i = first; i < last; ++i) {
            paintRow(painter, rowRect(i), m_tables.at(i));
            ++m_paintedRows;
        }
    }

    // Page step and range both depend on the viewport's height.
    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        updateScrollBar();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // Only remembers the row; the selection waits for the release. A press with another button
        // or beside the rows stores -1.
        m_pressed = event->button() == Qt::LeftButton ? rowAt(event->position()) : -1;
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const qsizetype row = rowAt(event->position());
        // Selects only if the button is released on the row where it went down, so dragging away
        // cancels the click. The test for row >= 0 is needed because a press and a release both
        // beside the rows would match as -1.
        if (event->button() == Qt::LeftButton && row >= 0 && row == m_pressed)
            m_select(m_tables.at(row).name);
        m_pressed = -1;
    }

    bool viewportEvent(QEvent *event) override
    {
        // Shows the full name, as the painted one may be shortened. The row's rectangle is passed
        // along so that the tip disappears when the pointer leaves the row.
        if (event->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(event);
            const qsizetype row = rowAt(help->pos());
            if (row >= 0)
                QToolTip::showText(help->globalPos(), m_tables.at(row).name, viewport(),
                    rowRect(row).toAlignedRect());
            else
                QToolTip::hideText();
            return true;
        }
        return QAbstractScrollArea::viewportEvent(event);
    }

private:
    void updateScrollBar()
    {
        // Ten tables need 12 + 280 + 18 = 310 px; in a viewport 200 high the range ends at 110.
        // The empty list is a case of its own because the formula would give it 12 - 2 = 10. A
        // range that shrinks also pulls the scroll value back, so a shorter list is not left
        // scrolled past its end.
        const qreal content = m_tables.isEmpty() ? 0
                                                 : 2 * insetV + qreal(m_tables.size()) * rowHeight
                + qreal(m_tables.size() - 1) * rowSpacing;
        verticalScrollBar()->setPageStep(viewport()->height());
        verticalScrollBar()->setRange(
            0, std::max(0, int(std::ceil(content)) - viewport()->height()));
    }

    void paintRow(QPainter &painter, const QRectF &rect, const DatabaseTable &table) const
    {
        const qreal amount = selectionAmount(table.name);
        // Taken from the fade rather than from the view model, so that the font weight and the
        // fading mark refer to the same row.
        const bool isSelected = m_fade->selected() == table.name;
        if (amount > 0)
            Painting::paintRoundedRect(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), 6,
                Painting::withOpacity(Theme::cardBackground(), amount),
                Painting::withOpacity(Theme::border(), amount), 1);
        const QRectF content = rect.adjusted(8, 6, -8, -6);
        Painting::paintSymbol(painter, QRectF(content.left(), content.center().y() - 5.5, 11, 11),
            QStringLiteral("tablecells"),
            DatabaseSelectionFade::mixed(Theme::textSecondary(), Theme::accent(), amount));
        Painting::Capsule count;
        count.text = QLocale().toString(table.rowCount);
        count.font = UniversalTableStyle::monospaced(10, QFont::Medium);
        count.textColor
            = DatabaseSelectionFade::mixed(Theme::textTertiary(), Theme::accent(), amount);
        count.fill = DatabaseSelectionFade::mixed(
            Theme::mutedSurface(), Painting::withOpacity(Theme::accent(), 0.12), amount);
        count.padding = QMarginsF(5, 1.5, 5, 1.5);
        // The count is measured first and placed at the right; the name gets what is left. With
        // 200 px of content and a capsule 30 wide, the name runs from 18 to 163, which is 145 px.
        const QSizeF countSize = Painting::capsuleSize(count);
        const QRectF countRect(content.right() - countSize.width(),
            content.center().y() - countSize.height() / 2, countSize.width(), countSize.height());
        Painting::paintCapsule(painter, countRect, count);
        const QFont font = Painting::font(12, isSelected ? QFont::DemiBold : QFont::Normal);
        const QRectF nameRect(content.left() + 18, content.top(),
            countRect.left() - 7 - (content.left() + 18), content.height());
        painter.setFont(font);
        painter.setPen(
            DatabaseSelectionFade::mixed(Theme::textSecondary(), Theme::textPrimary(), amount));
        // Shortening in the middle keeps both ends of a name, which helps with tables that share a
        // long prefix. A wide count can make the width negative, so it is limited to 0.
        painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(font).elidedText(
                table.name, Qt::ElideMiddle, std::max<qreal>(0, nameRect.width())));
    }

    std::function<std::optional<QString>()> m_selected;
    std::function<void(const QString &)> m_select;
    QList<DatabaseTable> m_tables;
    DatabaseSelectionFade *m_fade = nullptr;
    // Row where the left button went down, -1 when there is none.
    qsizetype m_pressed = -1;
    mutable int m_paintedRows = 0;
};

} // namespace

// Matches the search text anywhere in a name, ignoring case, and keeps the order: "us" keeps both
// "Users" and "status". A search of nothing but spaces counts as no search. Otherwise the text is
// used as typed, including spaces at its ends.
QList<DatabaseTable> DatabaseTableListView::filteredTables(
    const QList<DatabaseTable> &tables, const QString &search)
{
    if (search.trimmed().isEmpty())
        return tables;
    const QString query = search.toLower();
    QList<DatabaseTable> kept;
    for (const DatabaseTable &table : tables) {
        if (table.name.toLower().contains(query))
            kept.append(table);
    }
    return kept;
}

DatabaseTableListView::DatabaseTableListView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(state.viewModel<DatabaseViewModel>())
{
    setFixedWidth(listWidth);
    auto *layout = new QVBoxLayout(this);
    // Leaves the right pixel column free for the border drawn in paintEvent().
    layout->setContentsMargins(0, 0, 1, 0);
    layout->setSpacing(0);

    auto *top = new QWidget(this);
    auto *topStack = new QVBoxLayout(top);
    topStack->setContentsMargins(12, 10, 12, 10);
    topStack->setSpacing(8);
    auto *searchBox = new RoundedPanel(
        6, [] { return Theme::cardBackground(); }, [] { return Theme::border(); }, top);
    auto *searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(8, 6, 8, 6);
    searchRow->setSpacing(6);
    auto *magnifier = new UniversalTableCapsuleLabel(
        [] {
            return Painting::symbolCapsule(
                QStringLiteral("magnifyingglass"), 11, Theme::textTertiary());
        },
        searchBox);
    searchRow->addWidget(magnifier);
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(QStringLiteral("tableSearchField"));
    TextFieldLook::plain(m_search, Painting::font(12));
    m_search->setPlaceholderText(QStringLiteral("搜索数据表..."));
    searchRow->addWidget(m_search, 1);
    auto *clear = new PaintedButton(
        QSize(11, 11),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(
                painter, rect, QStringLiteral("xmark.circle.fill"), Theme::textTertiary());
        },
        searchBox);
    clear->setObjectName(QStringLiteral("tableSearchClear"));
    // Clearing emits textChanged, which runs refresh(); that restores the full list and hides this
    // button.
    connect(clear, &QAbstractButton::clicked, this, [this] { m_search->clear(); });
    m_clear = clear;
    searchRow->addWidget(clear);
    topStack->addWidget(searchBox);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(2, 0, 2, 0);
    // Counts all tables of the database, not just those that match the search.
    m_title = new UniversalTableCapsuleLabel(
        [this] {
            return Painting::textCapsule(
                QStringLiteral("数据表 (%1)")
                    .arg(QLocale().toString(qint64(m_viewModel.tables().size()))),
                Painting::font(11, QFont::DemiBold), Theme::textSecondary());
        },
        top);
    m_title->setObjectName(QStringLiteral("tableListTitle"));
    header->addWidget(m_title);
    header->addStretch(1);
    m_status = new UniversalTableCapsuleLabel(
        [this] {
            const QString text = statusText();
            return Painting::textCapsule(text, Painting::font(10, QFont::Medium), statusColor());
        },
        top);
    m_status->setObjectName(QStringLiteral("tableListStatus"));
    header->addWidget(m_status);
    topStack->addLayout(header);
    layout->addWidget(top);
    layout->addWidget(new DividerLine(this));

    m_state = new EmptyStateView(
        [this] {
            EmptyStateView::Look look;
            switch (content()) {
            case Content::loading: // shown by the spinner's own view
            case Content::noTables: {
                look.symbol = QStringLiteral("tray");
                look.symbolSize = 28;
                look.symbolColor = Theme::textTertiary();
                look.title = QStringLiteral("当前数据库无可见表");
                look.titleFont = Painting::font(13, QFont::Medium);
                look.titleColor = Theme::textSecondary();
                // Explains the empty list if it can: a missing file comes before a read error, and
                // without either the subtitle stays empty.
                const auto source = m_viewModel.selectedSource();
                if (source && !sourceFileExists(source->filePath))
                    look.subtitle = QStringLiteral("指定文件路径不存在:\n") + source->filePath;
                else if (source && m_viewModel.tablesError())
                    look.subtitle = m_viewModel.tablesError()->message;
                look.subtitleFont = Painting::font(11);
                look.subtitleColor = Theme::textTertiary();
                look.subtitleFit = EmptyStateView::Look::Fit::wrap;
                look.subtitleInset = 16;
                break;
            }
            // The list case is here only to complete the switch; refresh() hides this view while
            // the rows are shown.
            case Content::noMatch:
            case Content::list:
                look.title = QStringLiteral("无匹配的数据表");
                look.titleFont = Painting::font(12);
                look.titleColor = Theme::textTertiary();
                break;
            }
            return look;
        },
        this);
    m_state->setObjectName(QStringLiteral("tableListState"));
    m_state->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_state, 1);

    // Loading: a small spinner above the text, in the middle of the column.
    m_loading = new QWidget(this);
    m_loading->setObjectName(QStringLiteral("tableListLoading"));
    auto *loading = new QVBoxLayout(m_loading);
    loading->setContentsMargins(0, 0, 0, 0);
    loading->setSpacing(12);
    loading->addStretch(1);
    m_spinner = new ActivitySpinner(0.8, m_loading);
    loading->addWidget(m_spinner, 0, Qt::AlignHCenter);
    loading->addWidget(new UniversalTableCapsuleLabel(
                           [] {
                               return Painting::textCapsule(QStringLiteral("正在读取数据库结构..."),
                                   Painting::font(12), Theme::textSecondary());
                           },
                           m_loading),
        0, Qt::AlignHCenter);
    loading->addStretch(1);
    layout->addWidget(m_loading, 1);

    // Both callbacks go to the view model, so the selection is kept in one place.
    m_rowsView = new TableRowsView([this] { return m_viewModel.selectedTableName(); },
        [this](const QString &name) { m_viewModel.selectTable(name); }, this);
    m_rowsView->setObjectName(QStringLiteral("tableRows"));
    layout->addWidget(m_rowsView, 1);

    // Typing filters directly, without waiting; changes in the view model are requested through
    // m_refresh.
    connect(m_search, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(&m_viewModel, &DatabaseViewModel::changed, this, [this] { m_refresh.request(); });
    Painting::repaintOnThemeChange(this);
    refresh();
}

// The order of the tests matters. Loading comes first, so tables held during a load are not shown.
// The test for no tables must precede the search, since an empty list also filters to nothing and
// would be reported as "无匹配的数据表".
DatabaseTableListView::Content DatabaseTableListView::content() const
{
    if (m_viewModel.isDatabaseLoading())
        return Content::loading;
    if (m_viewModel.tables().isEmpty())
        return Content::noTables;
    if (filteredTables(m_viewModel.tables(), m_search->text()).isEmpty())
        return Content::noMatch;
    return Content::list;
}

// Empty without a selected source, which makes refresh() hide the label. A missing file outranks a
// read error, and an error is held back during loading, when an existing file reads "就绪".
QString DatabaseTableListView::statusText() const
{
    const auto source = m_viewModel.selectedSource();
    if (!source)
        return {};
    if (!sourceFileExists(source->filePath))
        return QStringLiteral("文件不存在");
    if (m_viewModel.tablesError() && !m_viewModel.isDatabaseLoading())
        return QStringLiteral("无法读取");
    return QStringLiteral("就绪");
}

QAbstractScrollArea *DatabaseTableListView::rowsView() const
{
    return m_rowsView;
}

QStringList DatabaseTableListView::shownNames() const
{
    QStringList names;
    // The cast holds because the constructor puts a TableRowsView into m_rowsView. While the rows
    // are hidden this list is empty, since refresh() hands over no tables then.
    for (const DatabaseTable &table : static_cast<TableRowsView *>(m_rowsView)->tables())
        names.append(table.name);
    return names;
}

// Relative to the viewport, with scrolling applied, and rounded outwards to whole pixels.
QRect DatabaseTableListView::rowRect(qsizetype index) const
{
    return static_cast<TableRowsView *>(m_rowsView)->rowRect(index).toAlignedRect();
}

qreal DatabaseTableListView::selectionAmount(const QString &name) const
{
    return static_cast<TableRowsView *>(m_rowsView)->selectionAmount(name);
}

// The number from the latest paint, 0 before the first. It can include a row just outside the
// viewport.
int DatabaseTableListView::paintedRows() const
{
    return static_cast<TableRowsView *>(m_rowsView)->paintedRows();
}

// Compares with the very text statusText() returns, so a change to "就绪" has to be made in both
// places or the success colour is lost.
QColor DatabaseTableListView::statusColor() const
{
    return statusText() == QStringLiteral("就绪") ? Theme::success() : Theme::warning();
}

void DatabaseTableListView::refresh()
{
    // A waiting request is dropped, as this call already does its work.
    m_refresh.cancel();
    m_clear->setVisible(!m_search->text().isEmpty());
    const Content shown = content();
    m_loading->setVisible(shown == Content::loading);
    m_state->setVisible(shown == Content::noTables || shown == Content::noMatch);
    m_rowsView->setVisible(shown == Content::list);
    m_status->setVisible(!statusText().isEmpty());
    // Anything but the list state empties the rows, so the hidden view keeps no tables from
    // before.
    static_cast<TableRowsView *>(m_rowsView)
        ->setTables(shown == Content::list ? filteredTables(m_viewModel.tables(), m_search->text())
                                           : QList<DatabaseTable>());
    // The title, status and message compute their content in callbacks, so they have to be told to
    // read the view model again.
    m_title->refresh();
    m_status->refresh();
    m_state->refresh();
    update();
}

void DatabaseTableListView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    // The border is the last pixel column of the fixed width.
    painter.fillRect(QRectF(listWidth - 1, 0, 1, height()), Theme::border());
}
