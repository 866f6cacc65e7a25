/*
 * Paints and wires the one-line filter bar. The view model holds the filter, grouping and collapse
 * state, and this widget keeps no copy of it beyond the text in the search field. User actions
 * call setters on the view model, and its change signals come back to refresh(), which updates
 * visibility, the field and the buttons. The chips are drawn from callbacks that read the view
 * model and the theme each time they run. The constructor must build every child before its final
 * refresh(), because refresh() uses them without null checks.
 */
#include "features/requirements/views/FilterBarView.h"

#include "features/requirements/RequirementsViewModel.h"
#include "features/requirements/views/RequirementsChip.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"
#include "platform/Symbols.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

namespace {

RequirementsChip plainChip(const QString &symbol, const QColor &symbolColor, const QString &text)
{
    RequirementsChip chip;
    chip.symbol = symbol;
    chip.symbolColor = symbolColor;
    chip.text = text;
    chip.font = Painting::font(12, QFont::Medium);
    chip.foreground = Theme::textPrimary();
    chip.fill = Theme::cardBackground();
    chip.border = Theme::border();
    return chip;
}

// Starts from plainChip() and replaces just the three colours, so a chip keeps its font and
// metrics when a filter is switched on.
RequirementsChip activeChip(const QString &symbol, const QColor &symbolColor, const QString &text)
{
    RequirementsChip chip = plainChip(symbol, symbolColor, text);
    chip.foreground = Theme::accent();
    chip.fill = Theme::accentSoft();
    chip.border = Painting::withOpacity(Theme::accent(), 0.4);
    return chip;
}

// Wraps a chip factory in a button. The factory runs again for each size query and each paint, so
// the chip follows the view model and the theme without being stored. The factory must therefore
// be cheap and must capture only things that outlive the button.
PaintedButton *chipButton(std::function<RequirementsChip()> chip, QWidget *parent)
{
    return new PaintedButton([chip] { return chip().size().toSize(); },
        [chip](QPainter &painter, const QRectF &rect, bool) { chip().paint(painter, rect); },
        parent);
}

// Takes the colour from the menu's own palette, so the symbol matches the text of the menu it is
// placed in.
QIcon menuIcon(const QMenu &menu, const QString &symbol)
{
    return QIcon(Symbols::pixmap(symbol, 16, menu.palette().color(QPalette::Text)));
}

} // namespace

FilterBarView::FilterBarView(RequirementsViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    // Ignored drops the width hint, so the layout around the bar may give it any width. Together
    // with the zero width in minimumSizeHint() this lets the bar be narrower than its contents.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(12);

    // These two calls create the widgets that are added to the layout below, so they have to come
    // first; until then the member pointers are null.
    buildFilterChips();
    buildSearchBox();

    m_count = new PaintedButton(
        [this] {
            // toSize() rounds to the nearest integer, so a text 40.4 wide would get 40 pixels and
            // could be cut. The extra pixel makes that 41.
            return Painting::textSize(countText(), Fonts::monospaced(11, QFont::Medium)).toSize()
                + QSize(1, 0);
        },
        [this](QPainter &painter, const QRectF &rect, bool) {
            painter.setFont(Fonts::monospaced(11, QFont::Medium));
            painter.setPen(Theme::textSecondary());
            painter.drawText(rect, Qt::AlignCenter, countText());
        },
        this);
    m_count->setCursor(Qt::ArrowCursor);
    // The count is a PaintedButton used as a label. Letting mouse events pass through keeps it
    // from reacting to hover or clicks.
    m_count->setAttribute(Qt::WA_TransparentForMouseEvents);

    const auto foldChip = [this] {
        // One collapsed category is enough to offer unfolding: with one of five folded, the chip
        // unfolds all, and it offers folding once none is collapsed. The click handler below tests
        // the same condition, so the action matches the label.
        const bool expand = !m_viewModel.collapsedCategoryIds().isEmpty();
        RequirementsChip chip;
        chip.symbol = expand ? QStringLiteral("arrow.down.and.line.horizontal.and.arrow.up")
                             : QStringLiteral("arrow.up.and.line.horizontal.and.arrow.down");
        chip.text = expand ? QStringLiteral("全部展开") : QStringLiteral("全部折叠");
        chip.font = Painting::font(11, QFont::Medium);
        chip.foreground = Theme::textSecondary();
        chip.trailingSymbol.clear();
        chip.spacing = 4;
        chip.paddingH = 7;
        chip.paddingV = 4;
        chip.radius = 4;
        chip.fill = Theme::cardBackground();
        chip.border = Theme::border();
        return chip;
    };
    m_fold = chipButton(foldChip, this);
    connect(m_fold, &QAbstractButton::clicked, this, [this] {
        if (m_viewModel.collapsedCategoryIds().isEmpty())
            m_viewModel.collapseAll();
        else
            m_viewModel.expandAll();
    });

    layout->addWidget(m_grouping);
    layout->addWidget(m_status);
    layout->addWidget(m_priority);
    layout->addWidget(m_clearFilters);
    layout->addStretch(1);
    layout->addWidget(m_searchBox);
    layout->addWidget(m_count);
    layout->addWidget(m_fold);

    // The loop works because the three signals share one member pointer type. A signal with other
    // parameters would need its own connect().
    for (auto signal : { &RequirementsViewModel::dataChanged, &RequirementsViewModel::filterChanged,
             &RequirementsViewModel::collapseChanged })
        connect(&m_viewModel, signal, this, &FilterBarView::refresh);
    Painting::repaintOnThemeChange(this);
    refresh();
}

