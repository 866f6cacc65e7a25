#include "features/downloads/views/FileGridCard.h"

#include "features/downloads/DownloadManagerService.h"
#include "features/downloads/views/DownloadActionMenu.h"
#include "features/downloads/views/DownloadsLook.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "platform/FileIcons.h"
#include "platform/Symbols.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextLayout>

namespace {

constexpr qreal kQuickButton = 16;
constexpr qreal kQuickSpacing = 3;
constexpr qreal kQuickInset = 3;
constexpr qreal kCheckbox = 18;

double nowSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// At most two centred lines of name in width, the second cut with an ellipsis.
QStringList nameLines(const QString &name, const QFont &font, qreal width)
{
    QTextLayout layout(name.left(Painting::kMaxLineLength), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines.append(name.mid(line.textStart(), line.textLength()));
        if (lines.size() == 2 && line.textStart() + line.textLength() < name.size())
            lines.last() = Painting::elided(name.mid(line.textStart()), font, width);
    }
    layout.endLayout();
    return lines;
}

} // namespace

FileGridCard::FileGridCard(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    resize(sizeHint());
}

QSize FileGridCard::sizeHint() const
{
    return QSize(122 + 2 * kMargin, 132 + 2 * kMargin);
}

void FileGridCard::setState(const State &state)
{
    const bool sameItem = state.item.id == m_state.item.id
        && state.item.modificationDate == m_state.item.modificationDate;
    m_state = state;
    if (!sameItem) {
        m_thumbnail = QImage();
        m_clicks.reset();
        loadThumbnail();
    }
    setToolTip(QString());
    update();
}

void FileGridCard::loadThumbnail()
{
    if (m_state.item.category != DownloadCategory::images || m_state.item.isDirectory)
        return;
    const QString id = m_state.item.id;
    const QPointer<FileGridCard> self(this);
    DownloadManagerService::loadThumbnail(
        m_state.item.localPath(), 360, this, [self, id](const QImage &image) {
            // A card reused for another entry meanwhile keeps its own picture.
            if (!self || self->m_state.item.id != id || image.isNull())
                return;
            self->m_thumbnail = image;
            self->update();
        });
}

void FileGridCard::click(double now, bool shift)
{
    if (shift) {
        emit shiftRequested();
        return;
    }
    if (m_state.isSelectionMode) {
        emit toggleRequested();
        return;
    }
    // Copies: a handler may reuse this card for another entry.
    const bool opens = m_clicks.click(now);
    QPointer<FileGridCard> self(this);
    emit selectRequested();
    if (opens && self)
        emit doubleClickRequested();
}

void FileGridCard::pressCheckbox(bool shift)
{
    if (shift)
        emit shiftRequested();
    else
        emit toggleRequested();
}

void FileGridCard::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    update();
}

bool FileGridCard::showsCheckbox() const
{
    return m_state.isSelectionMode || m_state.isMultiSelected || m_hovered;
}

bool FileGridCard::showsQuickBar() const
{
    return m_hovered && !m_state.isSelectionMode;
}

QList<DownloadActionEntry> FileGridCard::quickBar() const
{
    return showsQuickBar() ? DownloadItemActions::quickActions(m_state.item)
                           : QList<DownloadActionEntry>();
}

QRectF FileGridCard::cardRect() const
{
    return QRectF(kMargin, kMargin, 122, 132);
}

// The thumbnail area: 110 wide, 60 high, at the top of the centred column; the 80 × 60 base lies
// against its right edge.
QRectF FileGridCard::baseRect() const
{
    const QRectF card = cardRect();
    const qreal columnHeight = 60 + 6 + 28 + 6 + 13;
    const qreal top = card.top() + 6 + (120 - columnHeight) / 2;
    return QRectF(card.left() + 6 + 110 - 80, top, 80, 60);
}

QRectF FileGridCard::checkboxRect() const
{
    const QRectF base = baseRect();
    return QRectF(cardRect().left() + 6 + 4, base.top() + 4, kCheckbox, kCheckbox);
}

QRectF FileGridCard::quickButtonRect(int index) const
{
    const QList<DownloadActionEntry> buttons = DownloadItemActions::quickActions(m_state.item);
    const qreal width
        = 2 * kQuickInset + buttons.size() * kQuickButton + (buttons.size() - 1) * kQuickSpacing;
    const QRectF base = baseRect();
    const qreal left = base.right() - width + kQuickInset;
    return QRectF(left + index * (kQuickButton + kQuickSpacing), base.top() + kQuickInset,
        kQuickButton, kQuickButton);
}

void FileGridCard::fillMenu(QMenu &menu)
{
    fillDownloadActionMenu(menu,
        DownloadItemActions::gridMenu(
            m_state.item, m_state.isMultiSelected, m_state.multiSelectedCount),
        this, [this](DownloadItemAction what) { emit actionRequested(what); });
}

