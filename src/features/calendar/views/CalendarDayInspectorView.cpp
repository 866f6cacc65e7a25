/*
 * Draws the calendar's side panel: a heading, a scrolling list of events or a notice when there
 * are none, and a footer. Without a selected day the list is the year's timeline; with one it
 * shows that day's cards. A change of the view model runs CalendarDayInspectorView::refresh(),
 * which passes it on to the four parts, and clicks go back as calls on the view model. The event
 * list paints its entries itself instead of using child widgets, and geometry() is the one source
 * of positions for heights, painting and hit testing.
 */
#include "features/calendar/views/CalendarDayInspectorView.h"

#include "features/calendar/CalendarTexts.h"
#include "features/calendar/CalendarViewModel.h"
#include "features/calendar/views/CalendarViewStyle.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/CrossFade.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTextLayout>
#include <QToolTip>
#include <QVBoxLayout>

using CalendarViewStyle::lineHeight;
using Painting::withOpacity;

namespace {

// Lines of text wrapped to width; with maxLines set, the last one shown ends in "…" when more
// would follow.
QStringList wrapLines(const QString &text, const QFont &font, qreal width, int maxLines)
{
    // Text that fits on one line skips the layout work. An empty text also ends here, as one empty
    // line.
    if (!text.contains(QLatin1Char('\n')) && Painting::textSize(text, font).width() <= width)
        return { text };
    // The cut at 20000 characters bounds the layout work for a huge detail. QTextLayout lays out a
    // single paragraph and breaks at line separators, not at newlines, hence the replacement.
    QString prepared = text.left(20000);
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(prepared, font);
    QTextOption option;
    // Falls back to breaking inside a word, so a long link without spaces still wraps.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // Reaching this point with maxLines already stored means one more line exists. With
        // maxLines 2 and text for three lines, the third is created, the second gets "…" and is
        // shortened again to fit the width. A maxLines of 0 means no limit.
        if (maxLines > 0 && lines.size() == maxLines) {
            lines.last() = Painting::elided(lines.last() + QStringLiteral("…"), font, width);
            break;
        }
        // A line's range can include the separator that ended it; it is removed so that it is not
        // drawn.
        QString piece = prepared.mid(line.textStart(), line.textLength());
        while (piece.endsWith(QChar::LineSeparator))
            piece.chop(1);
        lines << piece;
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

QFont titleFont()
{
    return Painting::font(12, QFont::Bold);
}

QFont detailFont()
{
    return Painting::font(11);
}

constexpr qreal kDetailLineSpacing = 2.5;

// n lines have n - 1 gaps: three lines of 14 with spacing 2.5 take 42 + 5 = 47. A count of 0 gives
// 0, not a negative gap.
qreal linesHeight(int count, const QFont &font, qreal spacing)
{
    return count * lineHeight(font) + std::max(0, count - 1) * spacing;
}

// geometry() measures this capsule and paintEntry() draws it, so both have to build it here. An
// event whose category is not found gets the "未分类" text and a plain circle.
Painting::Capsule badgeCapsule(const std::optional<CalendarEventCategory> &category)
{
    const QColor color = CalendarViewStyle::categoryColor(category);
    Painting::Capsule capsule;
    capsule.text = category ? category->name : QStringLiteral("未分类");
    capsule.font = Painting::font(9, QFont::DemiBold);
    capsule.padding = QMarginsF(5, 2, 5, 2);
    capsule.symbol = category ? category->iconName : QStringLiteral("circle.fill");
    capsule.symbolSize = 8;
    capsule.spacing = 3;
    capsule.radius = 4;
    capsule.textColor = color;
    capsule.fill = withOpacity(color, 0.12);
    return capsule;
}

Painting::Capsule pillCapsule(const QString &date)
{
    Painting::Capsule capsule;
    capsule.text = date;
    capsule.font = Fonts::monospaced(10, QFont::Bold);
    capsule.padding = QMarginsF(5, 2, 5, 2);
    capsule.symbol = QStringLiteral("calendar");
    capsule.symbolSize = 8;
    capsule.spacing = 3;
    capsule.radius = 4;
    capsule.textColor = Theme::textPrimary();
    capsule.fill = Theme::mutedSurface();
    return capsule;
}

// The timeline uses the shorter wording. As with the badge, the size is measured from the capsule
// that is later painted, so both callers must pass the same mode.
Painting::Capsule linkCapsule(bool timeline)
{
    Painting::Capsule capsule;
    capsule.text = timeline ? QStringLiteral("链接") : QStringLiteral("相关链接");
    capsule.font = Painting::font(10, QFont::Medium);
    capsule.symbol = QStringLiteral("arrow.up.right.square");
    capsule.symbolSize = 9;
    capsule.spacing = 3;
    capsule.textColor = Theme::info();
    return capsule;
}

// The white-on-accent "plus" label of the empty states.
PaintedButton *accentPill(const QString &title, qreal inset, QWidget *parent)
{
    const QFont font = Painting::font(11, QFont::Medium);
    const qreal textWidth = Painting::textSize(title, font).width();
    // Width is both insets, the 11 pixel symbol, a gap of 4 and the text: inset 12 and a text 44
    // wide give 24 + 15 + 44 = 83.
    return new PaintedButton(
        QSize(qCeil(inset * 2 + 11 + 4 + textWidth), qCeil(lineHeight(font) + 10)),
        [font, title, textWidth](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(painter, rect, 5, Theme::accent());
            const QColor text = Painting::textColorOn(Theme::accent());
            // Symbol, gap and text are centred as one group; the text then starts 11 + 4 = 15
            // pixels after the symbol's left edge.
            const qreal left = rect.center().x() - (11 + 4 + textWidth) / 2;
            Painting::paintSymbol(painter, QRectF(left, rect.center().y() - 5.5, 11, 11),
                QStringLiteral("plus"), text);
            painter.setFont(font);
            painter.setPen(text);
            painter.drawText(QRectF(left + 15, rect.top(), textWidth + 1, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, title);
        },
        parent);
}

// A symbol and a text in one colour, on an optional fill and outline.
PaintedButton *labelButton(const QString &symbol, qreal symbolSize, QFont::Weight symbolWeight,
    const QString &text, const QFont &font, QMarginsF padding, qreal spacing,
    std::function<QColor()> color, std::function<QColor()> fill, std::function<QColor()> outline,
    qreal radius, QWidget *parent)
{
    const qreal textWidth = Painting::textSize(text, font).width();
    // Without a symbol its spacing goes too, so the text alone is centred.
    const qreal symbolWidth = symbol.isEmpty() ? 0 : symbolSize + spacing;
    const QSize size(qCeil(padding.left() + symbolWidth + textWidth + padding.right()),
        qCeil(padding.top() + std::max(lineHeight(font), symbolSize) + padding.bottom()));
    // Everything is captured by value, because the button outlives this call. The colours stay
    // functions and are called at each paint, so they follow the theme; an empty fill or outline
    // function means none is drawn.
    return new PaintedButton(
        size,
        [=](QPainter &painter, const QRectF &rect, bool) {
            // Moves the edge in by half the 0.8 outline, so the stroke is not cut off at the
            // button's border.
            const QRectF box = rect.adjusted(0.4, 0.4, -0.4, -0.4);
            Painting::paintRoundedRect(painter, box, radius, fill ? fill() : QColor(),
                outline ? outline() : QColor(), outline ? 0.8 : 0);
            const qreal left = rect.center().x() - (symbolWidth + textWidth) / 2;
            if (!symbol.isEmpty()) {
                Painting::paintSymbol(painter,
                    QRectF(left, rect.center().y() - symbolSize / 2, symbolSize, symbolSize),
                    symbol, color(), symbolWeight);
            }
            painter.setFont(font);
            painter.setPen(color());
            painter.drawText(QRectF(left + symbolWidth, rect.top(), textWidth + 1, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, text);
        },
        parent);
}

PaintedButton *newButton(QWidget *parent)
{
    return labelButton(
        QStringLiteral("plus"), 10, QFont::Bold, QStringLiteral("新建"),
        Painting::font(11, QFont::Medium), QMarginsF(7, 3, 7, 3), 3, [] { return Theme::accent(); },
        [] { return Theme::accentSoft(); }, nullptr, 4, parent);
}

} // namespace

// Creates the parts, connects to the view model and fills them once. The parts do not listen to
// the view model for refreshing; they rely on refresh() here being called.
CalendarDayInspectorView::CalendarDayInspectorView(CalendarViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    setFixedWidth(kWidth);
    auto *layout = new QVBoxLayout(this);
    // The single pixel at the left is left free for the border line that paintEvent() draws.
    layout->setContentsMargins(1, 0, 0, 0);
    layout->setSpacing(0);
    m_heading = new CalendarInspector::Heading(m_viewModel, this);
    layout->addWidget(m_heading);
    layout->addWidget(new DividerLine([] { return Theme::strongBorder(); }, this));
    m_stack = new QStackedLayout();
    m_list = new CalendarInspector::EventList(m_viewModel, *this, this);
    m_empty = new CalendarInspector::EmptyNotice(m_viewModel, this);
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_empty);
    layout->addLayout(m_stack, 1);
    m_footer = new CalendarInspector::Footer(m_viewModel, this);
    layout->addWidget(m_footer);
    connect(&m_viewModel, &CalendarViewModel::changed, this, &CalendarDayInspectorView::refresh);
    Painting::repaintOnThemeChange(this);
    refresh();
}

QWidget *CalendarDayInspectorView::currentContent() const
{
    return m_stack->currentWidget();
}

// The list is refreshed before the stack is switched, since the choice between list and notice
// reads the events it has just taken over.
void CalendarDayInspectorView::refresh()
{
    m_heading->refresh();
    m_list->refresh();
    m_empty->refresh();
    m_footer->refresh();
    m_stack->setCurrentWidget(
        m_list->events().isEmpty() ? static_cast<QWidget *>(m_empty) : m_list);
}

// Asks before deleting. The event is stored as a copy, because the list it came from may be
// reloaded while the question is open, and it is deleted only when the sheet reports confirmed.
void CalendarDayInspectorView::requestDeleteEvent(const CalendarEvent &event)
{
    m_eventToDelete = event;
    // A second request replaces the first. deleteLater() leaves the old sheet alive until control
    // returns to the event loop, so one that is still handling an event is not destroyed under
    // itself.
    if (m_deleteAlert)
        m_deleteAlert->deleteLater();
    m_deleteAlert
        = new ConfirmationSheet({ .title = QStringLiteral("确认删除事件"),
                                    .message = CalendarTexts::deleteEventMessage(event.title),
                                    .confirmTitle = QStringLiteral("删除") },
            window());
    connect(m_deleteAlert, &ConfirmationSheet::confirmed, this, [this] {
        if (m_eventToDelete)
            m_viewModel.deleteEvent(*m_eventToDelete);
    });
    m_deleteAlert->open();
}

// Fills the background that the list's transparent viewport lets through, and draws the border in
// the layout's one pixel margin.
void CalendarDayInspectorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    painter.fillRect(QRect(0, 0, 1, height()), Theme::strongBorder());
}

namespace CalendarInspector {

// Where the parts of one entry lie. Positions count from the entry's top, before scrolling, so
// callers add the entry's offset and subtract the scroll value. A rectangle left at its default is
// invalid and means the part is absent, such as the pill on a day card or the link of an event
// without one.
struct EventList::Geometry
{
    qreal height = 0; // the whole entry, the gap below a timeline card included
    QRectF card;
    QRectF badge;
    QRectF time;
    QRectF pill;
    QRectF title;
    QStringList titleLines;
    QRectF detailBlock;
    QRectF detailText;
    QStringList detailLines;
    QRectF toggle;
    QRectF link;
    QRectF edit;
    QRectF remove;
    bool canExpand = false;
};

namespace {

// With these values a timeline card starts at 14 + 12 + 8 = 34, leaving the rail to its left, and
// a day card starts at 14.
constexpr qreal kDayPadding = 14;
constexpr qreal kDaySpacing = 10;
constexpr qreal kTimelinePaddingH = 14;
constexpr qreal kTimelinePaddingV = 12;
constexpr qreal kRailWidth = 12;
constexpr qreal kRailSpacing = 8;
constexpr qreal kTimelineGap = 8;

} // namespace

EventList::EventList(
    CalendarViewModel &viewModel, CalendarDayInspectorView &inspector, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_viewModel(viewModel)
    , m_inspector(inspector)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The inspector's own background shows through the viewport.
    viewport()->setAutoFillBackground(false);
    // Without tracking, move events would arrive only while a button is held, and the pointer
    // shape would not follow the hover.
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(20);
    Painting::repaintOnThemeChange(viewport());
}

// Takes over the events for the current mode, then lays them out. Expanded details collapse when
// switching between timeline and day, but stay open when going from one day to another.
void EventList::refresh()
{
    const bool timeline = !m_viewModel.selectedCalendarDate();
    if (timeline != m_timeline)
        m_expanded.clear();
    m_timeline = timeline;
    m_events = timeline ? m_viewModel.timelineEvents() : m_viewModel.selectedDayEvents();
    // The offsets are indexed like m_events, so they have to be rebuilt before anything paints or
    // tests a hit against the new list.
    relayout();
    viewport()->update();
}

// Fills m_offsets with the top of each entry plus one final value, the full content height. Two
// day cards 100 and 80 high give 14, 124 and 218: the spacing of 10 after the last card is taken
// back and the padding of 14 added. Timeline entries carry their gap in their own height, so no
// spacing is added for them.
void EventList::relayout()
{
    m_offsets.clear();
    m_offsets.reserve(m_events.size() + 1);
    qreal y = m_timeline ? kTimelinePaddingV : kDayPadding;
    for (int i = 0; i < m_events.size(); ++i) {
        m_offsets.append(y);
        y += entryHeight(i) + (m_timeline ? 0 : kDaySpacing);
    }
    if (!m_timeline && !m_events.isEmpty())
        y -= kDaySpacing;
    y += m_timeline ? kTimelinePaddingV : kDayPadding;
    m_offsets.append(y);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, qCeil(y) - viewport()->height()));
}

