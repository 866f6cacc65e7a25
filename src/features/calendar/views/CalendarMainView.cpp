/*
 * Builds the calendar page: a header bar over a scrolling grid of month cards, with the day
 * inspector at the right. Clicks and typing go to the shared CalendarViewModel, whose changed
 * signal brings control back to refresh(), which updates the header and the summary. The chip row,
 * summary strip and year label keep no copy of the data but read the view model whenever they
 * measure or paint. The header's fit is worked out in fitHeader(), on each resize and each
 * refresh, from widths measured in the constructor.
 */
#include "features/calendar/views/CalendarMainView.h"

#include "features/calendar/CalendarTexts.h"
#include "features/calendar/CalendarViewModel.h"
#include "features/calendar/views/CalendarDayInspectorView.h"
#include "features/calendar/views/CalendarViewStyle.h"
#include "features/calendar/views/MonthCardView.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/CrossFade.h"
#include "core/ui/DividerLine.h"
#include "core/ui/DocumentListWidgets.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"
#include "state/KeloState.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

using CalendarViewStyle::Backdrop;
using CalendarViewStyle::lineHeight;
using Painting::withOpacity;

namespace {

PaintedButton *yearButton(const QString &symbol, const QString &tooltip, QWidget *parent)
{
    // The symbol's 11-point square is centred by stepping back half its size, 5.5, from the middle
    // of the 26-point button. The half-point inset of the box leaves room for half the width of a
    // one-point outline, which would otherwise be cut at the button's edge.
    auto *button = new PaintedButton(
        QSize(26, 26),
        [symbol](QPainter &painter, const QRectF &rect, bool) {
            CalendarViewStyle::paintOutlinedBox(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5));
            Painting::paintSymbol(painter,
                QRectF(rect.center().x() - 5.5, rect.center().y() - 5.5, 11, 11), symbol,
                Theme::textSecondary(), QFont::Bold);
        },
        parent);
    button->setToolTip(tooltip);
    return button;
}

PaintedButton *makeTodayButton(QWidget *parent)
{
    const QFont font = Painting::font(12, QFont::Medium);
    const QString text = QStringLiteral("今天");
    // The button is as wide as its text plus 10 points on either side, rounded up so the text is
    // never squeezed. Font and text are captured by value because the painter runs long after this
    // function has returned.
    auto *button = new PaintedButton(
        QSize(qCeil(Painting::textSize(text, font).width() + 20), 26),
        [font, text](QPainter &painter, const QRectF &rect, bool) {
            CalendarViewStyle::paintOutlinedBox(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5));
            painter.setFont(font);
            painter.setPen(Theme::textPrimary());
            painter.drawText(rect, Qt::AlignCenter, text);
        },
        parent);
    button->setToolTip(QStringLiteral("跳转到今天所在年份"));
    return button;
}

} // namespace