// The grouping, status and priority menus and the chip that clears the filters.
void FilterBarView::buildFilterChips()
{
    m_grouping = chipButton(
        [this] {
            const IssueGroupingMode mode = m_viewModel.groupingMode();
            return plainChip(EnumText::icon(mode), QColor(), EnumText::label(mode));
        },
        this);
    // The actions belong to the menu passed in, and each captures its mode by value because the
    // loop variable is gone by the time an action fires. Unlike the filter menus below, choosing a
    // grouping does not call loadIssues().
    m_grouping->setMenuBuilder([this](QMenu &menu) {
        for (IssueGroupingMode mode : EnumText::values<IssueGroupingMode>()) {
            QAction *action
                = menu.addAction(menuIcon(menu, EnumText::icon(mode)), EnumText::label(mode));
            connect(action, &QAction::triggered, this,
                [this, mode] { m_viewModel.setGroupingMode(mode); });
        }
    });

    m_status = chipButton(
        [this] {
            // Tests whether a filter is set, not the enum's value, so a status whose numeric value
            // is 0 still counts as an active filter.
            if (const auto status = m_viewModel.statusFilter())
                return activeChip(EnumText::icon(*status), color(*status), statusChipText());
            return plainChip(
                QStringLiteral("circle.grid.2x1.fill"), Theme::textSecondary(), statusChipText());
        },
        this);
    m_status->setMenuBuilder([this](QMenu &menu) {
        connect(menu.addAction(QStringLiteral("全部状态")), &QAction::triggered, this, [this] {
            // The filter changes before the load starts, so loadIssues() runs with the new value
            // in place. The other filter handlers keep the same order.
            m_viewModel.setStatusFilter(std::nullopt);
            m_viewModel.loadIssues();
        });
        menu.addSeparator();
        for (IssueStatus status : EnumText::values<IssueStatus>()) {
            QAction *action
                = menu.addAction(menuIcon(menu, EnumText::icon(status)), EnumText::label(status));
            connect(action, &QAction::triggered, this, [this, status] {
                m_viewModel.setStatusFilter(status);
                m_viewModel.loadIssues();
            });
        }
    });

    m_priority = chipButton(
        [this] {
            if (const auto priority = m_viewModel.priorityFilter())
                return activeChip(EnumText::icon(*priority), color(*priority), priorityChipText());
            return plainChip(QStringLiteral("flag"), Theme::textSecondary(), priorityChipText());
        },
        this);
    m_priority->setMenuBuilder([this](QMenu &menu) {
        connect(menu.addAction(QStringLiteral("全部优先级")), &QAction::triggered, this, [this] {
            m_viewModel.setPriorityFilter(std::nullopt);
            m_viewModel.loadIssues();
        });
        menu.addSeparator();
        for (IssuePriority priority : EnumText::values<IssuePriority>()) {
            QAction *action = menu.addAction(EnumText::label(priority));
            connect(action, &QAction::triggered, this, [this, priority] {
                m_viewModel.setPriorityFilter(priority);
                m_viewModel.loadIssues();
            });
        }
    });

    const auto clearChip = [] {
        RequirementsChip chip;
        chip.symbol = QStringLiteral("xmark");
        chip.symbolSize = 9;
        chip.text = QStringLiteral("清空筛选");
        chip.font = Painting::font(11);
        chip.foreground = Theme::textSecondary();
        chip.trailingSymbol.clear();
        chip.spacing = 4;
        chip.paddingH = 7;
        chip.paddingV = 4;
        return chip;
    };
    m_clearFilters = chipButton(clearChip, this);
    connect(m_clearFilters, &QAbstractButton::clicked, this, [this] {
        // All three filters are reset before the single load. The search field is not touched
        // here: refresh() copies the empty text into it.
        m_viewModel.setStatusFilter(std::nullopt);
        m_viewModel.setPriorityFilter(std::nullopt);
        m_viewModel.setSearchText(QString());
        m_viewModel.loadIssues();
    });
}

