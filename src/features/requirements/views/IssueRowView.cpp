/*
 * Draws one board row by hand and hosts three child widgets on it: a priority badge, a status
 * badge and the "more" button. bind() stores the row item, and painting, hit tests, tooltips and
 * menus all read it back from m_row, so nothing here is meaningful until a row is bound. Edits and
 * clicks go straight to the view model; the row itself changes no issue and shows a new value once
 * it is bound again. Selection is asked from the view model at paint time, while hover is kept
 * here and shared with the "more" button's painter.
 */
#include "features/requirements/views/IssueRowView.h"

#include "features/requirements/RequirementsViewModel.h"
#include "features/requirements/views/PriorityBadge.h"
#include "features/requirements/views/StatusBadge.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "platform/Symbols.h"

#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// Columns from the left: 14 margin, 20 priority, 12 gap, 72 identifier, 12 gap, title; from the
// right: 14 margin, 24 "more", 12 gap, 110 status, 16 minimum gap. titleRect(), layoutChildren()
// and paintEvent() each add these up themselves, so a new column has to be entered in all three.
constexpr qreal kPaddingH = 14;
constexpr qreal kSpacing = 12;
constexpr qreal kPriorityWidth = 20;
constexpr qreal kIdentifierWidth = 72;
constexpr qreal kStatusWidth = 110;
constexpr qreal kMoreWidth = 24;
constexpr qreal kMinSpacer = 16;
constexpr qreal kRadius = 6;

QFont identifierFont()
{
    return Fonts::monospaced(11, QFont::Bold);
}

QFont titleFont()
{
    return Painting::font(13, QFont::Medium);
}

} // namespace

IssueRowView::IssueRowView(RequirementsViewModel &viewModel, QWidget *parent)
    : BoardRowWidget(parent)
    , m_viewModel(viewModel)
{
    setCursor(Qt::PointingHandCursor);
    m_priority = new PriorityBadge(IssuePriority::none, true, this);
    m_status = new StatusBadge(IssueStatus::todo, true, this);
    connect(m_priority, &PriorityBadge::prioritySelected, this, [this](IssuePriority priority) {
        // Copied first, because the call may lead to a new bind(), which overwrites m_row while
        // the argument would still refer into it.
        const Issue issue = m_row.issue;
        m_viewModel.updateIssuePriority(issue, priority);
    });
    connect(m_status, &StatusBadge::statusSelected, this, [this](IssueStatus status) {
        const Issue issue = m_row.issue;
        m_viewModel.updateIssueStatus(issue, status);
    });
    m_more = new PaintedButton(
        QSize(int(kMoreWidth), 20),
        [this](QPainter &painter, const QRectF &rect, bool) {
            // Reads the row's hover state, not the button's own, so the dots brighten as soon as
            // the pointer is anywhere on the row.
            painter.setOpacity(m_hovered ? 1.0 : 0.3);
            Painting::paintSymbol(painter,
                QRectF(rect.center().x() - 6, rect.center().y() - 6, 12, 12),
                QStringLiteral("ellipsis"), Theme::textSecondary());
        },
        this);
    m_more->setToolTip(QStringLiteral("更多操作"));
    m_more->setMenuBuilder([this](QMenu &menu) {
        const QColor iconColor = menu.palette().color(QPalette::Text);
        // The actions capture this copy, so they act on the issue the menu was built for even if
        // the row is bound to another one while the menu is open.
        const Issue issue = m_row.issue;
        QAction *open
            = menu.addAction(QIcon(Symbols::pixmap(QStringLiteral("pencil"), 16, iconColor)),
                QStringLiteral("查看详情与编辑"));
        connect(
            open, &QAction::triggered, this, [this, issue] { m_viewModel.openIssueDetail(issue); });
        menu.addSeparator();
        QAction *remove
            = menu.addAction(QIcon(Symbols::pixmap(QStringLiteral("trash"), 16, Theme::danger())),
                QStringLiteral("删除需求"));
        connect(remove, &QAction::triggered, this,
            [this, issue] { m_viewModel.setIssuePendingDeletion(issue); });
    });
    Painting::repaintOnThemeChange(this);
}

// m_row is set before the rest because painting reads it. The layout runs again since the status
// badge's size hint can differ from one status to the next.
void IssueRowView::bind(const RequirementsRowItem &row)
{
    m_row = row;
    m_priority->setPriority(row.issue.priority);
    m_status->setStatus(row.issue.status);
    layoutChildren();
    update();
}