CalendarMainView::CalendarMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(state.viewModel<CalendarViewModel>())
{
    // Picking and clearing days, chips and timeline dates, and opening a detail change softly;
    // the year steps, "今天" and the search change at once.
    CrossFade::markArea(this);
    auto *page = new QHBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto *column = new Backdrop([] { return Theme::panelBackground(); }, std::nullopt, this);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    page->addWidget(column, 1);

    // The header bar.
    auto *header = new Backdrop([] { return Theme::contentBackground(); }, Qt::BottomEdge, column);
    auto *bar = new QHBoxLayout(header);
    // Kept as a member because fitHeader() asks this layout for its minimum width.
    m_bar = bar;
    bar->setContentsMargins(16, 8, 16, 8);
    bar->setSpacing(10);
    auto *years = new QHBoxLayout();
    years->setSpacing(6);
    m_previous = yearButton(QStringLiteral("chevron.left"), QStringLiteral("上一年"), header);
    m_yearLabel = new CalendarPage::YearLabel(m_viewModel, header);
    m_next = yearButton(QStringLiteral("chevron.right"), QStringLiteral("下一年"), header);
    m_today = makeTodayButton(header);
    years->addWidget(m_previous);
    years->addWidget(m_yearLabel);
    years->addWidget(m_next);
    years->addSpacing(2);
    years->addWidget(m_today);
    bar->addLayout(years);
    auto *divider = new DividerLine([] { return Theme::strongBorder(); }, header, Qt::Vertical);
    divider->setFixedHeight(18);
    bar->addWidget(divider);
    m_chips = new CalendarPage::CategoryChipRow(m_viewModel, header);
    m_chipScroll = new QScrollArea(header);
    m_chipScroll->setFrameShape(QFrame::NoFrame);
    m_chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area leaves the row's size alone; CategoryChipRow::refresh() sets it from the
    // chips. A resizable widget would be fitted to the viewport instead.
    m_chipScroll->setWidgetResizable(false);
    m_chipScroll->setWidget(m_chips);
    m_chipScroll->viewport()->setAutoFillBackground(false);
    m_chipScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The row must have computed its chips by now, which its constructor does.
    m_chipScroll->setFixedHeight(m_chips->sizeHint().height());
    m_chipScroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar->addWidget(m_chipScroll, 1);
    bar->addSpacing(8);
    m_manage
        = CalendarViewStyle::manageCategoriesButton(header, [this] { return m_compactHeader; });
    // Its two widths, measured once for fitHeader.
    m_fullManageWidth = m_manage->sizeHint().width();
    // Flipped only for the second measurement and put back right after it, so the header starts in
    // its full form. fitHeader() later compares its result with this flag to decide whether the
    // button needs a refresh.
    m_compactHeader = true;
    m_compactManageWidth = m_manage->sizeHint().width();
    m_compactHeader = false;
    bar->addWidget(m_manage);
    m_search = new DocumentSearchField(QStringLiteral("搜索事件或版本号..."), header);
    m_search->setFixedWidth(searchWidth);
    m_search->setFixedHeight(26);
    bar->addWidget(m_search);
    columnLayout->addWidget(header);

    // The year: the summary and twelve month cards.
    auto *content = new Backdrop([] { return Theme::panelBackground(); }, std::nullopt, nullptr);
    auto *scroll = transparentScrollArea(content, column);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(14, 8, 14, 8);
    contentLayout->setSpacing(8);
    m_summary = new CalendarPage::SummaryStrip(m_viewModel, content);
    contentLayout->addWidget(m_summary);
    auto *grid = new QGridLayout();
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    constexpr int kColumns = 4;
    for (int month = 1; month <= 12; ++month) {
        auto *card = new MonthCardView(m_viewModel, month, content);
        // Fills row by row, three rows of four: month 1 goes to row 0, column 0; month 6 to row 1,
        // column 1; month 12 to row 2, column 3.
        grid->addWidget(card, (month - 1) / kColumns, (month - 1) % kColumns);
        m_cards.append(card);
    }
    // Equal stretch shares spare width evenly among the columns, whatever the cards in them
    // contain.
    for (int c = 0; c < kColumns; ++c)
        grid->setColumnStretch(c, 1);
    contentLayout->addLayout(grid);
    contentLayout->addStretch(1);
    columnLayout->addWidget(scroll, 1);

    // The day inspector's place.
    m_inspector = new CalendarDayInspectorView(m_viewModel, this);
    page->addWidget(m_inspector);

    connect(m_previous, &QAbstractButton::clicked, this, [this] { m_viewModel.stepYear(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_viewModel.stepYear(1); });
    connect(m_today, &QAbstractButton::clicked, this, [this] { m_viewModel.jumpToToday(); });
    connect(m_manage, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setManageCalendarCategoriesSheetOpen(true); });
    // The typed text makes a round trip: the view model stores it and refresh() writes it back
    // into the field, so a search text set elsewhere shows here too.
    connect(m_search, &DocumentSearchField::textEdited, this,
        [this](const QString &text) { m_viewModel.setCalendarSearchText(text); });
    connect(&m_viewModel, &CalendarViewModel::changed, this, &CalendarMainView::refresh);
    // Has to come after everything above is built: it runs fitHeader(), which uses the bar, the
    // chips, both button widths, the search field and the inspector.
    refresh();
}

void CalendarMainView::resizeEvent(QResizeEvent *event)
{
    // The fit depends on the page's width, so it is worked out again for each new size.
    fitHeader();
    QWidget::resizeEvent(event);
}

