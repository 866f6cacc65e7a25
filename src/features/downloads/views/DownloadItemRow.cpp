/*
 * Paints one list row by hand and turns mouse presses on it into signals. setState supplies the
 * item and its selection flags, hover comes from enter and leave events, and both decide which
 * parts are shown. The painted buttons are not widgets: painting, tooltips and presses take their
 * places from the same rectangle methods, so a layout change there moves all three together. A
 * press is offered to the checkbox, the kind button and the quick buttons in that order, and what
 * is left goes to click, which chooses between selecting, toggling, a range and a double click.
 */
#include "features/downloads/views/DownloadItemRow.h"

#include "features/downloads/views/DownloadActionMenu.h"
#include "features/downloads/views/DownloadsLook.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "platform/FileIcons.h"
#include "platform/Symbols.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

namespace {

// The list header paints its columns with the same numbers written out, so a change here has to be
// made there too.
constexpr qreal kPadding = 16;
constexpr qreal kGap = 12;
constexpr qreal kDateWidth = 130;
constexpr qreal kSizeWidth = 80;
constexpr qreal kStripWidth = 140;
constexpr qreal kQuick = 20;

double nowSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// The hex string comes without its leading #, so FF8800 becomes #FF8800; an empty one means the
// theme's accent colour.
QColor kindColor(const DownloadKindButton &button)
{
    return button.colorHex.isEmpty() ? Theme::accent()
                                     : QColor(QStringLiteral("#") + button.colorHex);
}

QFont kindFont(const DownloadKindButton &button)
{
    return button.monospaced ? Fonts::monospaced(10, QFont::DemiBold)
                             : Painting::font(10, QFont::DemiBold);
}

} // namespace

DownloadItemRow::DownloadItemRow(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    // Without tracking, move events arrive only while a button is held, and the tooltips could not
    // follow the pointer.
    setMouseTracking(true);
    setFixedHeight(kHeight);
}

void DownloadItemRow::setState(const State &state)
{
    // Rows are reused for other items, so a first click on the old item must not pair with a click
    // on the new one. A new state for the same item keeps the pairing, because selecting it on the
    // first click also sets its state.
    if (state.item.id != m_state.item.id)
        m_clicks.reset();
    m_state = state;
    update();
}

void DownloadItemRow::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    update();
}

bool DownloadItemRow::showsCheckbox() const
{
    return m_state.isSelectionMode || m_state.isMultiSelected || m_hovered;
}

bool DownloadItemRow::showsQuickButtons() const
{
    return m_hovered || m_state.isSelected || m_state.isMultiSelected;
}

QRectF DownloadItemRow::checkboxRect() const
{
    return QRectF(kPadding, (height() - 18) / 2.0, 18, 18);
}

QRectF DownloadItemRow::stripRect() const
{
    return QRectF(width() - kPadding - kStripWidth, (height() - 20) / 2.0, kStripWidth, 20);
}

// The sum is left padding, a 10 pixel symbol, a gap, the text and right padding, and painting uses
// the same offsets. Text of 30 by 12 gives 54 by 16. Without a kind button the size is zero, which
// the other methods rely on.
QSizeF DownloadItemRow::kindButtonSize() const
{
    const auto button = DownloadItemActions::rowKindButton(m_state.item);
    if (!button)
        return QSizeF(0, 0);
    const QSizeF text = Painting::textSize(button->text, kindFont(*button));
    return QSizeF(6 + 10 + 2 + text.width() + 6, std::max<qreal>(10, text.height()) + 4);
}

QRectF DownloadItemRow::kindButtonRect() const
{
    const QSizeF size = kindButtonSize();
    const QRectF strip = stripRect();
    return QRectF(strip.right() - size.width(), strip.center().y() - size.height() / 2,
        size.width(), size.height());
}

// Three buttons of 20 with gaps of 6 take 72 pixels, ending 6 left of the kind button, or at the
// strip's end when there is none. In a row 800 wide without a kind button, the strip ends at 784
// and the buttons start at 712, 738 and 764.
QRectF DownloadItemRow::quickButtonRect(int index) const
{
    const QRectF kind = kindButtonRect();
    const qreal right = kind.width() > 0 ? kind.left() - 6 : stripRect().right();
    const qreal left = right - 3 * kQuick - 2 * 6;
    return QRectF(left + index * (kQuick + 6), stripRect().top(), kQuick, kQuick);
}