// A new width changes how text wraps and so the heights; a new height changes the scroll range.
void EventList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// Returns the entry's height, measured through geometry() once per cache key. relayout() asks for
// each entry's height, so the cache spares wrapping all texts again on each refresh.
qreal EventList::entryHeight(int index) const
{
    const CalendarEvent &event = m_events[index];
    const bool last = index == m_events.size() - 1;
    // The key holds the event and its update stamp, the viewport width, timeline or day (T/D),
    // expanded or collapsed (E/C) and last or not (L/M). Anything else that comes to affect an
    // entry's height has to join it, or an outdated height is returned.
    const QString key = event.id + QLatin1Char('|') + QString::number(event.updatedAt, 'f', 3)
        + QLatin1Char('|') + QString::number(viewport()->width()) + (m_timeline ? u'T' : u'D')
        + (m_expanded.contains(event.id) ? u'E' : u'C') + (last ? u'L' : u'M');
    if (const auto found = m_heightCache.constFind(key); found != m_heightCache.constEnd())
        return *found;
    const qreal height = geometry(index).height;
    // Old widths and stamps leave entries behind, so the cache is emptied as a whole once it grows
    // past this size; the heights are then measured again when asked for.
    if (m_heightCache.size() > 20000)
        m_heightCache.clear();
    m_heightCache.insert(key, height);
    return height;
}