// The chip row keeps at least the whole "全部" chip in view. When the header cannot hold
// everything at full size, "分类管理" shows its symbol alone and the search field gives up width
// (down to narrowestSearchWidth), in that order.
void CalendarMainView::fitHeader()
{
    // first() needs a list that isn't empty; chips() always begins with the "全部" chip, so there is
    // one. This minimum is set before the bar is measured because it is part of the bar's minimum
    // width.
    const int allChip = qCeil(m_chips->chipRects().first().right());
    if (m_chipScroll->minimumWidth() != allChip)
        m_chipScroll->setMinimumWidth(allChip);
    // What the bar needs with everything at full size, and what the symbol alone saves.
    const int manageSaving = m_fullManageWidth - m_compactManageWidth;
    // Undoes the present fit before comparing: the search field's current width is swapped for the
    // full one, and the saving is added back if the button is already compact. The result is the
    // same in either form; measured as it stands, a compact header would seem to fit and flip back
    // and forth.
    const int full = m_bar->minimumSize().width() - m_search->minimumWidth() + searchWidth
        + (m_compactHeader ? manageSaving : 0);
    // The left column's width: the page's less the inspector's (fixed); not the header's own, which
    // never falls below what the bar needs now.
    const int available = width() - m_inspector->minimumWidth();
    const bool compact = available < full;
    // The search field gives up only what the compact button doesn't save. Supposing searchWidth
    // is 180, full 900, manageSaving 60 and available 800, the bar still lacks 900 - 60 - 800 =
    // 40, so the field gets 140. With 850 available nothing is lacking and the clamp holds it at
    // 180.
    const int search = compact ? std::clamp(searchWidth - (full - manageSaving - available),
                           narrowestSearchWidth, searchWidth)
                               : searchWidth;
    if (compact != m_compactHeader) {
        // Set before the button's refresh, because the callback given to the button reads this
        // flag.
        m_compactHeader = compact;
        m_manage->refresh();
    }
    // Setting a fixed width makes the layout run again, so it is skipped when nothing would
    // change.
    if (m_search->width() != search || m_search->minimumWidth() != search)
        m_search->setFixedWidth(search);
}

void CalendarMainView::refresh()
{
    // Asks about the same steps, -1 and 1, that the clicks pass to stepYear(), so an arrow is
    // enabled only while its step is possible.
    m_previous->setEnabled(m_viewModel.canStepYear(-1));
    m_next->setEnabled(m_viewModel.canStepYear(1));
    // A repaint is enough, since the label's size doesn't depend on the year shown.
    m_yearLabel->update();
    m_chips->refresh();
    // Needed on data changes as well as on resizes: the "全部" chip widens with its count and its
    // selected font, which changes what the header needs.
    fitHeader();
    m_summary->update();
    m_search->setText(m_viewModel.calendarSearchText());
}

void CalendarMainView::mousePressEvent(QMouseEvent *event)
{
    // Reached only by clicks that no control took: empty space of the left column.
    if (event->button() == Qt::LeftButton && event->position().x() < m_inspector->x()
        && m_viewModel.selectedCalendarDate())
        CrossFade::animate(this, [this] { m_viewModel.setSelectedCalendarDate(std::nullopt); });
    event->accept();
}

