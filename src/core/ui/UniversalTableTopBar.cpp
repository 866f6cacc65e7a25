/*
 * Lays out the data table's state in one row and sends the user's actions back to the model:
 * search text, loading all rows, restoring paging. The constructor builds the parts, and refresh()
 * then decides which of them show. The capsules are given lambdas instead of texts, so title,
 * counts and colours are read from the model and the theme when a lambda runs. No signal of the
 * model is connected here, so refresh() has to be called from outside after the model changes.
 */
#include "core/ui/UniversalTableTopBar.h"

#include "core/Theme.h"
#include "core/table/UniversalTableModel.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"
#include "core/ui/UniversalTableCapsule.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace {

constexpr int kTopBarPaddingH = 16;
constexpr int kTopBarPaddingV = 8;
constexpr int kTopBarSpacing = 12;
constexpr int kSearchWidth = 140;

// A symbol alone, at a fixed size, coloured at paint time.
class SymbolView final : public QWidget
{
public:
    SymbolView(const QString &symbol, int size, QWidget *parent)
        : QWidget(parent)
        , m_symbol(symbol)
    {
        setFixedSize(size, size);
        // The parent receives the mouse events, as if the symbol were not there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintSymbol(painter, rect(), m_symbol, Theme::textTertiary());
    }

private:
    QString m_symbol;
};

// The clear button of the search field: "xmark.circle.fill", no bezel.
class ClearButton final : public QAbstractButton
{
public:
    explicit ClearButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setFixedSize(10, 10);
        setCursor(Qt::ArrowCursor);
        // A click must not take the keyboard focus from the text field, so typing can go on right
        // after clearing.
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QStringLiteral("清除"));
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintSymbol(painter, rect(), QStringLiteral("xmark.circle.fill"),
            isDown() ? Theme::textSecondary() : Theme::textTertiary());
    }
};

// The rounded frame around magnifier, text field and clear button.
class SearchFrame final : public QWidget
{
public:
    explicit SearchFrame(QWidget *parent)
        : QWidget(parent)
    {
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        Painting::paintRoundedRect(
            painter, QRectF(rect()), 5, Theme::panelBackground(), Theme::border(), 1);
    }
};

// The load-all and restore buttons both go through here, which keeps their font, spacing, side
// padding and radius alike. The vertical padding comes from the presentation, the rest of the look
// from the caller.
Painting::Capsule actionCapsule(const UniversalTablePresentation &look, const QString &symbol,
    qreal symbolSize, const QString &text, const QColor &color, const QColor &fill,
    const QColor &border)
{
    Painting::Capsule capsule;
    capsule.symbol = symbol;
    capsule.symbolSize = symbolSize;
    capsule.text = text;
    capsule.font = Painting::font(11, QFont::Medium);
    capsule.textColor = color;
    capsule.spacing = 4;
    capsule.padding = QMarginsF(8, look.topBarButtonPaddingV, 8, look.topBarButtonPaddingV);
    capsule.radius = 5;
    capsule.fill = fill;
    capsule.border = border;
    capsule.borderWidth = 1;
    return capsule;
}

} // namespace

