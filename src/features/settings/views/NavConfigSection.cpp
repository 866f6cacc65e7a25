/*
 * Builds a settings section of three cards: a header with a count badge and two bulk buttons, a
 * search field, and a list with one row per default section. Edits go to the shared KeloState; its
 * navSectionsChanged signal and changes of the search text both lead to refresh(), which orders
 * the rows again. A drag starts in a row's mouseMoveEvent(), passes through the owner's
 * beginDrag(), dragMoved() and dropped(), and finishes in endDrag(). The owner holds the dragged,
 * targeted and hovered sections, so a row asks it for them while painting and the owner repaints
 * the rows concerned.
 */
#include "features/settings/views/NavConfigSection.h"

#include "state/NavConfigRules.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/SettingsCard.h"
#include "core/ui/ToggleSwitch.h"
#include "state/KeloState.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>

#include <cmath>
#include <memory>

namespace {

constexpr int kRowHeight = 52;
constexpr qreal kDividerIndent = 78;

QLabel *label(
    const QString &text, const QFont &font, std::function<QColor()> color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    // Plain text keeps Qt from treating a string that looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    Painting::followThemeColor(label, std::move(color));
    return label;
}

// A widget painted by a function at a fixed size read from another.
class Painted final : public QWidget
{
public:
    Painted(std::function<QSize()> size, std::function<void(QPainter &, const QRectF &)> paint,
        QWidget *parent)
        : QWidget(parent)
        , m_size(std::move(size))
        , m_paint(std::move(paint))
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        Painting::repaintOnThemeChange(this);
    }