namespace CalendarPage {

namespace {

constexpr qreal kChipHeight = 26;
constexpr qreal kChipSpacing = 6;
constexpr qreal kChipRowPadding = 2;

QFont chipTitleFont(bool selected)
{
    // Used for both measuring and painting. The heavier font can make a chip wider once selected,
    // which moves the chips after it.
    return Painting::font(11, selected ? QFont::DemiBold : QFont::Medium);
}

QFont chipCountFont()
{
    return Fonts::monospaced(10, QFont::Bold);
}

} // namespace

CategoryChipRow::CategoryChipRow(CalendarViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    setCursor(Qt::PointingHandCursor);
    Painting::repaintOnThemeChange(this);
    // Gives the row its first size, which the scroll area won't do.
    refresh();
}

QList<CategoryChipRow::Chip> CategoryChipRow::chips() const
{
    // Built afresh on each call, so counts, order and selection follow the view model. Index 0 is
    // "全部", the only chip without an id; the category at position n in the view model is chip n +
    // 1. The index checks below rely on this.
    QList<Chip> list;
    const auto &filter = m_viewModel.selectedCalendarCategoryId();
    list.append({ std::nullopt, QStringLiteral("calendar"), QStringLiteral("全部"),
        m_viewModel.yearEventCount(QStringLiteral("all")), Theme::accent(), !filter });
    for (const CalendarEventCategory &category : m_viewModel.calendarCategories()) {
        // Comparing the optional filter with an id is false when no filter is set, so only "全部" is
        // then selected.
        list.append({ category.id, category.iconName, category.name,
            m_viewModel.yearEventCount(category.id), colorFromHex(category.colorHex),
            filter == category.id });
    }
    return list;
}

QSizeF CategoryChipRow::chipSize(const Chip &chip) const
{
    const qreal title = Painting::textSize(chip.title, chipTitleFont(chip.selected)).width();
    const qreal count
        = Painting::textSize(QString::number(chip.count), chipCountFont()).width() + 10;
    // Left padding, symbol, gap, title, gap, count capsule, right padding. A title 22 wide and a
    // count 12 wide (22 with its capsule padding) give 9 + 10 + 5 + 22 + 5 + 22 + 9 = 82.
    // paintEvent() walks the same steps, so a change here must be made there too.
    return QSizeF(9 + 10 + 5 + title + 5 + count + 9, kChipHeight);
}

QList<QRectF> CategoryChipRow::chipRects() const
{
    QList<QRectF> rects;
    // Chips 82 and 60 wide start at 0 and 88 and end at 82 and 148. These rectangles serve
    // painting, hit testing and sizing alike, in the order of chips().
    qreal x = 0;
    for (const Chip &chip : chips()) {
        const QSizeF size = chipSize(chip);
        rects.append(QRectF(QPointF(x, kChipRowPadding), size));
        x += size.width() + kChipSpacing;
    }
    return rects;
}

QSize CategoryChipRow::sizeHint() const
{
    const QList<QRectF> rects = chipRects();
    const qreal width = rects.isEmpty() ? 0 : rects.last().right();
    // The last chip's right edge is the content width, with no trailing gap. The height is 26 + 2
    // * 2 = 30.
    return QSize(qCeil(width) + 1, qCeil(kChipHeight + 2 * kChipRowPadding));
}

void CategoryChipRow::refresh()
{
    // A changed count, name or selection alters the widths, so the row resizes itself before
    // repainting.
    resize(sizeHint());
    update();
}

int CategoryChipRow::chipAt(QPointF point) const
{
    const QList<QRectF> rects = chipRects();
    for (int i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(point))
            return i;
    }
    // The gaps between chips and the padding above and below belong to no chip.
    return -1;
}

void CategoryChipRow::clickChip(int index)
{
    const QList<Chip> list = chips();
    if (index < 0 || index >= list.size())
        return;
    // For chip 0 the id passed is nullopt, which stands for no category.
    CrossFade::animate(this, [&] { m_viewModel.tapCategoryChip(list[index].id); });
}

void CategoryChipRow::mousePressEvent(QMouseEvent *event)
{
    const int index = chipAt(event->position());
    if (event->button() != Qt::LeftButton || index < 0) {
        // Other buttons and presses between chips are handed on to the parent widget instead of
        // ending here.
        event->ignore();
        return;
    }
    clickChip(index);
}

QMenu *CategoryChipRow::menuForChip(int index)
{
    const QList<Chip> list = chips();
    // Chip 0 has no id to dereference and no category to manage, so it gets no menu. An index of
    // -1, from a click beside the chips, ends here as well.
    if (index < 1 || index >= list.size())
        return nullptr;
    const auto category = m_viewModel.categoryWithId(*list[index].id);
    if (!category)
        return nullptr;
    auto *menu = new QMenu(this);
    // Closing the menu deletes it, so the caller can show it and forget it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Copied because the actions fire after this function has returned, when the local optional is
    // gone.
    const CalendarEventCategory chosen = *category;
    connect(CalendarViewStyle::addMenuAction(
                *menu, QStringLiteral("前移次序"), QStringLiteral("arrow.left")),
        &QAction::triggered, this, [this, chosen] { m_viewModel.moveCategoryUp(chosen); });
    connect(CalendarViewStyle::addMenuAction(
                *menu, QStringLiteral("后移次序"), QStringLiteral("arrow.right")),
        &QAction::triggered, this, [this, chosen] { m_viewModel.moveCategoryDown(chosen); });
    menu->addSeparator();
    connect(CalendarViewStyle::addMenuAction(*menu, QStringLiteral("重命名 / 管理分类..."),
                QStringLiteral("pencil.and.list.clipboard")),
        &QAction::triggered, this,
        [this] { m_viewModel.setManageCalendarCategoriesSheetOpen(true); });
    menu->addSeparator();
    connect(CalendarViewStyle::addMenuAction(*menu,
                QStringLiteral("删除分类“") + chosen.name + QStringLiteral("”"),
                QStringLiteral("trash"), Theme::danger()),
        &QAction::triggered, this, [this, index] { deleteCategory(index); });
    return menu;
}

