/*
 * Paints one logged time entry as a card and turns clicks on it into calls on the shared view
 * model. The row holds its own copy of the entry but reads selection and the current time from the
 * view model when needed, so a repaint is enough to show a change of either. The texts and tags
 * are drawn in one paint pass, while the play and menu buttons are child widgets placed by hand
 * from the same spacing constants. The height hint repeats the line heights and gaps of the paint
 * pass, so the two have to change together.
 */
#include "features/timetracker/views/TimeEntryRowView.h"

#include "features/timetracker/TimeTrackerFormat.h"
#include "features/timetracker/TimeTrackerViewModel.h"
#include "features/timetracker/views/TimeTrackerWidgets.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "state/KeloState.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

using Painting::withOpacity;

namespace {

// These measures are shared by sizeHint(), placeButtons() and paintEvent(); changing one moves the
// buttons and the space kept free for them together.
constexpr qreal kPaddingX = 16;
constexpr qreal kPaddingY = 10;
constexpr qreal kSpacing = 12;
constexpr qreal kPlay = 28;
constexpr qreal kMenu = 20;

QFont titleFont()
{
    return Painting::font(13, QFont::Medium);
}
QFont projectFont()
{
    return Painting::font(11, QFont::DemiBold);
}
QFont smallFont()
{
    return Painting::font(10.5);
}
QFont tagFont()
{
    return Painting::font(10, QFont::Medium);
}
QFont durationFont()
{
    return Fonts::monospaced(13, QFont::Bold);
}
QFont rangeFont()
{
    return Fonts::monospaced(11);
}

qreal lineHeight(const QFont &font)
{
    return QFontMetricsF(font).height();
}

} // namespace

TimeEntryRowView::TimeEntryRowView(const TimeEntry &entry, KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_entry(entry)
    , m_state(state)
    , m_viewModel(state.viewModel<TimeTrackerViewModel>())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // The button has no hover look of its own: the painter reads the row's m_hovered, so the soft
    // circle appears as soon as the pointer is anywhere on the row.
    m_play = new PaintedButton(
        QSize(int(kPlay), int(kPlay)),
        [this](QPainter &painter, const QRectF &rect, bool) {
            if (m_hovered) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(Theme::accentSoft());
                painter.drawEllipse(rect);
            }
            QRectF play(0, 0, 12, 12);
            // The triangle is shifted half a pixel to the right of the exact centre.
            play.moveCenter(rect.center() + QPointF(0.5, 0));
            Painting::paintSymbol(painter, play, QStringLiteral("play.fill"), Theme::accent());
        },
        this);
    // No layout manages the two buttons, so each gets its size here and its position in
    // placeButtons().
    m_play->resize(m_play->sizeHint());
    m_play->setToolTip(QStringLiteral("以当前条目的内容继续计时"));
    connect(m_play, &QAbstractButton::clicked, this, &TimeEntryRowView::continueTiming);
    m_more = new PaintedButton(
        QSize(int(kMenu), int(kMenu)),
        [this](QPainter &painter, const QRectF &rect, bool) {
            const QColor colour = m_hovered || isSelected()
                ? Theme::textSecondary()
                : withOpacity(Theme::textTertiary(), 0.6);
            Painting::paintSymbol(
                painter, rect.adjusted(4, 4, -4, -4), QStringLiteral("ellipsis"), colour);
        },
        this);
    m_more->resize(m_more->sizeHint());
    // popup() returns at once, and the menu deletes itself on closing, so nothing here keeps a
    // pointer to it.
    connect(m_more, &QAbstractButton::clicked, this,
        [this] { createMenu(false)->popup(m_more->mapToGlobal(QPoint(0, m_more->height() + 2))); });
    Painting::repaintOnThemeChange(this);
}

// Swaps the copy and repaints. Neither the height hint nor the button positions depend on the
// entry, so no new layout is needed.
void TimeEntryRowView::setEntry(const TimeEntry &entry)
{
    m_entry = entry;
    update();
}