// Lays out one entry from top to bottom: header, title, optional detail, actions. y is the running
// top of the next part. Fonts, texts and paddings have to match paintEntry(), which draws into
// these rectangles without measuring them again.
EventList::Geometry EventList::geometry(int index) const
{
    const CalendarEvent &event = m_events[index];
    const bool last = index == m_events.size() - 1;
    const auto category = m_viewModel.categoryWithId(event.categoryId);
    Geometry g;
    const qreal width = viewport()->width();
    const qreal padding = m_timeline ? 9 : 10;
    const qreal spacing = m_timeline ? 6 : 7;
    const qreal cardLeft = m_timeline ? kTimelinePaddingH + kRailWidth + kRailSpacing : kDayPadding;
    const qreal cardRight = width - (m_timeline ? kTimelinePaddingH : kDayPadding);
    const qreal left = cardLeft + padding;
    // In a viewport 300 wide a timeline card runs from 34 to 286 and its content is 286 - 9 - 43 =
    // 234 wide; on a day card it is 276 - 24 = 252. The minimum of 20 keeps the wrapping width
    // positive in a very narrow view.
    const qreal inner = std::max<qreal>(20, cardRight - padding - left);
    qreal y = padding;

    // The header.
    const Painting::Capsule badge = badgeCapsule(category);
    const QSizeF badgeSize = Painting::capsuleSize(badge);
    qreal x = left;
    qreal headerHeight = badgeSize.height();
    // The timeline spans many dates, so its entries start with a date pill and the badge moves to
    // its right. The header is as tall as the taller of the two, and each is centred in it.
    if (m_timeline) {
        const Painting::Capsule pill = pillCapsule(event.eventDate);
        const QSizeF pillSize = Painting::capsuleSize(pill);
        headerHeight = std::max(headerHeight, pillSize.height());
        g.pill = QRectF(QPointF(x, y + (headerHeight - pillSize.height()) / 2), pillSize);
        x += pillSize.width() + 5;
    }
    g.badge = QRectF(QPointF(x, y + (headerHeight - badgeSize.height()) / 2), badgeSize);
    const QString time
        = m_timeline ? CalendarTexts::timelineTimeText(event) : CalendarTexts::cardTimeText(event);
    if (!time.isEmpty()) {
        // The same font choice as in paintEntry(). A timed day card needs 10 more pixels for the
        // clock symbol in front of the time.
        const QFont font = !m_timeline && event.isAllDay ? Painting::font(9, QFont::Medium)
                                                         : Fonts::monospaced(9);
        const qreal timeWidth
            = Painting::textSize(time, font).width() + (m_timeline || event.isAllDay ? 0 : 10);
        // Aligned to the trailing edge, independent of how wide the badge is.
        g.time = QRectF(left + inner - timeWidth, y, timeWidth, headerHeight);
    }
    y += headerHeight + spacing;

    // The title, at most two lines.
    g.titleLines = wrapLines(event.title, titleFont(), inner, 2);
    const qreal titleHeight = linesHeight(int(g.titleLines.size()), titleFont(), 0);
    g.title = QRectF(left, y, inner, titleHeight);
    y += titleHeight + spacing;

    // The detail, three lines while collapsed.
    if (CalendarTexts::showsDetail(event.detail)) {
        g.canExpand = CalendarTexts::canExpandDetail(event.detail);
        // An id may stay in m_expanded after its detail was edited to be short; it then counts as
        // collapsed, because expanding also requires canExpand.
        const bool expanded = g.canExpand && m_expanded.contains(event.id);
        // The text is inset by 7 on both sides of its block, hence 14. A limit of 0 shows the
        // whole detail.
        g.detailLines = wrapLines(event.detail, detailFont(), inner - 14, expanded ? 0 : 3);
        const qreal textHeight
            = linesHeight(int(g.detailLines.size()), detailFont(), kDetailLineSpacing);
        g.detailText = QRectF(left + 7, y + 7, inner - 14, textHeight);
        qreal blockHeight = 7 + textHeight + 7;
        // The toggle sits below the text at the right: its words, a gap of 2 and a chevron of 7.
        // With text 47 high and a toggle of 16, the block is 7 + 47 + 7 + 4 + 16 = 81.
        if (g.canExpand) {
            const QFont toggleFont = Painting::font(10, QFont::Medium);
            const QString words = expanded ? QStringLiteral("收起") : QStringLiteral("展开全文");
            const qreal toggleWidth = Painting::textSize(words, toggleFont).width() + 2 + 7;
            const qreal toggleHeight = lineHeight(toggleFont) + 2;
            g.toggle = QRectF(
                left + inner - 7 - toggleWidth, y + 7 + textHeight + 4, toggleWidth, toggleHeight);
            blockHeight += 4 + toggleHeight;
        }
        g.detailBlock = QRectF(left, y, inner, blockHeight);
        y += blockHeight + spacing;
    }

    // The actions: link, then edit and delete at the trailing end.
    if (!m_timeline)
        y += 1;
    const qreal actionHeight = 16;
    // The same test that activate() makes before opening, so a link is shown only when there is
    // one to open.
    if (CalendarTexts::eventLink(event)) {
        const QSizeF size = Painting::capsuleSize(linkCapsule(m_timeline));
        g.link = QRectF(left, y + (actionHeight - size.height()) / 2, size.width(), size.height());
    }
    // Placed from the right edge inwards: delete, a gap of 8, then edit, each 16 wide.
    g.remove = QRectF(left + inner - 16, y, 16, actionHeight);
    g.edit = QRectF(g.remove.left() - 8 - 16, y, 16, actionHeight);
    y += actionHeight + padding;

    g.card = QRectF(cardLeft, 0, cardRight - cardLeft, y);
    // The gap below a timeline card belongs to the entry, which lets the rail be painted through
    // it. The last entry has none, which is why being last is part of the height's cache key.
    g.height = y + (m_timeline && !last ? kTimelineGap : 0);
    return g;
}