void CategoryChipRow::deleteCategory(int index)
{
    const QList<Chip> list = chips();
    // Chip 0 stands for no category, and its empty id must not be dereferenced below.
    if (index < 1 || index >= list.size())
        return;
    if (const auto category = m_viewModel.categoryWithId(*list[index].id))
        m_viewModel.deleteCategory(*category);
}

void CategoryChipRow::wheelEvent(QWheelEvent *event)
{
    // Inside a scroll area the row's parent is the viewport, and the viewport's parent is the
    // scroll area itself. If the row is placed elsewhere, the event is passed on.
    auto *scroll
        = parentWidget() ? qobject_cast<QScrollArea *>(parentWidget()->parentWidget()) : nullptr;
    if (!scroll) {
        event->ignore();
        return;
    }
    const QPoint delta = event->angleDelta();
    // The larger axis wins, and a tie goes to the vertical one, so an ordinary wheel scrolls the
    // row sideways. One notch down is -120, which moves the bar by 60 to the right; setValue()
    // keeps it within its range.
    const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    QScrollBar *bar = scroll->horizontalScrollBar();
    bar->setValue(bar->value() - step / 2);
    event->accept();
}

void CategoryChipRow::contextMenuEvent(QContextMenuEvent *event)
{
    const int index = chipAt(event->pos());
    if (QMenu *menu = menuForChip(index))
        menu->popup(event->globalPos());
}

void CategoryChipRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<Chip> list = chips();
    const QList<QRectF> rects = chipRects();
    for (int i = 0; i < list.size(); ++i) {
        const Chip &chip = list[i];
        const QRectF rect = rects[i];
        // The inset is half of the 0.8 outline, which keeps the whole stroke inside the chip's
        // rectangle.
        Painting::paintRoundedRect(painter, rect.adjusted(0.4, 0.4, -0.4, -0.4), kChipHeight / 2,
            chip.selected ? chip.tint : Theme::cardBackground(),
            chip.selected ? chip.tint : Theme::border(), 0.8);
        // From here x moves by the amounts summed in chipSize(): 9, then 10 + 5, then the title
        // and 5.
        qreal x = rect.left() + 9;
        const qreal mid = rect.center().y();
        Painting::paintSymbol(painter, QRectF(x, mid - 5, 10, 10), chip.symbol,
            chip.selected ? QColor(Qt::white) : chip.tint,
            chip.selected ? QFont::DemiBold : QFont::Normal);
        x += 10 + 5;
        const QFont titleFont = chipTitleFont(chip.selected);
        const qreal titleWidth = Painting::textSize(chip.title, titleFont).width();
        painter.setFont(titleFont);
        painter.setPen(chip.selected ? QColor(Qt::white) : Theme::textPrimary());
        // One point wider than measured, so that rounding doesn't clip the last character.
        painter.drawText(QRectF(x, rect.top(), titleWidth + 1, rect.height()),
            Qt::AlignLeft | Qt::AlignVCenter, chip.title);
        x += titleWidth + 5;
        Painting::Capsule count;
        count.text = QString::number(chip.count);
        count.font = chipCountFont();
        // The 5 on the left and right are the 10 that chipSize() adds to the count's text width.
        count.padding = QMarginsF(5, 1, 5, 1);
        count.radius = 8;
        count.textColor = chip.selected ? chip.tint : Theme::textSecondary();
        // A selected chip is filled with its tint, so its capsule swaps the colours: tinted
        // figures on the card's background.
        count.fill = chip.selected ? Theme::cardBackground() : Theme::mutedSurface();
        const QSizeF countSize = Painting::capsuleSize(count);
        Painting::paintCapsule(painter,
            QRectF(x, mid - countSize.height() / 2, countSize.width(), countSize.height()), count);
    }
}