// The entry is compared by id, so an edited copy still matches. The drawer flag is checked as
// well, because a remembered selection alone must not highlight the row.
bool TimeEntryRowView::isSelected() const
{
    const auto &selected = m_viewModel.selectedTimeEntry();
    return selected && selected->id == m_entry.id && m_viewModel.isTimeEntryDetailDrawerOpen();
}

// An entry without an end time is still running and is measured up to the view model's now:
// started at 1000 with now at 1065, it shows 65 seconds. A start later than the end counts as 0
// instead of giving a negative duration.
QString TimeEntryRowView::durationText() const
{
    const double end = m_entry.endTime ? *m_entry.endTime : m_viewModel.now();
    return TimeTrackerFormat::formatClockDuration(std::max(0.0, end - m_entry.startTime));
}

QString TimeEntryRowView::titleText() const
{
    return m_entry.description.isEmpty() ? QStringLiteral("未命名事项") : m_entry.description;
}

QWidget *TimeEntryRowView::playButton() const
{
    return m_play;
}

QWidget *TimeEntryRowView::menuButton() const
{
    return m_more;
}

void TimeEntryRowView::openDetails()
{
    m_viewModel.openDetailDrawer(m_entry);
}

// The entry is handed over before the sheet is flagged open, because the sheet's key and its
// constructor both read the editing entry.
void TimeEntryRowView::openQuickEdit()
{
    m_viewModel.setEditingTimeEntry(m_entry);
    m_viewModel.setEditingTimeEntrySheetOpen(true);
}

// Passes on the content only, without the old start and end, so the recorded entry keeps its own
// times.
void TimeEntryRowView::continueTiming()
{
    m_viewModel.startTimer(
        m_entry.description, m_entry.projectId, m_entry.tags, m_entry.isBillable);
}

void TimeEntryRowView::removeEntry()
{
    m_viewModel.deleteEntry(m_entry.id);
}

// Builds the menu without showing it; the caller pops it up. The flag only changes two captions,
// the actions are the same. The menu is a child of the row, so it goes with the row if it has not
// been closed before.
QMenu *TimeEntryRowView::createMenu(bool contextMenu)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    using TimeTrackerWidgets::addMenuAction;
    connect(
        addMenuAction(*menu, QStringLiteral("查看事件详情与明细"), QStringLiteral("sidebar.right")),
        &QAction::triggered, this, &TimeEntryRowView::openDetails);
    connect(addMenuAction(*menu, QStringLiteral("快捷弹窗编辑"), QStringLiteral("pencil")),
        &QAction::triggered, this, &TimeEntryRowView::openQuickEdit);
    connect(addMenuAction(*menu,
                contextMenu ? QStringLiteral("继续计时") : QStringLiteral("继续此计时"),
                QStringLiteral("play.circle")),
        &QAction::triggered, this, &TimeEntryRowView::continueTiming);
    menu->addSeparator();
    connect(addMenuAction(*menu, contextMenu ? QStringLiteral("删除") : QStringLiteral("删除记录"),
                QStringLiteral("trash"), false, Theme::danger()),
        &QAction::triggered, this, &TimeEntryRowView::removeEntry);
    return menu;
}

// The width is only a hint, as the row expands sideways; the height is fixed. With line heights of
// 16 (title, duration), 14 (project, range) and 12 (tag), the text needs 16 + 5 + 15 = 36 and the
// time 16 + 3 + 14 = 33, so the row is 20 + 36 = 56 high.
QSize TimeEntryRowView::sizeHint() const
{
    const qreal text = lineHeight(titleFont()) + 5
        + std::max(lineHeight(projectFont()), lineHeight(tagFont()) + 3);
    const qreal time = lineHeight(durationFont()) + 3 + lineHeight(rangeFont());
    return QSize(400, qCeil(kPaddingY * 2 + std::max({ text, time, kPlay })));
}