// Finds the entry whose top is the last one at or above y, in content coordinates. With offsets
// 14, 124 and 218, y = 50 gives 0, y = 5 gives -1, and y = 120, in the gap, still gives 0. A
// result therefore does not prove that y is on a card; hit() tests the rectangles.
int EventList::entryAt(qreal y) const
{
    if (m_events.isEmpty())
        return -1;
    // The final offset is the content's end, not an entry's top, so it is left out of the search.
    const auto found = std::upper_bound(m_offsets.begin(), m_offsets.end() - 1, y);
    const int index = int(found - m_offsets.begin()) - 1;
    return index >= 0 && index < m_events.size() ? index : -1;
}

// In viewport coordinates: an entry scrolled past the top has a negative top. An index out of
// range gives an empty rectangle.
QRectF EventList::entryRect(int index) const
{
    if (index < 0 || index >= m_events.size())
        return {};
    const qreal top = m_offsets[index] - verticalScrollBar()->value();
    return QRectF(0, top, viewport()->width(),
        m_offsets[index + 1] - m_offsets[index] - (m_timeline ? 0 : kDaySpacing));
}

// The action's rectangle in viewport coordinates, or an empty one when the entry lacks that action
// or the index is out of range. For the detail it is the toggle, although hit() accepts the whole
// block.
QRectF EventList::actionRect(int index, EntryAction action) const
{
    if (index < 0 || index >= m_events.size())
        return {};
    const Geometry g = geometry(index);
    QRectF rect;
    switch (action) {
    case EntryAction::datePill:
        rect = g.pill;
        break;
    case EntryAction::link:
        rect = g.link;
        break;
    case EntryAction::edit:
        rect = g.edit;
        break;
    case EntryAction::remove:
        rect = g.remove;
        break;
    case EntryAction::toggleDetail:
        rect = g.toggle.isValid() ? g.toggle : QRectF();
        break;
    case EntryAction::none:
        break;
    }
    return rect.isValid() ? rect.translated(0, m_offsets[index] - verticalScrollBar()->value())
                          : QRectF();
}

