/*
 * Lays out and paints a settings card, its header row and a few light/dark colour pairs. The card
 * reserves its shadow's room in the layout and leaves the same room out when painting; the header
 * measures its texts with the fonts it later paints them in.
 */
#include "core/ui/SettingsCard.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QBoxLayout>
#include <QPainter>

SettingsCard::SettingsCard(const Look &look, QWidget *parent)
    : QWidget(parent)
    , m_look(look)
{
    Painting::repaintOnThemeChange(this);
    m_column = new QVBoxLayout(this);
    // Must equal the shadowRoom in paintEvent, or the bottom padding looks uneven. With padding 18
    // and a shadow the bottom margin is 20, and the painted card ends 2 above the widget's edge,
    // leaving 18.
    const int shadowRoom = look.shadow ? 2 : 0;
    m_column->setContentsMargins(
        look.padding, look.padding, look.padding, look.padding + shadowRoom);
    m_column->setSpacing(look.spacing);
}

void SettingsCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int shadowRoom = m_look.shadow ? 2 : 0;
    const QRectF card = QRectF(rect()).adjusted(0, 0, 0, -shadowRoom);
    Painting::Shadow shadow;
    if (m_look.shadow)
        shadow = { Theme::shadow(), 2, QPointF(0, 1) };
    Painting::paintRoundedRect(
        painter, card, m_look.radius, Theme::cardBackground(), Theme::strongBorder(), 1, shadow);
}

SettingsCardHeader::SettingsCardHeader(
    const QString &symbol, const QString &title, std::function<QString()> note, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_title(title)
    , m_note(std::move(note))
{
    Painting::repaintOnThemeChange(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SettingsCardHeader::sizeHint() const
{
    const QSizeF title = Painting::textSize(m_title, Painting::font(14, QFont::Bold));
    const QSizeF note = Painting::textSize(this->note(), Painting::font(11));
    // Rounded up so that a fractional text width is not cut: 60.2 for the title and 30 for the
    // note give 130.2, hence 131.
    return QSize(int(std::ceil(16 + 8 + title.width() + 16 + note.width())), 22);
}

QSize SettingsCardHeader::minimumSizeHint() const
{
    // Narrower than most hints, so a layout may squeeze the row; the title is then elided while
    // the note keeps its width.
    return QSize(100, 22);
}

void SettingsCardHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal middle = height() / 2.0;
    Painting::paintSymbol(painter, QRectF(0, middle - 8, 16, 16), m_symbol, Theme::accent());
    const QFont noteFont = Painting::font(11);
    const QString note = this->note();
    const qreal noteWidth = Painting::textSize(note, noteFont).width();
    painter.setFont(Painting::font(14, QFont::Bold));
    painter.setPen(Theme::textPrimary());
    // 24 is the 16 symbol plus a gap of 8, and 12 stays free before the note. At width 300 with a
    // note of 50, the title gets 214 and ends at 238.
    const QRectF titleRect(24, 0, width() - 24 - noteWidth - 12, height());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
        Painting::elided(m_title, painter.font(), titleRect.width()));
    painter.setFont(noteFont);
    painter.setPen(Theme::textTertiary());
    painter.drawText(QRectF(width() - noteWidth - 1, 0, noteWidth + 1, height()),
        Qt::AlignRight | Qt::AlignVCenter, note);
}

namespace SettingsColors {

// The first colour is for dark mode. The choice is made at each call, so callers should ask again
// when painting.
QColor green()
{
    return Theme::isDark() ? QColor(0x30, 0xD1, 0x58) : QColor(0x34, 0xC7, 0x59);
}

QColor mint()
{
    return Theme::isDark() ? QColor(0x63, 0xE6, 0xE2) : QColor(0x00, 0xC7, 0xBE);
}

QColor blue()
{
    return Theme::isDark() ? QColor(0x0A, 0x84, 0xFF) : QColor(0x00, 0x7A, 0xFF);
}

QColor orange()
{
    return Theme::isDark() ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xFF, 0x95, 0x00);
}

} // namespace SettingsColors