SummaryStrip::SummaryStrip(CalendarViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(qCeil(lineHeight(Painting::font(11, QFont::Bold)) + 8));
    Painting::repaintOnThemeChange(this);
}

QSize SummaryStrip::sizeHint() const
{
    // Returns the height fixed in the constructor; 400 is only a preferred width, as the strip
    // expands.
    return QSize(400, height());
}

void SummaryStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(painter, QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4), 5,
        withOpacity(Theme::cardBackground(), 0.8), Theme::strongBorder(), 0.8);
    const qreal mid = height() / 2.0;
    qreal x = 10;
    // Draws one piece and moves x past it and the gap that follows. The pieces share x, so the
    // order of the calls is the order on screen.
    const auto text
        = [&](const QString &words, const QFont &font, const QColor &color, qreal after) {
              const qreal width = Painting::textSize(words, font).width();
              painter.setFont(font);
              painter.setPen(color);
              painter.drawText(
                  QRectF(x, 0, width + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, words);
              x += width + after;
          };
    Painting::paintSymbol(
        painter, QRectF(x, mid - 5, 10, 10), QStringLiteral("calendar"), Theme::accent());
    x += 10 + 4;
    text(CalendarTexts::summaryTitle(m_viewModel.selectedCalendarYear()),
        Painting::font(11, QFont::Bold), Theme::textPrimary(), 8);
    const QFont small = Painting::font(10);
    const QFont figure = Fonts::monospaced(10, QFont::Bold);
    text(QStringLiteral("·"), Painting::font(12), Theme::textTertiary(), 8);
    text(QStringLiteral("共记录"), small, Theme::textSecondary(), 3);
    text(QString::number(m_viewModel.filteredEvents().size()), figure, Theme::accent(), 3);
    text(QStringLiteral("项事件"), small, Theme::textSecondary(), 8);
    // With no releases the whole group is left out, its separating dot included.
    if (const int releases = m_viewModel.releaseCount(); releases > 0) {
        text(QStringLiteral("·"), Painting::font(12), Theme::textTertiary(), 8);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accent());
        painter.drawEllipse(QRectF(x, mid - 1.75, 3.5, 3.5));
        x += 3.5 + 3;
        text(QStringLiteral("发版"), small, Theme::textSecondary(), 3);
        text(QString::number(releases), figure, Theme::accent(), 3);
        text(QStringLiteral("次"), small, Theme::textSecondary(), 8);
    }
    const QString hint = QStringLiteral("点击日期可在右侧查看详情");
    const qreal hintWidth = Painting::textSize(hint, small).width();
    // The hint sits 10 points from the right edge and is dropped when it would run into the text.
    // In a strip 600 wide, a hint of 130 starts at 460 and shows only while x is below that; x
    // already includes the 8-point gap after the last piece.
    if (width() - 10 - hintWidth > x) {
        painter.setFont(small);
        painter.setPen(Theme::textTertiary());
        painter.drawText(QRectF(width() - 10 - hintWidth, 0, hintWidth + 1, height()),
            Qt::AlignLeft | Qt::AlignVCenter, hint);
    }
}

YearLabel::YearLabel(CalendarViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

QString YearLabel::text() const
{
    return CalendarTexts::yearLabel(m_viewModel.selectedCalendarYear());
}

QSize YearLabel::sizeHint() const
{
    const QFont font = Painting::font(15, QFont::Bold);
    // Measured from a fixed four-digit sample, not the current year, so stepping through years
    // doesn't shift the buttons beside the label. It is at least 70 wide.
    return QSize(
        std::max(70, qCeil(Painting::textSize(QStringLiteral("0000 年"), font).width()) + 2),
        qCeil(lineHeight(font)));
}

void YearLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(Painting::font(15, QFont::Bold));
    painter.setPen(Theme::textPrimary());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace CalendarPage