// The search box: a magnifier, the field and, with text, its clear button.
void FilterBarView::buildSearchBox()
{
    m_searchBox = new QWidget(this);
    auto *searchLayout = new QHBoxLayout(m_searchBox);
    searchLayout->setContentsMargins(8, 5, 8, 5);
    searchLayout->setSpacing(6);
    auto *magnifier = new PaintedButton(
        QSize(12, 12),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(painter, rect, QStringLiteral("magnifyingglass"),
                Theme::textSecondary(), QFont::Medium);
        },
        m_searchBox);
    magnifier->setCursor(Qt::ArrowCursor);
    magnifier->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_search = new QLineEdit(m_searchBox);
    TextFieldLook::plain(m_search, Painting::font(12));
    m_search->setPlaceholderText(QStringLiteral("搜索需求标题、详情..."));
    m_search->setFixedWidth(170);
    m_clearSearch = new PaintedButton(
        QSize(12, 12),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(
                painter, rect, QStringLiteral("xmark.circle.fill"), Theme::textSecondary());
        },
        m_searchBox);
    searchLayout->addWidget(magnifier);
    searchLayout->addWidget(m_search);
    searchLayout->addWidget(m_clearSearch);
    // textChanged also fires when refresh() writes the view model's text into the field. The
    // comparison stops that echo: if the model already holds "abc" and the field is set to "abc",
    // nothing is set or loaded again. Without it, each write from the model would start another
    // load.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text == m_viewModel.searchText())
            return;
        m_viewModel.setSearchText(text);
        m_viewModel.loadIssues();
    });
    connect(m_clearSearch, &QAbstractButton::clicked, this, [this] {
        m_viewModel.setSearchText(QString());
        m_viewModel.loadIssues();
    });
}

QSize FilterBarView::minimumSizeHint() const
{
    // Only the height of the normal hint is kept, so the contents never force a minimum width on
    // the parent.
    return QSize(0, sizeHint().height());
}

QString FilterBarView::statusChipText() const
{
    const auto status = m_viewModel.statusFilter();
    return QStringLiteral("状态: ") + (status ? EnumText::label(*status) : QStringLiteral("全部"));
}

QString FilterBarView::priorityChipText() const
{
    const auto priority = m_viewModel.priorityFilter();
    return QStringLiteral("优先级: ")
        + (priority ? EnumText::label(*priority) : QStringLiteral("全部"));
}

QString FilterBarView::countText() const
{
    return QStringLiteral("共 %1 项需求").arg(m_viewModel.issues().size());
}

void FilterBarView::refresh()
{
    // Writes only on a real difference, because setText() moves the cursor to the end. While the
    // user types in the middle of a word the model already has the same text, so the cursor stays
    // where it is.
    if (m_search->text() != m_viewModel.searchText())
        m_search->setText(m_viewModel.searchText());
    m_clearFilters->setVisible(m_viewModel.hasActiveFilter());
    m_clearSearch->setVisible(!m_viewModel.searchText().isEmpty());
    // Folding applies to category sections, so the button is hidden in other groupings and when
    // there are no categories.
    m_fold->setVisible(m_viewModel.groupingMode() == IssueGroupingMode::category
        && !m_viewModel.categories().isEmpty());
    m_fold->setToolTip(m_viewModel.collapsedCategoryIds().isEmpty()
            ? QStringLiteral("一键折叠所有分类")
            : QStringLiteral("一键展开所有分类"));
    // These buttons have content that depends on the view model, so their size and picture must be
    // renewed. The two clear buttons are left out because their content is fixed and only their
    // visibility changes.
    for (PaintedButton *button : { m_grouping, m_status, m_priority, m_count, m_fold })
        button->refresh();
}

void FilterBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
    painter.setRenderHint(QPainter::Antialiasing);
    // The search box widget draws no frame itself; the bar paints it underneath, using the box's
    // geometry, which is in this widget's coordinates because the box is a direct child. The
    // half-pixel inset centres the 1-pixel border on whole pixels: a box from 10 to 210 is
    // outlined from 10.5 to 209.5.
    const QRectF box = QRectF(m_searchBox->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    Painting::paintRoundedRect(painter, box, 5, Theme::cardBackground(), Theme::border(), 1);
}