    // The size is asked for anew on each call, so it can follow changing content. The layout
    // learns of a change through updateGeometry(), which refresh() calls for the badge.
    QSize sizeHint() const override { return m_size(); }
    QSize minimumSizeHint() const override { return m_size(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_paint(painter, rect());
    }

private:
    std::function<QSize()> m_size;
    std::function<void(QPainter &, const QRectF &)> m_paint;
};

// Rounds up to whole pixels so that the capsule is never cut: 41.2 × 18.5 becomes 42 × 19.
QSize wholeCapsuleSize(const Painting::Capsule &capsule)
{
    const QSizeF size = Painting::capsuleSize(capsule);
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

PaintedButton *headerButton(
    const QString &symbol, const QString &text, std::function<QColor()> color, QWidget *parent)
{
    return PaintedButton::forCapsule(
        [=] {
            // The capsule is built inside the function, so the colours are read from the theme
            // each time it runs and not once when the button is made.
            Painting::Capsule capsule;
            capsule.text = text;
            capsule.font = Painting::font(12, QFont::Medium);
            capsule.symbol = symbol;
            capsule.symbolSize = 11;
            capsule.spacing = 4;
            capsule.padding = QMarginsF(10, 6, 10, 6);
            capsule.radius = 6;
            capsule.textColor = color();
            capsule.fill = Theme::mutedSurface();
            return capsule;
        },
        parent);
}

PaintedButton *moveButton(const QString &symbol, const QString &tooltip, QWidget *parent)
{
    // The look reads the button's own enabled state, so it is filled in once the button exists.
    auto self = std::make_shared<QPointer<QWidget>>();
    auto *button = new PaintedButton(
        QSize(22, 22),
        [symbol, self](QPainter &painter, const QRectF &rect, bool) {
            // An empty pointer counts as disabled. The function shares the pointer without owning
            // the button, and the QPointer turns null when the button is destroyed.
            const bool enabled = *self && (*self)->isEnabled();
            Painting::paintRoundedRect(
                painter, rect, 5, Painting::withOpacity(Theme::mutedSurface(), 0.6));
            const QColor color = enabled ? Theme::textSecondary()
                                         : Painting::withOpacity(Theme::textTertiary(), 0.3);
            Painting::paintSymbol(painter, QRectF(rect.center() - QPointF(5, 5), QSizeF(10, 10)),
                symbol, color, QFont::DemiBold);
        },
        parent);
    *self = button;
    button->setToolTip(tooltip);
    return button;
}

// The look the three cards share.
SettingsCard::Look navConfigCardLook()
{
    SettingsCard::Look look;
    look.radius = 12;
    look.padding = 16;
    look.spacing = 14;
    look.shadow = false;
    return look;
}

} // namespace

NavConfigSection::NavConfigSection(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("navConfigSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    // The three cards must exist before the first refresh(), which uses the clear button, the
    // badge, the labels and the rows layout without testing them for null.
    layout->addWidget(buildHeaderCard());
    layout->addWidget(buildSearchCard());
    layout->addWidget(buildListCard());
    layout->addStretch(1);

    connect(&m_state, &KeloState::navSectionsChanged, this, &NavConfigSection::refresh);
    refresh();
}

// Header: title with the count badge and the note; "全部开启" and "恢复默认".
QWidget *NavConfigSection::buildHeaderCard()
{
    const SettingsCard::Look look = navConfigCardLook();
    auto *header = new SettingsCard(look, this);
    auto *headerRow = new QHBoxLayout;
    headerRow->setSpacing(14);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    titleLine->addWidget(label(
        QStringLiteral("左侧功能入口管理"), Painting::font(15, QFont::Bold),
        [] { return Theme::textPrimary(); }, header));
    // Both the size and the painting of the badge come from this one function, which reads the
    // state on each call. They therefore agree with each other, and no count is stored that could
    // go stale.
    const auto badgeLook = [this] {
        Painting::Capsule capsule;
        capsule.text = NavConfigRules::enabledBadge(
            m_state.orderedNavSections().size(), m_state.navSectionsOrder().size());
        capsule.font = Painting::latinMonospacedFont(11, QFont::DemiBold);
        capsule.padding = QMarginsF(7, 2.5, 7, 2.5);
        capsule.radius = 6;
        capsule.textColor = Theme::accent();
        capsule.fill = Theme::accentSoft();
        return capsule;
    };
    m_badge = new Painted([badgeLook] { return wholeCapsuleSize(badgeLook()); },
        [badgeLook](QPainter &painter, const QRectF &rect) {
            Painting::paintCapsule(painter, rect, badgeLook());
        },
        header);
    m_badge->setObjectName(QStringLiteral("navConfigBadge"));
    titleLine->addWidget(m_badge);
    titleLine->addStretch(1);
    texts->addLayout(titleLine);
    QLabel *note = label(
        QStringLiteral("按需开启或隐藏左侧功能入口，直接拖动条目可调整侧边栏的展示次序。至少需保留 "
                       "1 项开启。"),
        Painting::font(12), [] { return Theme::textSecondary(); }, header);
    note->setWordWrap(true);
    texts->addWidget(note);
    headerRow->addLayout(texts, 1);
    PaintedButton *showAll = headerButton(
        QStringLiteral("checkmark.circle"), QStringLiteral("全部开启"),
        [] { return Theme::textPrimary(); }, header);
    showAll->setObjectName(QStringLiteral("navConfigShowAll"));
    // The handler just changes the state. The rows and the badge follow through refresh() when the
    // state reports navSectionsChanged, and the reset button below works the same way.
    connect(showAll, &QAbstractButton::clicked, this, [this] { m_state.showAllNavSections(); });
    PaintedButton *reset = headerButton(
        QStringLiteral("arrow.counterclockwise"), QStringLiteral("恢复默认"),
        [] { return Theme::textSecondary(); }, header);
    reset->setObjectName(QStringLiteral("navConfigReset"));
    connect(reset, &QAbstractButton::clicked, this, [this] { m_state.resetNavSections(); });
    headerRow->addWidget(showAll, 0, Qt::AlignVCenter);
    headerRow->addWidget(reset, 0, Qt::AlignVCenter);
    header->column()->addLayout(headerRow);
    return header;
}

// The search field with its clear button.
QWidget *NavConfigSection::buildSearchCard()
{
    const SettingsCard::Look look = navConfigCardLook();
    SettingsCard::Look searchLook = look;
    searchLook.radius = 8;
    searchLook.padding = 8;
    auto *searchCard = new SettingsCard(searchLook, this);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(4, 0, 4, 0);
    searchRow->setSpacing(8);
    searchRow->addWidget(new Painted([] { return QSize(14, 14); },
        [](QPainter &painter, const QRectF &rect) {
            Painting::paintSymbol(painter, rect.adjusted(1, 1, -1, -1),
                QStringLiteral("magnifyingglass"), Theme::textTertiary());
        },
        searchCard));
    m_search = new QLineEdit(searchCard);
    m_search->setObjectName(QStringLiteral("navConfigSearch"));
    m_search->setFrame(false);
    m_search->setFont(Painting::font(12));
    m_search->setPlaceholderText(QStringLiteral("搜索功能名称或说明..."));
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    Painting::followThemeColor(m_search, [] { return Theme::textPrimary(); });
    searchRow->addWidget(m_search, 1);
    auto *clear = new PaintedButton(
        QSize(14, 14),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(painter, rect.adjusted(1, 1, -1, -1),
                QStringLiteral("xmark.circle.fill"), Theme::textTertiary());
        },
        searchCard);
    clear->setObjectName(QStringLiteral("navConfigClearSearch"));
    // Clearing the field emits textChanged, so refresh() runs, brings back the full list and hides
    // this button.
    connect(clear, &QAbstractButton::clicked, m_search, &QLineEdit::clear);
    m_clearSearch = clear;
    searchRow->addWidget(clear);
    searchCard->column()->addLayout(searchRow);
    // textChanged also fires for changes made in code, so typing, the clear button and
    // setSearchText() all take this one path to refresh().
    connect(m_search, &QLineEdit::textChanged, this, &NavConfigSection::refresh);
    return searchCard;
}

// The list: its header, then a row for every section.
QWidget *NavConfigSection::buildListCard()
{
    const SettingsCard::Look look = navConfigCardLook();
    SettingsCard::Look listLook = look;
    // With no padding the divider and the rows reach the edges of the card; the list header brings
    // its own margins instead.
    listLook.padding = 0;
    listLook.spacing = 0;
    auto *list = new SettingsCard(listLook, this);
    auto *listHeader = new QHBoxLayout;
    listHeader->setContentsMargins(16, 14, 16, 12);
    listHeader->setSpacing(8);
    listHeader->addWidget(new Painted([] { return QSize(14, 14); },
        [](QPainter &painter, const QRectF &rect) {
            Painting::paintSymbol(painter, rect.adjusted(1, 1, -1, -1),
                QStringLiteral("line.3.horizontal"), Theme::accent(), QFont::DemiBold);
        },
        list));
    listHeader->addWidget(label(
        QStringLiteral("全部功能入口排序与显隐"), Painting::font(13, QFont::Bold),
        [] { return Theme::textPrimary(); }, list));
    m_count = label(
        QString(), Painting::font(11), [] { return Theme::textTertiary(); }, list);
    m_count->setObjectName(QStringLiteral("navConfigCount"));
    listHeader->addWidget(m_count);
    listHeader->addStretch(1);
    m_searchNote = label(
        QStringLiteral("当前处于搜索状态，清空搜索后可自由拖动调整全局次序"), Painting::font(11),
        [] { return Theme::textSecondary(); }, list);
    listHeader->addWidget(m_searchNote);
    const QString hint = QStringLiteral("鼠标按住条目可直接拖拽调整上下次序");
    m_dragHint = new Painted(
        [hint] {
            // The 15 are the 11 wide symbol and a gap of 4, the same offset at which the text is
            // drawn below. A text 210.3 wide gives 225.3, rounded up to 226, and one spare pixel
            // makes 227.
            return QSize(
                int(std::ceil(15 + Painting::textSize(hint, Painting::font(11)).width())) + 1, 16);
        },
        [hint](QPainter &painter, const QRectF &rect) {
            Painting::paintSymbol(painter, QRectF(0, rect.center().y() - 5.5, 11, 11),
                QStringLiteral("hand.draw"), Theme::textTertiary());
            painter.setFont(Painting::font(11));
            painter.setPen(Theme::textTertiary());
            painter.drawText(rect.adjusted(15, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, hint);
        },
        list);
    listHeader->addWidget(m_dragHint);
    list->column()->addLayout(listHeader);
    list->column()->addWidget(new DividerLine([] { return Theme::strongBorder(); }, list));
    auto *rows = new QWidget(list);
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // Rows are made once, one per default section, in whatever state the order is; refresh()
    // places them later.
    for (NavSection section : defaultNavSections()) {
        auto *row = new NavConfigRow(*this, section, rows);
        // An explicit hide() keeps a row from appearing along with its parent before refresh() has
        // placed it.
        row->hide();
        m_rows.insert(section, row);
    }
    list->column()->addWidget(rows);
    return list;
}

QString NavConfigSection::searchText() const
{
    return m_search->text();
}

void NavConfigSection::setSearchText(const QString &text)
{
    m_search->setText(text);
}

bool NavConfigSection::isSearching() const
{
    return NavConfigRules::isSearching(searchText());
}

// Reads the rows from the layout and not from m_rows, so they come in display order and without
// the rows a search has filtered out.
QList<NavConfigRow *> NavConfigSection::shownRows() const
{
    QList<NavConfigRow *> shown;
    for (int i = 0; i < m_rowsLayout->count(); ++i) {
        if (auto *row = qobject_cast<NavConfigRow *>(m_rowsLayout->itemAt(i)->widget()))
            shown.append(row);
    }
    return shown;
}

void NavConfigSection::refresh()
{
    // The rows live as long as the section and are only put in order, shown or hidden: a drop
    // changes the order while the drag that made it is still running in one of them.
    const QList<NavSection> shown
        = NavConfigRules::filteredSections(m_state.navSectionsOrder(), searchText());
    while (m_rowsLayout->count() > 0)
        m_rowsLayout->takeAt(0);
    // Rows that drop out are hidden as well as left out of the layout; otherwise they would stay
    // painted at their last place.
    for (NavConfigRow *row : std::as_const(m_rows)) {
        if (!shown.contains(row->section()))
            row->hide();
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        NavConfigRow *row = m_rows.value(shown[i]);
        // A section in the stored order for which no row was built is passed over.
        if (!row)
            continue;
        m_rowsLayout->addWidget(row);
        // The position is the index among the rows shown. With three matches of a search they are
        // numbered 01 to 03, wherever they stand in the full order.
        row->showAt(int(i), i == shown.size() - 1);
        row->show();
    }
    const bool searching = isSearching();
    // The clear button follows the raw text, while the note and the drag hint follow the rules'
    // own test for a search. The note and the hint exclude each other.
    m_clearSearch->setVisible(!searchText().isEmpty());
    m_searchNote->setVisible(searching);
    m_dragHint->setVisible(!searching);
    m_count->setText(QStringLiteral("共 %1 项").arg(shown.size()));
    // Both calls are needed: updateGeometry() lets the layout take up a new badge width, and
    // update() repaints the badge when the digits change but the width does not.
    m_badge->updateGeometry();
    m_badge->update();
}

// Tells whether a drop on this row would mean something: the order is not frozen by a search, a
// drag from this section is running, and the row is not the dragged one itself.
bool NavConfigSection::isLive(NavSection target) const
{
    return !isSearching() && m_dragging && *m_dragging != target;
}

void NavConfigSection::beginDrag(NavSection section)
{
    if (isSearching())
        return;
    // The dragged section is remembered here and not read from the drag's data, so this must run
    // before the drag starts; until then isLive() refuses every target.
    m_dragging = section;
    if (NavConfigRow *row = m_rows.value(section))
        row->setDimmed(true);
}

bool NavConfigSection::dragMoved(NavSection target, qreal y)
{
    // A false result makes the row ignore the event, so nothing can be dropped there. Hovering
    // over the dragged row itself ends here.
    if (!isLive(target))
        return false;
    const bool after = NavConfigRules::insertsAfter(y);
    // The old target is copied before it is overwritten, because its row has to be repainted to
    // lose the insertion line.
    const std::optional<NavSection> previous = m_dropTarget;
    // Move events come in quick succession, so rows are repainted just when the target or the side
    // changes. Moving from the upper to the lower part of one row changes the side alone and
    // repaints that row once.
    if (m_dropInsertAfter != after || m_dropTarget != target) {
        m_dropInsertAfter = after;
        m_dropTarget = target;
        if (previous && previous != target)
            m_rows.value(*previous)->update();
        m_rows.value(target)->update();
    }
    return true;
}

void NavConfigSection::dragLeft(NavSection target)
{
    // The mark is cleared only if it is still on this row. A leave event that arrives after
    // another row has taken the mark must not wipe it.
    if (m_dropTarget == target) {
        m_dropTarget.reset();
        m_rows.value(target)->update();
    }
}

bool NavConfigSection::dropped(NavSection target)
{
    // The three values are read before endDrag(), which resets the dragged section and the target.
    // After it, isLive() would be false for any row and there would be nothing left to move.
    const bool live = isLive(target);
    const std::optional<NavSection> dragged = m_dragging;
    const bool after = m_dropInsertAfter;
    endDrag();
    if (!live)
        return false;
    // A live drop implies a dragged section, so the optional holds a value here. The drag marks
    // are already gone when the state changes and the rows are put in order again.
    m_state.moveNavSection(*dragged, target, after);
    return true;
}

// May be called twice for one drag: first by dropped(), then by mouseMoveEvent() once exec()
// returns. The second call finds both optionals empty and does nothing.
void NavConfigSection::endDrag()
{
    // A drag released outside the list ends here too, so its row is not left dimmed.
    const std::optional<NavSection> dragged = m_dragging;
    const std::optional<NavSection> target = m_dropTarget;
    // The members are reset before the rows are touched, so that a repaint already sees the drag
    // as finished.
    m_dragging.reset();
    m_dropTarget.reset();
    if (dragged)
        m_rows.value(*dragged)->setDimmed(false);
    if (target)
        m_rows.value(*target)->update();
}

void NavConfigSection::setHovered(NavSection section, bool hovered)
{
    const std::optional<NavSection> previous = m_hovered;
    if (hovered)
        m_hovered = section;
    else if (m_hovered == section)
        m_hovered.reset();
    // The row losing the highlight and the row gaining it are both repainted. If they are the same
    // row, Qt merges the two requests.
    for (const std::optional<NavSection> &each : { previous, m_hovered }) {
        if (each)
            m_rows.value(*each)->update();
    }
}

NavConfigRow::NavConfigRow(NavConfigSection &owner, NavSection section, QWidget *parent)
    : QWidget(parent)
    , m_owner(owner)
    , m_section(section)
{
    setObjectName(QStringLiteral("navConfigRow_") + EnumText::text(section));
    setFixedHeight(kRowHeight);
    setAcceptDrops(true);
    setMouseTracking(true);
    Painting::repaintOnThemeChange(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(3);
    // The stretch pushes the buttons and the switch to the right. The space to the left holds no
    // widgets: paintEvent() draws the handle, number, icon and texts there.
    row->addStretch(1);
    m_up = moveButton(QStringLiteral("chevron.up"), QStringLiteral("向上移动"), this);
    m_down = moveButton(QStringLiteral("chevron.down"), QStringLiteral("向下移动"), this);
    connect(m_up, &QAbstractButton::clicked, this,
        [this] { m_owner.state().moveNavSectionUp(m_section); });
    connect(m_down, &QAbstractButton::clicked, this,
        [this] { m_owner.state().moveNavSectionDown(m_section); });
    row->addWidget(m_up);
    row->addWidget(m_down);
    row->addSpacing(4 + 12);
    auto *toggle = new ToggleSwitch(QSize(36, 20), this);
    toggle->setObjectName(QStringLiteral("navConfigSwitch"));
    // The handler listens to clicked, which setChecked() does not emit. The switch can thus be set
    // from the state, here and in showAt(), without sending another change to it.
    connect(toggle, &QAbstractButton::clicked, this, [this](bool checked) {
        m_owner.state().toggleNavSectionVisibility(m_section, checked);
        // A refused change leaves the set as it was: show what it holds.
        m_switch->setChecked(
            m_owner.state().visibleNavSectionIds().contains(EnumText::text(m_section)));
    });
    m_switch = toggle;
    row->addWidget(toggle);
}

void NavConfigRow::setDimmed(bool dimmed)
{
    // The whole row, its buttons included, fades while it is dragged.
    if (!dimmed) {
        // Removing the effect also deletes it, so a later drag creates a new one. The branch below
        // leaves an effect that is already installed in place.
        setGraphicsEffect(nullptr);
    } else if (!graphicsEffect()) {
        auto *dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(0.35);
        setGraphicsEffect(dim);
    }
    update();
}

void NavConfigRow::showAt(int position, bool last)
{
    m_position = position;
    m_last = last;
    const bool searching = m_owner.isSearching();
    // Up is off for the first row and down for the last. Both are off while searching, because the
    // neighbour on screen may not be the neighbour in the full order.
    m_up->setEnabled(position > 0 && !searching);
    m_down->setEnabled(!last && !searching);
    m_switch->setChecked(
        m_owner.state().visibleNavSectionIds().contains(EnumText::text(m_section)));
    update();
}

void NavConfigRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dragged = m_owner.draggingSection() == m_section;
    const bool hovered = m_owner.hoveredSection() == m_section;
    const bool visible = m_owner.state().visibleNavSectionIds().contains(EnumText::text(m_section));
    const QRectF box = QRectF(rect()).adjusted(4, 1, -4, -1);
    // The dragged look wins over the hover look when both apply to the row.
    if (dragged)
        Painting::paintRoundedRect(
            painter, box, 6, Painting::withOpacity(Theme::accentSoft(), 0.4));
    else if (hovered)
        Painting::paintRoundedRect(painter, box, 6, Theme::hoverBackground());

    const qreal middle = height() / 2.0;
    // x runs from left to right as the parts are drawn: the handle at 16, the number at 38, the
    // icon tile at 72 and the texts at 116. A change to one width moves all that follows.
    qreal x = 16;
    Painting::paintSymbol(painter, QRectF(x, middle - 6, 14, 12),
        QStringLiteral("line.3.horizontal"),
        hovered || dragged ? Theme::accent() : Painting::withOpacity(Theme::textTertiary(), 0.7),
        QFont::DemiBold);
    x += 14 + 8;
    painter.setFont(Painting::latinMonospacedFont(11, QFont::Bold));
    painter.setPen(Theme::textTertiary());
    // The stored position counts from zero and the number shown from one, padded to two digits:
    // position 0 gives 01 and position 9 gives 10.
    painter.drawText(QRectF(x, 0, 22, height()), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("%1").arg(m_position + 1, 2, 10, QLatin1Char('0')));
    x += 22 + 12;

    const QRectF tile(x, middle - 16, 32, 32);
    Painting::paintRoundedRect(painter, tile, 8,
        visible ? Theme::accentSoft() : Painting::withOpacity(Theme::mutedSurface(), 0.6));
    Painting::paintSymbol(painter, QRectF(tile.center() - QPointF(6.5, 6.5), QSizeF(13, 13)),
        EnumText::icon(m_section), visible ? Theme::accent() : Theme::textTertiary(),
        QFont::DemiBold);
    x += 32 + 12;

    // The description ends 12 before the up button, so the painted text depends on where the
    // layout has put that button.
    const qreal textRight = m_up->geometry().left() - 12;
    const QFont titleFont = Painting::font(13, QFont::DemiBold);
    const QString titleText = EnumText::label(m_section);
    painter.setFont(titleFont);
    painter.setPen(visible ? Theme::textPrimary() : Theme::textTertiary());
    const qreal titleWidth = Painting::textSize(titleText, titleFont).width();
    // At a row height of 52 the middle is 26: the title takes 8 to 26 and the description below it
    // 27 to 43.
    painter.drawText(
        QRectF(x, middle - 18, titleWidth + 2, 18), Qt::AlignLeft | Qt::AlignVCenter, titleText);
    if (!visible) {
        Painting::Capsule badge;
        badge.text = QStringLiteral("已隐藏");
        badge.font = Painting::font(10);
        badge.padding = QMarginsF(5, 1, 5, 1);
        badge.radius = 4;
        badge.textColor = Theme::textTertiary();
        badge.fill = Theme::mutedSurface();
        const QSizeF size = Painting::capsuleSize(badge);
        // The badge is centred on the title's line, at 17 for a middle of 26, and starts 6 after
        // the measured title.
        Painting::paintCapsule(painter,
            QRectF(QPointF(x + titleWidth + 6, middle - 9 - size.height() / 2), size), badge);
    }
    const QFont descriptionFont = Painting::font(11);
    painter.setFont(descriptionFont);
    painter.setPen(Theme::textSecondary());
    // In a very narrow row the space left would be negative; the width for eliding is then held at
    // zero.
    painter.drawText(QRectF(x, middle + 1, textRight - x, 16), Qt::AlignLeft | Qt::AlignVCenter,
        Painting::elided(NavSections::description(m_section), descriptionFont,
            std::max<qreal>(0, textRight - x)));

    // Where a dragged row lands: a line with a dot above or below this row.
    if (m_owner.dropTargetSection() == m_section) {
        // The line is 2 high. In a row of 52 it starts at 50 to insert after this row and at 1 to
        // insert before it.
        const qreal y = m_owner.dropInsertAfter() ? height() - 2 : 1;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accent());
        painter.drawEllipse(QRectF(14, y - 1.5, 5, 5));
        // The line starts at 23, after the dot and a gap of 4, and ends 14 before the right edge:
        // in a row 600 wide it is 563 long and ends at 586.
        painter.drawRect(QRectF(14 + 5 + 4, y, width() - 14 - 23, 2));
    }
    if (!m_last) {
        painter.fillRect(QRectF(kDividerIndent, height() - 1, width() - kDividerIndent, 1),
            Painting::withOpacity(Theme::strongBorder(), 0.6));
    }
}

void NavConfigRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_owner.setHovered(m_section, true);
}

void NavConfigRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_owner.setHovered(m_section, false);
}

void NavConfigRow::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressPosition = event->position().toPoint();
}

void NavConfigRow::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking delivers moves without a pressed button too, so the button is tested as well
    // as m_pressed. The distance keeps a shaky click from becoming a drag: with a threshold of 10,
    // a move by 4 and 5 does nothing, one by 6 and 4 starts it.
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - m_pressPosition).manhattanLength()
            < QApplication::startDragDistance())
        return;
    // Cleared before the search test, so one press leads to at most one attempt. Clearing the
    // search needs a new press before dragging.
    m_pressed = false;
    if (m_owner.isSearching())
        return; // the order is frozen while searching
    // This comes before grab(), so the picture under the pointer is taken of the row already
    // marked as dragged.
    m_owner.beginDrag(m_section);
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setText(EnumText::text(m_section));
    drag->setMimeData(data);
    drag->setPixmap(grab());
    // The picture is the whole row, so the press position within the row is also the right spot in
    // it, and the picture does not jump under the pointer.
    drag->setHotSpot(m_pressPosition);
    // exec() returns only when the drag is over. The rows receive their enter, move, leave and
    // drop events during this call, so a successful drop has already changed the order when it
    // returns.
    drag->exec(Qt::MoveAction);
    m_owner.endDrag();
}