// The wider of the two time lines sets the block's width. It is measured anew on each paint, so a
// growing clock takes its room from the text on the left.
qreal TimeEntryRowView::timeBlockWidth() const
{
    return std::max(Painting::textSize(durationText(), durationFont()).width(),
        Painting::textSize(m_entry.timeRangeText(), rangeFont()).width());
}

// Works inwards from the right edge. In a row 400 wide the content ends at 384, the menu button
// starts at 364 and the play button at 324.
void TimeEntryRowView::placeButtons()
{
    const qreal right = width() - kPaddingX;
    m_more->move(int(right - kMenu), int((height() - kMenu) / 2));
    m_play->move(int(right - kMenu - kSpacing - kPlay), int((height() - kPlay) / 2));
}

void TimeEntryRowView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

// Qt sends no leave event to the row while the pointer moves onto one of its child buttons, so the
// row stays hovered over them.
void TimeEntryRowView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    update();
    // Both buttons choose their look from m_hovered, so they are repainted with the row.
    m_play->update();
    m_more->update();
}

void TimeEntryRowView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    update();
    m_play->update();
    m_more->update();
}

// Acts on release, and only inside the row, so a press can be called off by dragging away. The
// child buttons handle their own left clicks, which therefore do not open the drawer.
void TimeEntryRowView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openDetails();
}

void TimeEntryRowView::contextMenuEvent(QContextMenuEvent *event)
{
    createMenu(true)->popup(event->globalPos());
}