// The model is kept by reference and read by the lambdas long after construction, so it must
// outlive the bar. Parts stand from left to right in the order they are added: title row, stretch,
// search frame, load-all, restore. Whatever setCustomActions() appends later therefore lands at
// the right end.
UniversalTableTopBar::UniversalTableTopBar(
    UniversalTableModel &model, bool showSearchBar, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    m_layout = new QHBoxLayout(this);
    // The vertical margins hold only until refresh(), at the end of this constructor, puts in
    // those of the presentation.
    m_layout->setContentsMargins(
        kTopBarPaddingH, kTopBarPaddingV, kTopBarPaddingH, kTopBarPaddingV);
    m_layout->setSpacing(kTopBarSpacing);

    m_title = new UniversalTableCapsuleLabel(
        [this] {
            Painting::Capsule capsule;
            capsule.symbol = QStringLiteral("tablecells.fill");
            capsule.symbolSize = 13;
            capsule.symbolColor = Theme::accent();
            capsule.spacing = 6;
            // The lambda must also work while the model has no title; refresh() hides the label in
            // that case.
            capsule.text = m_model.title().value_or(QString());
            capsule.font = Painting::font(m_model.presentation().titleFontSize, QFont::DemiBold);
            capsule.textColor = Theme::textPrimary();
            return capsule;
        },
        this);
    m_title->setObjectName(QStringLiteral("tableTitle"));
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A nested row of its own lets refresh() set the gap between title and counts without changing
    // the spacing of the other controls.
    m_titleRow = new QHBoxLayout;
    m_titleRow->setContentsMargins(0, 0, 0, 0);
    m_titleRow->setSpacing(kTopBarSpacing);
    m_layout->addLayout(m_titleRow);
    m_titleRow->addWidget(m_title);

    m_untitled = new UniversalTableCapsuleLabel(
        [this] {
            return Painting::textCapsule(
                m_model.presentation().untitledText, Painting::font(13), Theme::textSecondary());
        },
        this);
    m_untitled->setObjectName(QStringLiteral("untitledText"));
    m_titleRow->addWidget(m_untitled);

    m_counts = new UniversalTableCapsuleLabel(
        [this] {
            return Painting::textCapsule(
                m_model.topBarCountsText(), Painting::font(11), Theme::textTertiary());
        },
        this);
    m_counts->setObjectName(QStringLiteral("topBarCounts"));
    m_titleRow->addWidget(m_counts);

    m_badge = new UniversalTableCapsuleLabel(
        [this] {
            Painting::Capsule capsule;
            capsule.symbol = QStringLiteral("checkmark.seal.fill");
            capsule.symbolSize = 10;
            capsule.spacing = 4;
            capsule.text = m_model.allRowsBadgeText();
            capsule.font = Painting::font(11, QFont::Medium);
            capsule.textColor = Theme::success();
            capsule.padding = QMarginsF(6, 2, 6, 2);
            capsule.radius = 4;
            capsule.fill = Painting::withOpacity(Theme::success(), 0.10);
            return capsule;
        },
        this);
    m_badge->setObjectName(QStringLiteral("allRowsBadge"));
    m_titleRow->addWidget(m_badge);
    // Takes up the spare width, which pushes the search field and the buttons to the right.
    m_layout->addStretch(1);

    // Without a search bar m_search, m_searchEdit and m_clear stay null, so code that uses them
    // must check first, as refresh() does.
    if (showSearchBar) {
        m_search = new SearchFrame(this);
        auto *row = new QHBoxLayout(m_search);
        // These margins keep the children off the outline and the rounded corners that the frame
        // paints.
        row->setContentsMargins(8, 4, 8, 4);
        row->setSpacing(5);
        row->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 10, m_search));
        m_searchEdit = new QLineEdit(m_search);
        m_searchEdit->setObjectName(QStringLiteral("tableSearchField"));
        TextFieldLook::plain(m_searchEdit, Painting::font(11));
        m_searchEdit->setPlaceholderText(QStringLiteral("在表格中筛选..."));
        m_searchEdit->setFixedWidth(kSearchWidth);
        // textChanged also fires when refresh() calls setText(), not only on typing. The
        // comparison made there keeps field and model from setting each other over and over.
        connect(m_searchEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_model.setSearchText(text); });
        row->addWidget(m_searchEdit);
        auto *clear = new ClearButton(m_search);
        clear->setObjectName(QStringLiteral("tableSearchClear"));
        // clear() emits textChanged only if the field held text; the direct call empties the
        // model's search in either case.
        connect(clear, &QAbstractButton::clicked, this, [this] {
            m_searchEdit->clear();
            m_model.setSearchText(QString());
        });
        m_clear = clear;
        row->addWidget(m_clear);
        m_layout->addWidget(m_search);
    }

    // Title, symbol size and colours are looked up on every call, so a new presentation or theme
    // does not require a new button.
    m_loadAll = new UniversalTableCapsuleButton(
        [this](bool pressed, bool) {
            const QColor accent = Theme::accent();
            const UniversalTablePresentation &look = m_model.presentation();
            return actionCapsule(look, QStringLiteral("square.stack.3d.down.right.fill"),
                look.topBarSymbolSize, look.loadAllTitle, accent,
                Painting::withOpacity(Theme::accentSoft(), pressed ? 1.0 : 0.6),
                Painting::withOpacity(accent, 0.3));
        },
        this);
    m_loadAll->setObjectName(QStringLiteral("loadAllButton"));
    m_loadAll->setToolTip(QStringLiteral("一次性展开当前表格的所有数据记录"));
    connect(m_loadAll, &QAbstractButton::clicked, this, [this] { m_model.setPageSize(-1); });
    m_layout->addWidget(m_loadAll);

    m_restore = new UniversalTableCapsuleButton(
        [this](bool pressed, bool) {
            const UniversalTablePresentation &look = m_model.presentation();
            return actionCapsule(look, QStringLiteral("arrow.uturn.backward"), 10,
                look.restoreTitle, Theme::textSecondary(),
                pressed ? Theme::mutedSurface() : Theme::cardBackground(), Theme::border());
        },
        this);
    m_restore->setObjectName(QStringLiteral("restorePagingButton"));
    connect(m_restore, &QAbstractButton::clicked, this, [this] { m_model.restorePaging(); });
    m_layout->addWidget(m_restore);

    Painting::repaintOnThemeChange(this);
    // Must come last: refresh() uses the layouts, labels and buttons created above without
    // checking them for null.
    refresh();
}