// Turns a viewport point into an entry and the action under it. The point is first moved into
// content coordinates by the scroll value, then into the entry's own, where geometry() applies. An
// entry hit beside its actions comes back with none.
std::pair<int, EntryAction> EventList::hit(QPointF point) const
{
    const qreal y = point.y() + verticalScrollBar()->value();
    const int index = entryAt(y);
    if (index < 0)
        return { -1, EntryAction::none };
    const Geometry g = geometry(index);
    const QPointF local(point.x(), y - m_offsets[index]);
    if (g.pill.isValid() && g.pill.contains(local))
        return { index, EntryAction::datePill };
    if (g.link.isValid() && g.link.contains(local))
        return { index, EntryAction::link };
    // Edit and delete accept 3 pixels more on each side. Their gap of 8 leaves 2 between the
    // enlarged areas, so they do not overlap.
    if (g.edit.adjusted(-3, -3, 3, 3).contains(local))
        return { index, EntryAction::edit };
    if (g.remove.adjusted(-3, -3, 3, 3).contains(local))
        return { index, EntryAction::remove };
    if (g.canExpand && g.detailBlock.contains(local))
        return { index, EntryAction::toggleDetail };
    return { index, EntryAction::none };
}

void EventList::activate(int index, EntryAction action)
{
    if (index < 0 || index >= m_events.size())
        return;
    // A copy: the calls below can make the view model signal a change, and refresh() then replaces
    // m_events while the event is still in use.
    const CalendarEvent event = m_events[index];
    switch (action) {
    case EntryAction::datePill:
        // The lambda refers to the local event, so it is valid only while this call runs.
        CrossFade::animate(this, [&] { m_viewModel.selectEventDay(event.eventDate); });
        break;
    case EntryAction::link:
        if (const auto url = CalendarTexts::eventLink(event))
            QDesktopServices::openUrl(*url);
        break;
    case EntryAction::edit:
        m_viewModel.editCalendarEvent(event);
        break;
    case EntryAction::remove:
        m_inspector.requestDeleteEvent(event);
        break;
    case EntryAction::toggleDetail:
        // Checked again here, since activate() takes any action for any index and not only what
        // hit() found.
        if (CalendarTexts::showsDetail(event.detail)
            && CalendarTexts::canExpandDetail(event.detail)) {
            CrossFade::animate(this, [&] {
                // remove() reports whether the id was there, so one call closes an open detail and
                // a failed one opens it. The height differs afterwards, hence a new layout before
                // repainting.
                if (!m_expanded.remove(event.id))
                    m_expanded.insert(event.id);
                relayout();
                viewport()->update();
            });
        }
        break;
    case EntryAction::none:
        break;
    }
}

// Acts on the press, not on the release. Clicks beside an action reach activate() with none and do
// nothing.
void EventList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const auto [index, action] = hit(event->position());
    activate(index, action);
}

void EventList::mouseMoveEvent(QMouseEvent *event)
{
    const auto [index, action] = hit(event->position());
    viewport()->setCursor(action == EntryAction::none ? Qt::ArrowCursor : Qt::PointingHandCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

// The scroll area passes its viewport's events through here, so the position is already in the
// viewport coordinates that hit() expects.
bool EventList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const auto [index, action] = hit(help->pos());
        QString tip;
        if (action == EntryAction::datePill)
            tip = QStringLiteral("点击在日历中查看该日");
        else if (action == EntryAction::edit)
            tip = m_timeline ? QStringLiteral("编辑") : QStringLiteral("编辑事件");
        else if (action == EntryAction::remove)
            tip = m_timeline ? QStringLiteral("删除") : QStringLiteral("删除事件");
        // The link and the detail have no tip. Giving the action's rectangle to showText() makes
        // the tip vanish when the pointer leaves that action.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(
                help->globalPos(), tip, viewport(), actionRect(index, action).toAlignedRect());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Computes geometry only for the entries in view, starting at the one under the top edge and
// stopping below the bottom one. m_paintedEntries records how many that were.
void EventList::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scroll = verticalScrollBar()->value();
    // At scroll 0 the top edge lies in the padding above the first entry, where entryAt() gives
    // -1; painting then starts at 0.
    const int first = std::max(0, entryAt(scroll));
    m_paintedEntries = 0;
    for (int i = first; i < m_events.size(); ++i) {
        const qreal top = m_offsets[i] - scroll;
        if (top > viewport()->height())
            break;
        const Geometry g = geometry(i);
        painter.save();
        // Moves the origin to the entry's top, so the rectangles of geometry() can be used as they
        // are.
        painter.translate(0, top);
        paintEntry(painter, i, g);
        painter.restore();
        ++m_paintedEntries;
    }
}