// Shift wins over everything, then selection mode turns a plain click into a toggle. Only a click
// that selects is counted for the double click.
void DownloadItemRow::click(double now, bool shift)
{
    if (shift) {
        emit shiftRequested();
        return;
    }
    if (m_state.isSelectionMode) {
        emit toggleRequested();
        return;
    }
    const bool opens = m_clicks.click(now);
    // Directly connected slots of selectRequested run at once and may destroy this row, so the
    // second signal is sent only if it still exists.
    QPointer<DownloadItemRow> self(this);
    emit selectRequested();
    if (opens && self)
        emit doubleClickRequested();
}

void DownloadItemRow::pressCheckbox(bool shift)
{
    if (shift)
        emit shiftRequested();
    else
        emit toggleRequested();
}

void DownloadItemRow::fillMenu(QMenu &menu)
{
    fillDownloadActionMenu(menu,
        DownloadItemActions::rowMenu(
            m_state.item, m_state.isMultiSelected, m_state.multiSelectedCount),
        this, [this](DownloadItemAction what) { emit actionRequested(what); });
}

void DownloadItemRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void DownloadItemRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void DownloadItemRow::mouseMoveEvent(QMouseEvent *event)
{
    // The tooltips of the painted buttons.
    const QPointF at = event->position();
    QString tip;
    if (showsCheckbox() && checkboxRect().contains(at)) {
        tip = m_state.isMultiSelected ? QStringLiteral("取消选择")
                                      : QStringLiteral("多选此项 (按住 Shift 可范围多选)");
    } else if (kindButtonRect().contains(at)) {
        // A missing kind button has a zero-size rectangle, which contains no point, so the
        // optional holds a value whenever this line runs.
        tip = DownloadItemActions::rowKindButton(m_state.item)->tooltip;
    } else if (showsQuickButtons()) {
        const QList<DownloadActionEntry> quick = DownloadItemActions::rowQuickActions();
        for (int i = 0; i < quick.size(); ++i) {
            if (quickButtonRect(i).contains(at))
                tip = quick.at(i).title;
        }
    }
    // Set on every move, so an empty tip clears the one from the button just left.
    setToolTip(tip);
    QWidget::mouseMoveEvent(event);
}

void DownloadItemRow::mousePressEvent(QMouseEvent *event)
{
    // The base class ignores the press, so it goes on to the parent; the context menu has its own
    // event.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF at = event->position();
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier)
        || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    if (showsCheckbox() && checkboxRect().contains(at)) {
        pressCheckbox(shift);
        return;
    }
    if (const auto kind = DownloadItemActions::rowKindButton(m_state.item);
        kind && kindButtonRect().contains(at)) {
        emit actionRequested(kind->action);
        return;
    }
    // Quick buttons are tested only while they are painted, so a press on their empty place counts
    // as a click on the row.
    if (showsQuickButtons()) {
        const QList<DownloadActionEntry> quick = DownloadItemActions::rowQuickActions();
        for (int i = 0; i < quick.size(); ++i) {
            if (quickButtonRect(i).contains(at)) {
                emit actionRequested(quick.at(i).action);
                return;
            }
        }
    }
    click(nowSeconds(), shift);
}

void DownloadItemRow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    fillMenu(menu);
    menu.exec(event->globalPos());
}

void DownloadItemRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, a border one pixel wide lies on whole pixels and is not
    // blurred or cut off.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill;
    // The first match wins: checked, then single selection, then hover, so a checked row keeps its
    // tint under the pointer.
    if (m_state.isMultiSelected)
        fill = Painting::withOpacity(Theme::accentSoft(), 0.35);
    else if (m_state.isSelected)
        fill = Theme::selectedBackground();
    else if (m_hovered)
        fill = Theme::hoverBackground();
    else
        fill = Theme::cardBackground();
    Painting::paintRoundedRect(painter, shape, 4, fill,
        m_state.isMultiSelected ? Theme::accent() : QColor(), m_state.isMultiSelected ? 1 : 0);

    // The leading slot: the checkbox, or the file's icon.
    const QRectF slot = checkboxRect();
    if (showsCheckbox()) {
        Painting::paintSymbol(painter, slot,
            m_state.isMultiSelected ? QStringLiteral("checkmark.circle.fill")
                                    : QStringLiteral("circle"),
            m_state.isMultiSelected ? Theme::accent() : Theme::textTertiary(), QFont::Bold);
    } else {
        FileIcons::icon(m_state.item.path(), m_state.item.isDirectory)
            .paint(&painter, slot.toRect());
    }

    // Date and size columns.
    const qreal stripLeft = width() - kPadding - kStripWidth;
    const QRectF size(stripLeft - kGap - kSizeWidth, 0, kSizeWidth, height());
    const QRectF date(size.left() - kGap - kDateWidth, 0, kDateWidth, height());
    painter.setFont(Fonts::monospaced(11));
    painter.setPen(Theme::textSecondary());
    painter.drawText(date, Qt::AlignRight | Qt::AlignVCenter, m_state.item.formattedDate());
    painter.drawText(size, Qt::AlignRight | Qt::AlignVCenter, m_state.item.formattedSize());

    // The name and the category tag.
    const bool marked = m_state.isSelected || m_state.isMultiSelected;
    const QFont nameFont = Painting::font(12, marked ? QFont::DemiBold : QFont::Normal);
    const QFont tagFont = Painting::font(9, QFont::Medium);
    const QString tag = m_state.item.isDirectory ? EnumText::label(DownloadCategory::folders)
                                                 : EnumText::label(m_state.item.category);
    const QSizeF tagText = Painting::textSize(tag, tagFont);
    const QSizeF tagSize(tagText.width() + 8, tagText.height() + 2);
    const qreal nameLeft = slot.right() + 8;
    // Room for the name once the tag and the gaps are taken off. With 800 pixels the date starts
    // at 410 and the name at 42, so a tag 40 wide leaves 410 - 12 - 42 - 8 - 40 = 308. A narrow
    // row gives zero rather than a negative width.
    const qreal nameRoom = std::max<qreal>(0, date.left() - kGap - nameLeft - 8 - tagSize.width());
    const QString name
        = QFontMetricsF(nameFont).elidedText(m_state.item.name, Qt::ElideMiddle, nameRoom);
    // A short name uses only its own width, so the tag follows the text instead of standing at the
    // column's end.
    const qreal nameWidth = std::min(nameRoom, Painting::textSize(name, nameFont).width());
    painter.setFont(nameFont);
    painter.setPen(marked ? Theme::accent() : Theme::textPrimary());
    painter.drawText(
        QRectF(nameLeft, 0, nameWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, name);
    const QColor categoryColor = DownloadEnums::color(m_state.item.category);
    const QRectF tagRect(nameLeft + nameWidth + 8, (height() - tagSize.height()) / 2,
        tagSize.width(), tagSize.height());
    Painting::paintRoundedRect(painter, tagRect, 3, Painting::withOpacity(categoryColor, 0.12));
    painter.setFont(tagFont);
    painter.setPen(categoryColor);
    painter.drawText(tagRect, Qt::AlignCenter, tag);

    // The quick buttons, then the kind button at the strip's right end.
    if (showsQuickButtons()) {
        const QList<DownloadActionEntry> quick = DownloadItemActions::rowQuickActions();
        for (int i = 0; i < quick.size(); ++i) {
            const QRectF button = quickButtonRect(i);
            Painting::paintRoundedRect(
                painter, button, 4, Painting::withOpacity(Theme::mutedSurface(), 0.5));
            const QColor color = quick.at(i).isDestructive
                ? Painting::withOpacity(DownloadsLook::systemRed(), 0.8)
                : Theme::textSecondary();
            Painting::paintSymbol(
                painter, button.adjusted(4.5, 4.5, -4.5, -4.5), quick.at(i).symbol, color);
        }
    }
    if (const auto kind = DownloadItemActions::rowKindButton(m_state.item)) {
        const QRectF button = kindButtonRect();
        const QColor color = kindColor(*kind);
        Painting::paintRoundedRect(painter, button, 4,
            kind->colorHex.isEmpty() ? Theme::accentSoft() : Painting::withOpacity(color, 0.12));
        Painting::paintSymbol(painter, QRectF(button.left() + 6, button.center().y() - 5, 10, 10),
            kind->symbol, color, QFont::DemiBold);
        painter.setFont(kindFont(*kind));
        painter.setPen(color);
        // The text starts at 18, the sum of the 6, 10 and 2 in kindButtonSize.
        painter.drawText(
            button.adjusted(18, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, kind->text);
    }
}