// The source is null for a drag from another application, and the cast gives null for other
// objects, so both are refused. Comparing the owners also refuses rows of a second section, whose
// drag this owner knows nothing about.
bool NavConfigRow::fromThisList(const QDropEvent *event) const
{
    const auto *source = qobject_cast<const NavConfigRow *>(event->source());
    return source && &source->m_owner == &m_owner && event->mimeData()->hasText();
}

void NavConfigRow::dragEnterEvent(QDragEnterEvent *event)
{
    if (fromThisList(event) && m_owner.dragMoved(m_section, event->position().y()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void NavConfigRow::dragMoveEvent(QDragMoveEvent *event)
{
    // The target is tested again on each move, since the side can change within one row. The y
    // position is relative to this row, as dragMoved() expects.
    if (fromThisList(event) && m_owner.dragMoved(m_section, event->position().y()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void NavConfigRow::dragLeaveEvent(QDragLeaveEvent *event)
{
    QWidget::dragLeaveEvent(event);
    m_owner.dragLeft(m_section);
}

void NavConfigRow::dropEvent(QDropEvent *event)
{
    // dropped() reports whether the move was passed on to the state; otherwise the event is
    // ignored, and the drag still ends.
    if (fromThisList(event) && m_owner.dropped(m_section))
        event->acceptProposedAction();
    else
        event->ignore();
}