// Draws one entry into the rectangles of g; the painter's origin has to be at the entry's top.
// Choices of font and text repeat those made in geometry().
void EventList::paintEntry(QPainter &painter, int index, const Geometry &g) const
{
    const CalendarEvent &event = m_events[index];
    const auto category = m_viewModel.categoryWithId(event.categoryId);
    const QColor color = CalendarViewStyle::categoryColor(category);
    const bool last = index == m_events.size() - 1;

    if (m_timeline) {
        // The rail: a short line, the dot, and down to the next entry unless this is the last.
        const qreal cx = kTimelinePaddingH + kRailWidth / 2;
        // The rail is centred at 14 + 6 = 20. A piece from 0 to 7 leads to the dot at 7 to 14, and
        // the rest runs to the entry's full height, gap included, where the next entry's first
        // piece takes over.
        painter.fillRect(QRectF(cx - 0.75, 0, 1.5, 7), Theme::strongBorder());
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(color);
        painter.drawEllipse(QRectF(cx - 3.5, 7, 7, 7));
        // The dot's fill would otherwise stay set for the drawing that follows.
        painter.setBrush(Qt::NoBrush);
        if (!last)
            painter.fillRect(QRectF(cx - 0.75, 14, 1.5, g.height - 14), Theme::strongBorder());
    }
    Painting::paintRoundedRect(painter, g.card.adjusted(0.4, 0.4, -0.4, -0.4), m_timeline ? 6 : 7,
        Theme::cardBackground(), Theme::strongBorder(), 0.8);

    if (m_timeline)
        Painting::paintCapsule(painter, g.pill, pillCapsule(event.eventDate));
    Painting::paintCapsule(painter, g.badge, badgeCapsule(category));
    if (g.time.isValid()) {
        const QString time = m_timeline ? CalendarTexts::timelineTimeText(event)
                                        : CalendarTexts::cardTimeText(event);
        // Three looks: plain monospaced in the timeline, a normal font for all-day cards, and a
        // clock with monospaced digits for timed cards.
        if (m_timeline) {
            painter.setFont(Fonts::monospaced(9));
            painter.setPen(Theme::textTertiary());
            painter.drawText(g.time, Qt::AlignRight | Qt::AlignVCenter, time);
        } else if (event.isAllDay) {
            painter.setFont(Painting::font(9, QFont::Medium));
            painter.setPen(Theme::textTertiary());
            painter.drawText(g.time, Qt::AlignRight | Qt::AlignVCenter, time);
        } else {
            // The clock is 8 wide and the text area starts after 10, the extra width geometry()
            // reserved.
            Painting::paintSymbol(painter, QRectF(g.time.left(), g.time.center().y() - 4, 8, 8),
                QStringLiteral("clock"), Theme::textSecondary());
            painter.setFont(Fonts::monospaced(9));
            painter.setPen(Theme::textSecondary());
            painter.drawText(g.time.adjusted(10, 0, 0, 0), Qt::AlignRight | Qt::AlignVCenter, time);
        }
    }

    painter.setFont(titleFont());
    painter.setPen(Theme::textPrimary());
    qreal y = g.title.top();
    // The lines were already wrapped, so each is drawn on its own; the 2 extra pixels absorb
    // rounding in the measured width.
    for (const QString &line : g.titleLines) {
        painter.drawText(QRectF(g.title.left(), y, g.title.width() + 2, lineHeight(titleFont())),
            Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight(titleFont());
    }

    if (g.detailBlock.isValid()) {
        Painting::paintRoundedRect(painter, g.detailBlock, 5, Theme::hoverBackground());
        painter.setFont(detailFont());
        painter.setPen(Theme::textSecondary());
        y = g.detailText.top();
        for (const QString &line : g.detailLines) {
            painter.drawText(
                QRectF(g.detailText.left(), y, g.detailText.width() + 2, lineHeight(detailFont())),
                Qt::AlignLeft | Qt::AlignVCenter, line);
            y += lineHeight(detailFont()) + kDetailLineSpacing;
        }
        if (g.toggle.isValid()) {
            const bool expanded = m_expanded.contains(event.id);
            const QFont font = Painting::font(10, QFont::Medium);
            const QString words = expanded ? QStringLiteral("收起") : QStringLiteral("展开全文");
            const qreal wordsWidth = Painting::textSize(words, font).width();
            painter.setFont(font);
            painter.setPen(Theme::accent());
            painter.drawText(
                QRectF(g.toggle.left(), g.toggle.top(), wordsWidth + 1, g.toggle.height()),
                Qt::AlignLeft | Qt::AlignVCenter, words);
            Painting::paintSymbol(painter,
                QRectF(g.toggle.left() + wordsWidth + 2, g.toggle.center().y() - 3.5, 7, 7),
                expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
                Theme::accent(), QFont::Bold);
        }
    }

    if (g.link.isValid())
        Painting::paintCapsule(painter, g.link, linkCapsule(m_timeline));
    // The 10 pixel symbols are centred in their 16 pixel action areas.
    Painting::paintSymbol(painter, QRectF(g.edit.center().x() - 5, g.edit.center().y() - 5, 10, 10),
        QStringLiteral("pencil"), Theme::textSecondary());
    Painting::paintSymbol(painter,
        QRectF(g.remove.center().x() - 5, g.remove.center().y() - 5, 10, 10),
        QStringLiteral("trash"), withOpacity(Theme::danger(), 0.8));
}

// The height is fixed from the larger, day-mode fonts, so switching between timeline and day does
// not move the content below. The stretch pushes the buttons to the right; the text to their left
// is painted, not laid out.
Heading::Heading(CalendarViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    setFixedHeight(qCeil(12 + lineHeight(Painting::font(15, QFont::Bold)) + 3
        + lineHeight(Painting::font(11)) + 12));
    m_back = labelButton(
        QStringLiteral("chevron.left"), 9, QFont::Bold, QStringLiteral("时间线"),
        Painting::font(11), QMarginsF(6, 3, 6, 3), 3, [] { return Theme::textSecondary(); },
        [] { return Theme::cardBackground(); }, [] { return Theme::strongBorder(); }, 4, this);
    m_back->setToolTip(QStringLiteral("返回全年分类时间线"));
    m_add = newButton(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(m_back);
    row->addWidget(m_add);
    connect(m_back, &QAbstractButton::clicked, this, [this] {
        // Clearing the day is what brings the timeline back; the refresh follows from the view
        // model's signal.
        CrossFade::animate(this, [this] { m_viewModel.setSelectedCalendarDate(std::nullopt); });
    });
    connect(m_add, &QAbstractButton::clicked, this, [this] { m_viewModel.showNewEventSheet(); });
    Painting::repaintOnThemeChange(this);
}

bool Heading::showsTodayBadge() const
{
    const auto &day = m_viewModel.selectedCalendarDate();
    return day && *day == m_viewModel.today();
}

// A selected day wins over the category filter. Without a day it is the filtered category's name,
// or "全部事件" when there is no filter or its id is not found.
QString Heading::title() const
{
    if (const auto &day = m_viewModel.selectedCalendarDate())
        return CalendarTexts::dayTitle(*day);
    const auto &filter = m_viewModel.selectedCalendarCategoryId();
    const auto category = filter ? m_viewModel.categoryWithId(*filter) : std::nullopt;
    return category ? category->name : QStringLiteral("全部事件");
}

QString Heading::subtitle() const
{
    if (const auto &day = m_viewModel.selectedCalendarDate())
        return CalendarTexts::yearWeekday(*day);
    return CalendarTexts::timelineSubtitle(
        m_viewModel.selectedCalendarYear(), int(m_viewModel.timelineEvents().size()));
}

// Showing or hiding the back button also changes how far the painted text may reach, so a repaint
// goes with it.
void Heading::refresh()
{
    m_back->setVisible(m_viewModel.selectedCalendarDate().has_value());
    update();
}

void Heading::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool day = m_viewModel.selectedCalendarDate().has_value();
    // The text ends 8 pixels before the leftmost visible button: back while a day is selected,
    // otherwise new.
    const qreal limit = (day ? m_back->x() : m_add->x()) - 8;
    qreal x = 14;
    if (!day) {
        const auto &filter = m_viewModel.selectedCalendarCategoryId();
        const auto category = filter ? m_viewModel.categoryWithId(*filter) : std::nullopt;
        const QColor color = CalendarViewStyle::categoryColor(category);
        const QRectF circle(x, height() / 2.0 - 13, 26, 26);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(color, 0.12));
        painter.drawEllipse(circle);
        Painting::paintSymbol(painter, circle.adjusted(7.5, 7.5, -7.5, -7.5),
            category ? category->iconName : QStringLiteral("calendar"), color, QFont::DemiBold);
        x += 26 + 8;
        const QFont titleFont = Painting::font(13, QFont::Bold);
        const QFont subFont = Painting::font(11);
        const qreal top = (height() - lineHeight(titleFont) - 2 - lineHeight(subFont)) / 2;
        Painting::Capsule chip;
        chip.text = QStringLiteral("时间线");
        chip.font = Painting::font(10, QFont::DemiBold);
        chip.padding = QMarginsF(4, 1, 4, 1);
        chip.radius = 4;
        chip.textColor = color;
        chip.fill = withOpacity(color, 0.12);
        const QSizeF chipSize = Painting::capsuleSize(chip);
        const QString words = title();
        // The title gives way to the chip behind it. With the limit at 200, x at 48 and a chip 40
        // wide, it gets at most 200 - 48 - 4 - 40 = 108 and is elided beyond that.
        const qreal titleWidth = std::min(
            Painting::textSize(words, titleFont).width(), limit - x - 4 - chipSize.width());
        painter.setFont(titleFont);
        painter.setPen(Theme::textPrimary());
        painter.drawText(QRectF(x, top, titleWidth + 1, lineHeight(titleFont)),
            Qt::AlignLeft | Qt::AlignVCenter, Painting::elided(words, titleFont, titleWidth + 1));
        Painting::paintCapsule(painter,
            QRectF(
                QPointF(x + titleWidth + 4, top + (lineHeight(titleFont) - chipSize.height()) / 2),
                chipSize),
            chip);
        painter.setFont(subFont);
        painter.setPen(Theme::textSecondary());
        painter.drawText(QRectF(x, top + lineHeight(titleFont) + 2, limit - x, lineHeight(subFont)),
            Qt::AlignLeft | Qt::AlignVCenter, subtitle());
        return;
    }
    const QFont titleFont = Painting::font(15, QFont::Bold);
    const QFont subFont = Painting::font(11);
    const qreal top = (height() - lineHeight(titleFont) - 3 - lineHeight(subFont)) / 2;
    const QString words = title();
    const qreal titleWidth = Painting::textSize(words, titleFont).width();
    painter.setFont(titleFont);
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRectF(x, top, titleWidth + 1, lineHeight(titleFont)),
        Qt::AlignLeft | Qt::AlignVCenter, words);
    if (showsTodayBadge()) {
        Painting::Capsule badge;
        badge.text = QStringLiteral("今天");
        badge.font = Painting::font(10, QFont::Bold);
        badge.padding = QMarginsF(6, 2, 6, 2);
        badge.radius = 4;
        badge.textColor = Theme::success();
        badge.fill = withOpacity(Theme::success(), 0.12);
        const QSizeF size = Painting::capsuleSize(badge);
        Painting::paintCapsule(painter,
            QRectF(QPointF(x + titleWidth + 6, top + (lineHeight(titleFont) - size.height()) / 2),
                size),
            badge);
    }
    painter.setFont(subFont);
    painter.setPen(Theme::textSecondary());
    painter.drawText(QRectF(x, top + lineHeight(titleFont) + 3, limit - x, lineHeight(subFont)),
        Qt::AlignLeft | Qt::AlignVCenter, subtitle());
}