// Compared by id, so the row stays selected when the two copies of the issue differ in other
// fields. No selected issue means false.
bool IssueRowView::isSelected() const
{
    const auto &selected = m_viewModel.selectedIssue();
    return selected && selected->id == m_row.issue.id;
}

QColor IssueRowView::backgroundColor() const
{
    if (isSelected())
        return Theme::selectedBackground();
    return m_hovered ? Theme::hoverBackground() : Theme::cardBackground();
}

QColor IssueRowView::borderColor() const
{
    return isSelected() ? Painting::withOpacity(Theme::accent(), 0.3)
                        : Painting::withOpacity(Theme::strongBorder(), 0.5);
}

QColor IssueRowView::titleColor() const
{
    return isTitleStruckThrough() ? Theme::textTertiary() : Theme::textPrimary();
}

// The space left between the fixed columns. At a width of 600 it starts at 130 and ends at 600 −
// 176 = 424, so 294 remain; at 300 the end (124) would lie before the start, and the width is held
// at 0.
QRectF IssueRowView::titleRect() const
{
    const qreal left = kPaddingH + kPriorityWidth + kSpacing + kIdentifierWidth + kSpacing;
    const qreal right = width() - kPaddingH - kMoreWidth - kSpacing - kStatusWidth - kMinSpacer;
    return QRectF(left, 0, std::max<qreal>(0, right - left), height());
}

QRectF IssueRowView::identifierRect() const
{
    return QRectF(kPaddingH + kPriorityWidth + kSpacing, 0, kIdentifierWidth, height());
}

bool IssueRowView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (identifierRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), identifierToolTip(), this);
        else
            QToolTip::hideText();
        // Handled also off the identifier, so the event does not go on to the base class or a
        // parent that might show a tooltip of its own.
        return true;
    }
    return BoardRowWidget::event(event);
}

void IssueRowView::layoutChildren()
{
    const int centreY = height() / 2;
    m_priority->setGeometry(int(kPaddingH), centreY - 10, 20, 20);
    // The badge takes its own width and sits at the left of the 110 column, so badges line up on
    // their left edges down the board.
    const QSize status = m_status->sizeHint();
    const int statusX = int(width() - kPaddingH - kMoreWidth - kSpacing - kStatusWidth);
    m_status->setGeometry(statusX, centreY - status.height() / 2, status.width(), status.height());
    m_more->setGeometry(int(width() - kPaddingH - kMoreWidth), centreY - 10, int(kMoreWidth), 20);
}

void IssueRowView::resizeEvent(QResizeEvent *)
{
    layoutChildren();
}

void IssueRowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-wide border on pixels; on the bare rect half of it would
    // be clipped at the widget's edge.
    Painting::paintRoundedRect(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius,
        backgroundColor(), borderColor(), 1);

    // Identifier chip, leading-aligned in its 72 points.
    const QFont idFont = identifierFont();
    const qreal idX = kPaddingH + kPriorityWidth + kSpacing;
    const QSizeF idText = Painting::textSize(m_row.issue.identifier, idFont);
    // The chip hugs its text plus 6 of padding on each side, up to the column. Text 50 wide gives
    // a chip of 62; text 70 wide would need 82, gets 72, and is elided to the 60 inside.
    const qreal chipWidth = std::min(kIdentifierWidth, idText.width() + 12);
    const QRectF chip(
        idX, height() / 2.0 - (idText.height() + 4) / 2, chipWidth, idText.height() + 4);
    Painting::paintRoundedRect(painter, chip, 4, QColor(0, 0, 0, 10));
    painter.setFont(idFont);
    painter.setPen(Theme::codeText());
    painter.drawText(chip.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
        Painting::elided(m_row.issue.identifier, idFont, chip.width() - 12));

    QFont font = titleFont();
    font.setStrikeOut(isTitleStruckThrough());
    const QRectF title = titleRect();
    painter.setFont(font);
    painter.setPen(titleColor());
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        Painting::elided(m_row.issue.title, font, title.width()));
}

// Acts on release, and only inside the row, so dragging off before letting go cancels the click.
void IssueRowView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    const Issue issue = m_row.issue;
    m_viewModel.openIssueDetail(issue);
}

void IssueRowView::enterEvent(QEnterEvent *)
{
    setHovered(true);
}

void IssueRowView::leaveEvent(QEvent *)
{
    setHovered(false);
}

// The "more" button needs its own update() because its opacity depends on m_hovered. An unchanged
// state returns early and repaints nothing.
void IssueRowView::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    update();
    m_more->update();
}
