/*
 * Lays out and paints one row of a file list and turns left-button releases on its three buttons
 * into buttonClicked. Data comes in through setLook(), which stores the look and asks for a
 * repaint; paintEvent() then takes the row's contents from m_look. buttonRect() serves both the
 * painting and the hit test, so what is drawn and what answers stay in the same place. A click
 * leaves m_look as it is: the contents change only with another setLook().
 */
#include "features/pdftools/views/PdfListRow.h"

#include "features/pdftools/views/PdfToolPieces.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

QFont rowNumberFont()
{
    return PdfToolPieces::monospacedFont(11, QFont::Bold);
}

QFont rowNameFont()
{
    return Painting::font(12, QFont::DemiBold);
}

QFont infoFont(const PdfListRowLook::InfoPart &part)
{
    return part.monospaced ? PdfToolPieces::monospacedFont(11, part.weight)
                           : Painting::font(11, part.weight);
}

constexpr qreal kRowNumberWidth = 20;

constexpr qreal kRowSpacing = 12;

constexpr qreal kRowButtonSpacing = 4;

constexpr qreal kInfoSpacing = 8;

constexpr qreal kTextSpacing = 3;

} // namespace

// A field added to the look has to be compared here too, or setLook() would take two different
// looks for equal and skip the repaint. The thumbnails go through sameThumbnail(), the other
// fields through their own ==.
bool PdfListRowLook::operator==(const PdfListRowLook &other) const
{
    return number == other.number && sameThumbnail(thumbnail, other.thumbnail)
        && placeholderSymbol == other.placeholderSymbol && thumbnailBox == other.thumbnailBox
        && fileName == other.fileName && info == other.info && canMoveUp == other.canMoveUp
        && canMoveDown == other.canMoveDown;
}

PdfListRow::PdfListRow(QWidget *parent)
    : QWidget(parent)
{
    Painting::repaintOnThemeChange(this);
}

// The taller of the thumbnail box and the two text lines decides, with 8 above and below, rounded
// up. A box 46 high gives 46 + 16 = 62 as long as the name, the gap of 3 and the info line need no
// more than 46. paintEvent() measures with the same fonts and gap, so change both together.
qreal PdfListRow::heightFor(const QSizeF &thumbnailBox)
{
    const qreal text = Painting::textSize(QStringLiteral("名"), rowNameFont()).height()
        + kTextSpacing
        + Painting::textSize(QStringLiteral("0"), PdfToolPieces::monospacedFont(11)).height();
    return std::ceil(paddingV + std::max(thumbnailBox.height(), text) + paddingV);
}

void PdfListRow::setLook(const PdfListRowLook &look)
{
    // The first call goes through even with a look equal to the default one, because the counter
    // is still 0.
    if (look == m_look && m_looksSet > 0)
        return;
    m_look = look;
    ++m_looksSet;
    update();
}

// Counted from the right edge in steps of 24 + 4. In a row 300 wide, remove spans 264 to 288, down
// 236 to 260 and up 208 to 232.
QRectF PdfListRow::buttonRect(Button button) const
{
    const int fromRight = button == Button::remove ? 0 : (button == Button::down ? 1 : 2);
    const qreal right = width() - paddingH - fromRight * (buttonSide + kRowButtonSpacing);
    return QRectF(right - buttonSide, (height() - buttonSide) / 2, buttonSide, buttonSide);
}

bool PdfListRow::isButtonEnabled(Button button) const
{
    switch (button) {
    case Button::up:
        return m_look.canMoveUp;
    case Button::down:
        return m_look.canMoveDown;
    case Button::remove:
        return true;
    }
    return false;
}

QColor PdfListRow::buttonColor(Button button) const
{
    if (button == Button::remove)
        return Theme::textTertiary();
    return isButtonEnabled(button) ? Theme::textSecondary()
                                   : Painting::withOpacity(Theme::textTertiary(), 0.4);
}

// The full texts, including those of parts that paintEvent() shortens or drops for lack of room.
QStringList PdfListRow::infoTexts() const
{
    QStringList texts;
    for (const auto &part : m_look.info)
        texts << part.text;
    return texts;
}

void PdfListRow::mousePressEvent(QMouseEvent *event)
{
    // QWidget ignores a press by default and so passes it on to the parent. Accepting it here is
    // what brings the matching release to this row.
    event->accept();
}

void PdfListRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (Button button : { Button::up, Button::down, Button::remove }) {
        if (buttonRect(button).contains(event->position())) {
            // A disabled arrow still ends the search, so a release on it does nothing.
            if (isButtonEnabled(button))
                emit buttonClicked(button);
            return;
        }
    }
}

void PdfListRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Painting::paintRoundedRect(
        painter, QRectF(rect()), 7, Theme::cardBackground(), Theme::border(), 1);

    qreal x = paddingH;
    painter.setFont(rowNumberFont());
    painter.setPen(Theme::textTertiary());
    painter.drawText(
        QRectF(x, 0, kRowNumberWidth, height()), Qt::AlignCenter, QString::number(m_look.number));
    x += kRowNumberWidth + kRowSpacing;

    const QSizeF boxSize = m_look.thumbnailBox;
    const QRectF box(x, (height() - boxSize.height()) / 2, boxSize.width(), boxSize.height());
    Painting::paintRoundedRect(painter, box, 4, Theme::panelBackground());
    if (m_look.thumbnail && !m_look.thumbnail->isNull()) {
        const QSizeF image = m_look.thumbnail->deviceIndependentSize();
        // The smaller ratio shows the whole image: 72 × 72 in a 36 × 46 box scales by 0.5 to 36 ×
        // 36, centred with 5 free above and below.
        const qreal scale = std::min(box.width() / image.width(), box.height() / image.height());
        const QSizeF shown = image * scale;
        QPainterPath clip;
        clip.addRoundedRect(box, 4, 4);
        painter.save();
        // Without the clip an image that fills the box would cover its rounded corners.
        painter.setClipPath(clip);
        painter.drawImage(QRectF(box.center().x() - shown.width() / 2,
                              box.center().y() - shown.height() / 2, shown.width(), shown.height()),
            *m_look.thumbnail);
        painter.restore();
    } else {
        Painting::paintSymbol(painter, QRectF(box.center().x() - 10, box.center().y() - 10, 20, 20),
            m_look.placeholderSymbol, Theme::textTertiary());
    }
    // Comes after the image so that the outline lies on top of its edge.
    Painting::paintRoundedRect(painter, box, 4, QColor(), Theme::border(), 1);
    x = box.right() + kRowSpacing;

    const qreal buttonsLeft = buttonRect(Button::up).left();
    // The room between the thumbnail box and the up button. In a row 300 wide with a box 36 wide,
    // the text starts at 92 and gets 208 - 12 - 92 = 104. A very narrow row would make this
    // negative, hence the floor of 0.
    const qreal textWidth = std::max<qreal>(0, buttonsLeft - kRowSpacing - x);
    const qreal nameHeight = Painting::textSize(QStringLiteral("名"), rowNameFont()).height();
    const qreal infoHeight
        = Painting::textSize(QStringLiteral("0"), PdfToolPieces::monospacedFont(11)).height();
    const qreal top = (height() - nameHeight - kTextSpacing - infoHeight) / 2;
    painter.setFont(rowNameFont());
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRectF(x, top, textWidth, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
        Painting::elided(m_look.fileName, rowNameFont(), textWidth));
    qreal infoX = x;
    const qreal infoTop = top + nameHeight + kTextSpacing;
    for (const auto &part : m_look.info) {
        const QFont font = infoFont(part);
        // A part gets what the earlier ones left. Of 104, a first part 30 wide uses 38 with its
        // gap and leaves 66; once nothing is left, the remaining parts are not painted.
        const qreal room = x + textWidth - infoX;
        if (room <= 0)
            break;
        const QString text = Painting::elided(part.text, font, room);
        painter.setFont(font);
        painter.setPen(PdfToolPieces::color(part.tint));
        painter.drawText(
            QRectF(infoX, infoTop, room, infoHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
        infoX += Painting::textSize(text, font).width() + kInfoSpacing;
    }

    const std::pair<Button, const char *> buttons[] = { { Button::up, "chevron.up" },
        { Button::down, "chevron.down" }, { Button::remove, "xmark" } };
    for (const auto &[button, symbol] : buttons) {
        const QRectF area = buttonRect(button);
        Painting::paintSymbol(painter,
            QRectF(area.center().x() - 5.5, area.center().y() - 5.5, 11, 11),
            QString::fromLatin1(symbol), buttonColor(button));
    }
}