// The buttons have no layout: resizeEvent() places them and refresh() picks which are visible.
// Both add buttons open the same sheet; they differ in wording and in the mode they belong to.
EmptyNotice::EmptyNotice(CalendarViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    m_add = accentPill(QStringLiteral("新建事件"), 12, this);
    m_addEvent = accentPill(QStringLiteral("添加事件"), 10, this);
    m_back = labelButton(
        QString(), 0, QFont::Normal, QStringLiteral("返回时间线"), Painting::font(11),
        QMarginsF(8, 5, 8, 5), 0, [] { return Theme::textSecondary(); },
        [] { return Theme::cardBackground(); }, [] { return Theme::strongBorder(); }, 5, this);
    connect(m_add, &QAbstractButton::clicked, this, [this] { m_viewModel.showNewEventSheet(); });
    connect(
        m_addEvent, &QAbstractButton::clicked, this, [this] { m_viewModel.showNewEventSheet(); });
    connect(m_back, &QAbstractButton::clicked, this, [this] {
        CrossFade::animate(this, [this] { m_viewModel.setSelectedCalendarDate(std::nullopt); });
    });
    Painting::repaintOnThemeChange(this);
}

QString EmptyNotice::title() const
{
    return m_viewModel.selectedCalendarDate()
        ? QStringLiteral("当天暂无排期事件")
        : CalendarTexts::emptyTimelineText(m_viewModel.selectedCalendarYear());
}