void FileGridCard::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void FileGridCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void FileGridCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF at = event->position();
    const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier)
        || event->modifiers().testFlag(Qt::ShiftModifier);
    if (showsQuickBar()) {
        const QList<DownloadActionEntry> buttons = quickBar();
        for (int i = 0; i < buttons.size(); ++i) {
            if (quickButtonRect(i).contains(at)) {
                emit actionRequested(buttons.at(i).action);
                return;
            }
        }
    }
    if (showsCheckbox() && checkboxRect().contains(at)) {
        pressCheckbox(shift);
        return;
    }
    if (!cardRect().contains(at)) {
        event->ignore();
        return;
    }
    click(nowSeconds(), shift);
}

void FileGridCard::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    fillMenu(menu);
    menu.exec(event->globalPos());
}

void FileGridCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF card = cardRect();
    const bool marked = m_state.isSelected || m_state.isMultiSelected;

    QColor fill;
    QColor outline;
    qreal outlineWidth = 0.8;
    Painting::Shadow shadow;
    shadow.offset = QPointF(0, 1);
    shadow.blurRadius = 2;
    if (m_state.isMultiSelected) {
        fill = Painting::withOpacity(Theme::accentSoft(), 0.45);
        outline = Theme::accent();
        outlineWidth = 2;
        shadow.color = Painting::withOpacity(Qt::black, 0.15);
        shadow.blurRadius = 4;
    } else {
        shadow.color = m_hovered ? Painting::withOpacity(Qt::black, 0.08) : QColor(Qt::transparent);
        if (m_state.isSelected) {
            fill = Theme::selectedBackground();
            outline = Theme::accent();
            outlineWidth = 1.5;
        } else if (m_hovered) {
            fill = Theme::hoverBackground();
            outline = Theme::border();
        } else {
            fill = Painting::withOpacity(Theme::cardBackground(), 0.6);
        }
    }
    Painting::paintRoundedRect(painter, card, 8, fill, outline, outlineWidth, shadow);

    // The base: the thumbnail cropped to fill, or the file's icon.
    const QRectF base = baseRect();
    if (!m_thumbnail.isNull() && m_state.item.category == DownloadCategory::images) {
        const QSizeF image = m_thumbnail.deviceIndependentSize();
        const qreal scale = std::max(base.width() / image.width(), base.height() / image.height());
        const QSizeF drawn = image * scale;
        const QRectF target(base.center().x() - drawn.width() / 2,
            base.center().y() - drawn.height() / 2, drawn.width(), drawn.height());
        QPainterPath clip;
        clip.addRoundedRect(base, 6, 6);
        painter.save();
        painter.setClipPath(clip);
        painter.drawImage(target, m_thumbnail);
        painter.restore();
    } else {
        const QRectF icon(base.center().x() - 22, base.center().y() - 22, 44, 44);
        FileIcons::icon(m_state.item.path(), m_state.item.isDirectory)
            .paint(&painter, icon.toRect());
    }

    if (showsCheckbox()) {
        const QRectF box = checkboxRect();
        if (m_state.isMultiSelected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawEllipse(box.adjusted(2, 2, -2, -2));
            Painting::paintSymbol(painter, box, QStringLiteral("checkmark.circle.fill"),
                Theme::accent(), QFont::Bold);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Painting::withOpacity(Qt::black, 0.45));
            painter.drawEllipse(box.adjusted(1, 1, -1, -1));
            Painting::paintSymbol(painter, box, QStringLiteral("circle"), Qt::white, QFont::Bold);
        }
    }

    if (showsQuickBar()) {
        const QList<DownloadActionEntry> buttons = quickBar();
        const QRectF first = quickButtonRect(0);
        const QRectF last = quickButtonRect(int(buttons.size()) - 1);
        const QRectF bar = QRectF(first.topLeft(), last.bottomRight())
                               .adjusted(-kQuickInset, -kQuickInset, kQuickInset, kQuickInset);
        Painting::paintRoundedRect(painter, bar, 4, Painting::withOpacity(Qt::black, 0.6));
        for (int i = 0; i < buttons.size(); ++i) {
            const QColor color
                = buttons.at(i).isDestructive ? DownloadsLook::systemRed() : QColor(Qt::white);
            Painting::paintSymbol(painter, quickButtonRect(i).adjusted(3, 3, -3, -3),
                buttons.at(i).symbol, color, QFont::Bold);
        }
    }

    // The name: two centred lines at most, in a 28-point frame; then the size.
    const QFont nameFont = Painting::font(11, marked ? QFont::DemiBold : QFont::Normal);
    painter.setFont(nameFont);
    painter.setPen(marked ? Theme::accent() : Theme::textPrimary());
    const qreal textLeft = card.left() + 6;
    qreal y = base.bottom() + 6;
    const qreal lineHeight = QFontMetricsF(nameFont).height();
    for (const QString &line : nameLines(m_state.item.name, nameFont, 110)) {
        painter.drawText(
            QRectF(textLeft, y, 110, lineHeight), Qt::AlignHCenter | Qt::AlignTop, line);
        y += lineHeight;
    }
    painter.setFont(Fonts::monospaced(10));
    painter.setPen(Theme::textSecondary());
    painter.drawText(QRectF(textLeft, base.bottom() + 6 + 28 + 6, 110, 13),
        Qt::AlignHCenter | Qt::AlignTop, m_state.item.formattedSize());
}