// Replaces the caller's controls; null only removes the earlier ones. The old widget goes through
// deleteLater(), so it lives until control is back in the event loop, even if its own signal led
// here. m_customActions is a QPointer and turns null if the widget is destroyed elsewhere, which
// keeps the checks here and in refresh() valid.
void UniversalTableTopBar::setCustomActions(QWidget *actions)
{
    if (m_customActions)
        m_customActions->deleteLater();
    m_customActions = actions;
    if (actions) {
        actions->setParent(this);
        m_layout->addWidget(actions);
    }
}

// Brings all parts in line with the model. The untitled state hides the counts, the badge, both
// paging buttons and the custom controls but leaves the search field; in any other state exactly
// one of counts and badge is shown.
void UniversalTableTopBar::refresh()
{
    const UniversalTablePresentation &look = m_model.presentation();
    m_layout->setContentsMargins(
        kTopBarPaddingH, look.topBarPaddingV, kTopBarPaddingH, look.topBarPaddingV);
    m_titleRow->setSpacing(look.titleCountsSpacing);
    const std::optional<QString> &title = m_model.title();
    // A missing title and an empty one differ. A missing title shows the untitled text, if the
    // presentation has one; an empty title shows neither label but keeps the counts or the badge.
    const bool untitled = !title && !look.untitledText.isEmpty();
    m_untitled->setVisible(untitled);
    m_title->setVisible(title && !title->isEmpty());
    const bool showingAll = m_model.isShowingAllRows();
    m_counts->setVisible(!untitled && !showingAll);
    m_badge->setVisible(!untitled && showingAll);
    // One value drives both buttons, so they can never show together, and none hides both.
    const auto button = untitled ? UniversalTableModel::PagingButton::none : m_model.pagingButton();
    m_loadAll->setVisible(button == UniversalTableModel::PagingButton::loadAll);
    m_restore->setVisible(button == UniversalTableModel::PagingButton::restore);
    if (m_customActions)
        m_customActions->setVisible(!untitled);
    // Setting the text only when it differs also protects the user's editing: setText() moves the
    // cursor to the end and drops the undo history.
    if (m_searchEdit) {
        // The model may change the text from outside the field (a caller, a test).
        if (m_searchEdit->text() != m_model.searchText())
            m_searchEdit->setText(m_model.searchText());
        m_clear->setVisible(!m_model.searchText().isEmpty());
    }
    const QString &tooltipFormat = m_model.presentation().loadAllTooltipFormat;
    // The format should contain %1 for the total: without a marker, arg() logs a warning and
    // returns the text unchanged. An empty format selects the fixed text.
    m_loadAll->setToolTip(tooltipFormat.isEmpty()
            ? QStringLiteral("一次性展开当前表格的所有数据记录")
            : tooltipFormat.arg(m_model.numberText(m_model.totalCount())));
    for (UniversalTableCapsuleLabel *label : { m_title, m_untitled, m_counts, m_badge })
        label->refresh();
    m_loadAll->refresh();
    m_restore->refresh();
}

// Fills the bar behind its children. With an opacity below 1, what lies behind the bar shows
// through.
void UniversalTableTopBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(),
        Painting::withOpacity(Theme::panelBackground(), m_model.presentation().topBarFillOpacity));
}