// Lays out from the right: the time block takes the width it needs and the title line and project
// line share what is left.
void TimeEntryRowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Selection wins over hover, so a selected row keeps its fill under the pointer.
    const bool selected = isSelected();
    const QColor fill = selected ? Theme::selectedBackground()
        : m_hovered              ? Theme::hoverBackground()
                                 : Theme::cardBackground();
    const QColor stroke = selected ? withOpacity(Theme::accent(), 0.4) : Theme::strongBorder();
    // The inset of half a pixel puts the 1 px outline on whole pixels and inside the widget.
    Painting::paintRoundedRect(
        painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, fill, stroke, 1);

    // The time block, right-aligned before the play button.
    const qreal timeRight = width() - kPaddingX - kMenu - kSpacing - kPlay - kSpacing;
    // In a row 400 wide, the time block ends at 312, which is 12 px before the play button at 324.
    const qreal timeWidth = timeBlockWidth();
    const qreal timeHeight = lineHeight(durationFont()) + 3 + lineHeight(rangeFont());
    qreal y = (height() - timeHeight) / 2;
    painter.setFont(durationFont());
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRectF(timeRight - timeWidth, y, timeWidth, lineHeight(durationFont())),
        Qt::AlignRight | Qt::AlignVCenter, durationText());
    y += lineHeight(durationFont()) + 3;
    painter.setFont(rangeFont());
    painter.setPen(Theme::textTertiary());
    painter.drawText(QRectF(timeRight - timeWidth, y, timeWidth, lineHeight(rangeFont())),
        Qt::AlignRight | Qt::AlignVCenter, m_entry.timeRangeText());

    // The text block.
    const qreal left = kPaddingX;
    const qreal textRight = timeRight - timeWidth - kSpacing;
    const qreal metaHeight = std::max(lineHeight(projectFont()), lineHeight(tagFont()) + 3);
    const qreal blockHeight = lineHeight(titleFont()) + 5 + metaHeight;
    y = (height() - blockHeight) / 2;
    const QString title = titleText();
    // The billable mark needs a gap of 8 and its own 11 px, which are taken from the title before
    // it is elided.
    const qreal billableRoom = m_entry.isBillable ? 8 + 11 : 0;
    // With left at 16 and textRight at 230, a billable title may use 230 - 16 - 19 = 195: one of
    // 150 keeps its width, one of 260 is elided to fit. A very narrow row gives 0, not a negative
    // width.
    const qreal titleWidth = std::min(Painting::textSize(title, titleFont()).width(),
        std::max<qreal>(0, textRight - left - billableRoom));
    painter.setFont(titleFont());
    painter.setPen(m_entry.description.isEmpty() ? Theme::textTertiary() : Theme::textPrimary());
    painter.drawText(QRectF(left, y, titleWidth + 1, lineHeight(titleFont())),
        Qt::AlignLeft | Qt::AlignVCenter, Painting::elided(title, titleFont(), titleWidth + 1));
    if (m_entry.isBillable) {
        Painting::paintSymbol(painter,
            QRectF(left + titleWidth + 8, y + (lineHeight(titleFont()) - 11) / 2, 11, 11),
            QStringLiteral("dollarsign.circle.fill"), Theme::success());
    }

    y += lineHeight(titleFont()) + 5;
    const qreal mid = y + metaHeight / 2;
    painter.save();
    // Project, client and tags are drawn at full width and simply cut off at the time block. The
    // clip is bounded by save() and restore(), so it does not outlive this line of the card.
    painter.setClipRect(QRectF(left, y - 1, std::max<qreal>(0, textRight - left), metaHeight + 2));
    qreal x = left;
    // An empty project name is treated like a missing one and gives the "无项目" mark below.
    const bool hasProject = m_entry.projectName && !m_entry.projectName->isEmpty();
    if (hasProject) {
        const QColor colour = m_entry.projectColorHex
            ? TimeTrackerWidgets::projectColor(*m_entry.projectColorHex)
            : Theme::textTertiary();
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(x, mid - 3, 6, 6));
        x += 6 + 4;
        const qreal nameWidth = Painting::textSize(*m_entry.projectName, projectFont()).width();
        painter.setFont(projectFont());
        painter.setPen(colour);
        painter.drawText(QRectF(x, y, nameWidth + 1, metaHeight), Qt::AlignLeft | Qt::AlignVCenter,
            *m_entry.projectName);
        x += nameWidth;
        if (m_entry.clientName && !m_entry.clientName->isEmpty()) {
            const QString client = QStringLiteral("· ") + *m_entry.clientName;
            x += 4;
            const qreal clientWidth = Painting::textSize(client, smallFont()).width();
            painter.setFont(smallFont());
            painter.setPen(Theme::textTertiary());
            painter.drawText(QRectF(x, y, clientWidth + 1, metaHeight),
                Qt::AlignLeft | Qt::AlignVCenter, client);
            x += clientWidth;
        }
    } else {
        painter.setPen(QPen(Theme::textTertiary(), 1));
        painter.setBrush(Qt::NoBrush);
        // The hollow circle with its 1 px pen fills the same 6 px box as the project dot, so the
        // text after it starts at the same place.
        painter.drawEllipse(QRectF(x + 0.5, mid - 2.5, 5, 5));
        x += 6 + 4;
        const QString none = QStringLiteral("无项目");
        const qreal noneWidth = Painting::textSize(none, smallFont()).width();
        painter.setFont(smallFont());
        painter.setPen(Theme::textTertiary());
        painter.drawText(
            QRectF(x, y, noneWidth + 1, metaHeight), Qt::AlignLeft | Qt::AlignVCenter, none);
        x += noneWidth;
    }
    if (!m_entry.tags.isEmpty()) {
        x += 10;
        for (const QString &tag : m_entry.tags) {
            const QString text = QStringLiteral("#") + tag;
            const QSizeF size = Painting::textSize(text, tagFont());
            // Each chip is 5 px wider than its text on both sides and 3 px higher, the 3 px that
            // metaHeight allows for. The next chip starts 4 px after it.
            const QRectF chip(
                x, mid - (size.height() + 3) / 2, size.width() + 10, size.height() + 3);
            Painting::paintRoundedRect(painter, chip, 3, Theme::mutedSurface());
            painter.setFont(tagFont());
            painter.setPen(Theme::textSecondary());
            painter.drawText(chip, Qt::AlignCenter, text);
            x = chip.right() + 4;
        }
    }
    painter.restore();
}