void EmptyNotice::refresh()
{
    const bool day = m_viewModel.selectedCalendarDate().has_value();
    m_add->setVisible(!day);
    m_addEvent->setVisible(day);
    m_back->setVisible(day);
    // Called directly because a change of mode alters the text height, and so the button
    // positions, without any resize. Null is fine here, as the handler does not use its event.
    resizeEvent(nullptr);
    update();
}

// The top of the vertically centred block, at least 10. With line heights 15 and 14, the day text
// takes 15 + 10 + 28 = 53; with a button of 24 the block is 151, so in a view 400 high it starts
// at 124.5. resizeEvent() and paintEvent() use the same distances and have to change together with
// this one.
qreal EmptyNotice::blockTop() const
{
    const bool day = m_viewModel.selectedCalendarDate().has_value();
    const qreal textHeight = lineHeight(Painting::font(12, QFont::DemiBold))
        + (day ? 10 + 2 * lineHeight(Painting::font(11)) : 0);
    const qreal block = 50 + 10 + textHeight + 10 + 4 + m_add->height();
    return std::max<qreal>(10, (height() - block) / 2);
}

void EmptyNotice::resizeEvent(QResizeEvent *)
{
    const bool day = m_viewModel.selectedCalendarDate().has_value();
    const qreal textHeight = lineHeight(Painting::font(12, QFont::DemiBold))
        + (day ? 10 + 2 * lineHeight(Painting::font(11)) : 0);
    const int buttonsTop = qRound(blockTop() + 50 + 10 + textHeight + 10 + 4);
    // The pair is centred as one unit with 8 between: buttons 80 and 70 wide in a width of 300
    // start at 71. The back button is then centred vertically on the other.
    if (day) {
        const int total = m_addEvent->width() + 8 + m_back->width();
        const int left = (width() - total) / 2;
        m_addEvent->move(left, buttonsTop);
        m_back->move(left + m_addEvent->width() + 8,
            buttonsTop + (m_addEvent->height() - m_back->height()) / 2);
    } else {
        m_add->move((width() - m_add->width()) / 2, buttonsTop);
    }
}

// Paints the circle and the texts from blockTop() downwards, leaving the space below them to the
// buttons that resizeEvent() placed.
void EmptyNotice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool day = m_viewModel.selectedCalendarDate().has_value();
    qreal y = blockTop();
    const QRectF circle(width() / 2.0 - 25, y, 50, 50);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::mutedSurface());
    painter.drawEllipse(circle);
    Painting::paintSymbol(painter, circle.adjusted(14, 14, -14, -14),
        day ? QStringLiteral("calendar.badge.clock") : QStringLiteral("tray"),
        Theme::textTertiary());
    y += 50 + 10;
    const QFont titleFont = Painting::font(12, QFont::DemiBold);
    painter.setFont(titleFont);
    painter.setPen(Theme::textSecondary());
    painter.drawText(QRectF(0, y, width(), lineHeight(titleFont)), Qt::AlignCenter, title());
    if (day) {
        y += lineHeight(titleFont) + 10;
        const QFont font = Painting::font(11);
        painter.setFont(font);
        painter.setPen(Theme::textTertiary());
        // Wrapped within two lines, the height that blockTop() reserves for this hint.
        painter.drawText(QRectF(20, y, width() - 40, 2 * lineHeight(font)),
            Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
            QStringLiteral("点击下方可为这一天创建排期事件，或点击返回时间线查看全部动态"));
    }
}

Footer::Footer(CalendarViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    setFixedHeight(qCeil(10 + lineHeight(Painting::font(11)) + 10));
    // No fill or outline is given, so these look like plain coloured text beside the painted
    // count.
    m_add = labelButton(
        QStringLiteral("plus"), 10, QFont::Bold, QStringLiteral("新建事件"),
        Painting::font(11, QFont::Medium), QMarginsF(0, 0, 0, 0), 4, [] { return Theme::accent(); },
        nullptr, nullptr, 0, this);
    m_addDay = labelButton(
        QStringLiteral("calendar.badge.plus"), 11, QFont::Normal, QStringLiteral("添加该日事件"),
        Painting::font(11, QFont::Medium), QMarginsF(0, 0, 0, 0), 4, [] { return Theme::accent(); },
        nullptr, nullptr, 0, this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->addStretch(1);
    row->addWidget(m_add);
    row->addWidget(m_addDay);
    connect(m_add, &QAbstractButton::clicked, this, [this] { m_viewModel.showNewEventSheet(); });
    connect(m_addDay, &QAbstractButton::clicked, this, [this] { m_viewModel.showNewEventSheet(); });
    Painting::repaintOnThemeChange(this);
}

// Counts the same list that the event list shows in this mode, so the number matches the entries
// above.
QString Footer::text() const
{
    const bool day = m_viewModel.selectedCalendarDate().has_value();
    return CalendarTexts::footerText(day,
        int(day ? m_viewModel.selectedDayEvents().size() : m_viewModel.timelineEvents().size()));
}

void Footer::refresh()
{
    const bool day = m_viewModel.selectedCalendarDate().has_value();
    m_add->setVisible(!day);
    m_addDay->setVisible(day);
    update();
}

// The tint is translucent and lets the inspector's background through; the single line on top
// separates the footer from the list.
void Footer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), withOpacity(Theme::toolbarBackground(), 0.4));
    painter.fillRect(QRect(0, 0, width(), 1), Theme::strongBorder());
    painter.setFont(Painting::font(11));
    painter.setPen(Theme::textTertiary());
    painter.drawText(
        QRectF(14, 0, width() - 28, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace CalendarInspector
