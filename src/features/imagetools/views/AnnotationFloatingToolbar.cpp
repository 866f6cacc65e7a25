/*
 * Draws the floating bar of controls for a selected annotation from a list of toolbar items.
 * lookOf() turns an item into a ChipLook, which chipSize() measures and paintChip() paints. Each
 * button keeps only its index and reads m_items afresh when measured, painted or clicked, so
 * m_items and m_controls must stay parallel. setItems() comes before centreOn(), which needs the
 * finished size. A click changes nothing here; it is emitted as the item's action for the canvas
 * to perform.
 */
#include "features/imagetools/views/AnnotationFloatingToolbar.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

using Item = AnnotationToolbarItem;
using Kind = AnnotationToolbarItem::Kind;
using Tint = AnnotationToolbarItem::Tint;

// The bar's chrome.
constexpr qreal kRadius = 6;
// The layout margins, centreOn() and paintEvent() all take their shadow room from this value,
// which keeps the controls, the position and the painted card aligned.
const Painting::Shadow kShadow { QColor(0, 0, 0, 89), 5, QPointF(0, 2) };
constexpr qreal kPaddingX = 8;
constexpr qreal kPaddingY = 3.5;
constexpr int kSpacing = 6;

QColor white(qreal opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

// Asked for again on each paint through lookOf() and not stored, so the accent and danger colours
// are those of the theme at that moment.
QColor tintColor(Tint tint)
{
    switch (tint) {
    case Tint::white85:
        return white(0.85);
    case Tint::white90:
        return white(0.9);
    case Tint::white:
        return Qt::white;
    case Tint::accent:
        return Theme::accent();
    case Tint::danger:
        return Theme::danger();
    }
    return Qt::white;
}

QFont monoFont(qreal size, QFont::Weight weight)
{
    QFont font = Fonts::monospaced(int(std::round(size)), weight);
    // Pixel sizes are whole numbers, so the 9.5 that callers ask for becomes 10. Digits of equal
    // width keep a value chip from changing width between, say, 12 and 18.
    font.setPixelSize(int(std::round(size)));
    return font;
}

// The pieces of a chip, left to right: a swatch, a symbol, the text, a trailing chevron.
struct ChipLook
{
    QSizeF swatch; // empty: none
    QString icon;
    qreal iconSize = 0;
    QString text;
    QFont font;
    QColor color;
    bool chevron = false;
    qreal chevronSize = 6.5;
    // Gap between neighbouring pieces only, not before the first or after the last.
    qreal spacing = 3;
    QColor background;
    QMarginsF padding { 4, 2, 4, 2 };
    // When set, this replaces the measured size and the padding, and the text is centred in it.
    QSizeF fixed; // stepper keys: a fixed frame
};

// Adds up the pieces that are present, the gaps between them and the padding, then rounds up so
// that nothing is cut. A border chip without text has an 11 swatch, a 3 gap and a 6.5 chevron,
// 20.5 in all; with 8 of padding that is 28.5, so 29 wide, and 11 plus 4 makes it 15 high.
QSizeF chipSize(const ChipLook &look)
{
    if (!look.fixed.isEmpty())
        return look.fixed;
    QList<qreal> widths;
    qreal height = 0;
    if (!look.swatch.isEmpty()) {
        widths.append(look.swatch.width());
        height = std::max(height, look.swatch.height());
    }
    if (!look.icon.isEmpty()) {
        widths.append(look.iconSize);
        height = std::max(height, look.iconSize);
    }
    if (!look.text.isEmpty()) {
        const QSizeF text = Painting::textSize(look.text, look.font);
        widths.append(text.width());
        height = std::max(height, text.height());
    }
    // The chevron counts towards the width only; the height comes from the other pieces.
    if (look.chevron)
        widths.append(look.chevronSize);
    qreal width = 0;
    for (qreal w : widths)
        width += w;
    // An empty chip would give -1 gaps, so the count is held at zero and only the padding remains.
    width += look.spacing * std::max<qsizetype>(widths.size() - 1, 0);
    return { std::ceil(width + look.padding.left() + look.padding.right()),
        std::ceil(height + look.padding.top() + look.padding.bottom()) };
}

void paintSwatch(QPainter &p, const QRectF &r, const Item &item, qreal outlineOpacity)
{
    QPainterPath path;
    path.addRoundedRect(r, 2, 2);
    // A fill this faint is not painted, which leaves just the outline.
    if (item.swatchOpacity > 0.01)
        p.fillPath(path, Painting::withOpacity(item.swatchColor, item.swatchOpacity));
    p.setPen(QPen(white(outlineOpacity), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    if (item.swatchSlashed) {
        // The slash is a level bar turned about the swatch's centre, rising to the right. The
        // state is restored so that the pieces painted afterwards are not turned too.
        p.save();
        p.translate(r.center());
        p.rotate(-45);
        // For a 12 wide swatch the bar is 13 long, shorter than the diagonal of about 17, so it
        // stays clear of the corners.
        const qreal length = r.width() + 1;
        p.fillRect(QRectF(-length / 2, -0.5, length, 1),
            item.kind == Kind::textBackground ? QColor::fromRgbF(1, 0, 0, 0.85) : QColor(Qt::red));
        p.restore();
    }
}

void paintChip(QPainter &p, const QRectF &rect, const ChipLook &look, const Item &item)
{
    p.setRenderHint(QPainter::Antialiasing);
    if (look.background.isValid())
        Painting::paintRoundedRect(p, rect, 3, look.background);
    const QSizeF size = chipSize(look);
    // A measured chip starts at its left padding. In a fixed key 16 wide, a text 6 wide starts 5
    // in, which centres it.
    qreal x = look.fixed.isEmpty()
        ? rect.left() + look.padding.left()
        : rect.center().x() - Painting::textSize(look.text, look.font).width() / 2;
    const qreal mid = rect.center().y();
    // Each piece present moves x on by its width and the gap. The order, conditions and sizes must
    // match chipSize(), or the pieces run past the chip's edge.
    if (!look.swatch.isEmpty()) {
        const QRectF swatch(
            x, mid - look.swatch.height() / 2, look.swatch.width(), look.swatch.height());
        paintSwatch(p, swatch, item, item.kind == Kind::textBackground ? 0.4 : 0.8);
        x += look.swatch.width() + look.spacing;
    }
    if (!look.icon.isEmpty()) {
        Painting::paintSymbol(p, QRectF(x, mid - look.iconSize / 2, look.iconSize, look.iconSize),
            look.icon, look.color);
        x += look.iconSize + look.spacing;
    }
    if (!look.text.isEmpty()) {
        const QSizeF text = Painting::textSize(look.text, look.font);
        p.setFont(look.font);
        p.setPen(look.color);
        // The extra point of width keeps a rounding difference from clipping the last character; x
        // still moves on by the measured width.
        p.drawText(QRectF(x, mid - text.height() / 2, text.width() + 1, text.height()),
            Qt::AlignLeft | Qt::AlignVCenter, look.text);
        x += text.width() + look.spacing;
    }
    if (look.chevron)
        Painting::paintSymbol(p,
            QRectF(x, mid - look.chevronSize / 2, look.chevronSize, look.chevronSize),
            QStringLiteral("chevron.down"), white(0.7));
    Q_UNUSED(size);
}

// Sets common defaults first, then lets each kind change what differs. It runs for every measuring
// and every painting, so both see the same look for an item.
ChipLook lookOf(const Item &item)
{
    ChipLook look;
    look.text = item.text;
    look.color = tintColor(item.tint);
    look.background = white(0.14);
    look.font = Painting::font(9.5, QFont::Medium);
    look.icon = item.icon;
    look.iconSize = 8.5;
    look.spacing = 2.5;
    switch (item.kind) {
    case Kind::label:
        // An invalid colour tells paintChip() to paint no background. With the padding gone too, a
        // label is as large as its contents.
        look.background = QColor();
        look.padding = QMarginsF();
        look.iconSize = 9.5;
        look.font = Painting::font(10, QFont::Medium);
        look.spacing = 4;
        break;
    case Kind::borderFill:
    case Kind::censorColor:
    case Kind::textBackground:
        // The swatch takes the icon's place; if both were kept, chipSize() would count both and
        // paintChip() draw both.
        look.icon.clear();
        look.chevron = true;
        look.spacing = 3;
        look.font = item.kind == Kind::textBackground ? monoFont(9.5, QFont::Bold)
                                                      : Painting::font(9.5, QFont::Bold);
        look.swatch = item.kind == Kind::borderFill ? QSizeF(11, 11)
            : item.kind == Kind::censorColor        ? QSizeF(12, 10)
                                                    : QSizeF(12, 12);
        look.chevronSize = item.kind == Kind::textBackground ? 7 : 6.5;
        break;
    case Kind::widthDecrease:
    case Kind::widthIncrease:
        look.background = white(0.12);
        look.font = Painting::font(10, QFont::Bold);
        // The fixed frame keeps the stepper keys one size whatever their text measures.
        look.fixed = QSizeF(16, 16);
        break;
    case Kind::fontDecrease:
    case Kind::fontIncrease:
        look.background = white(0.12);
        look.font = Painting::font(9, QFont::Bold);
        look.fixed = QSizeF(17, 16);
        break;
    case Kind::widthValue:
        look.background = QColor();
        look.padding = QMarginsF();
        look.font = monoFont(9.5, QFont::Bold);
        break;
    case Kind::fontSize:
        look.icon.clear();
        look.chevron = true;
        look.spacing = 2;
        look.background = white(0.12);
        look.font = monoFont(9.5, QFont::Bold);
        break;
    case Kind::fontFamily:
        look.icon.clear();
        break;
    case Kind::editText:
        look.iconSize = 9;
        look.spacing = 2;
        look.font = Painting::font(10, QFont::Medium);
        break;
    case Kind::censorCorner:
        look.spacing = 2;
        break;
    case Kind::deleteButton:
        look.background = white(0.12);
        look.iconSize = 9.5;
        look.spacing = 3;
        look.font = Painting::font(10, QFont::Bold);
        break;
    // Other kinds keep the defaults. Dividers do not come this way, as makeControl() gives them a
    // widget of their own.
    default:
        break;
    }
    return look;
}

// The upright divider between two controls.
class ToolbarDivider final : public QWidget
{
public:
    explicit ToolbarDivider(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(1, 10);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), white(0.3));
    }
};

} // namespace

AnnotationFloatingToolbar::AnnotationFloatingToolbar(QWidget *parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    const QMarginsF shadow = Painting::shadowMargins(kShadow);
    // The controls must clear both the shadow and the card's own padding. Rounding up keeps
    // whole-pixel margins from eating into either.
    m_row->setContentsMargins(int(std::ceil(shadow.left() + kPaddingX)),
        int(std::ceil(shadow.top() + kPaddingY)), int(std::ceil(shadow.right() + kPaddingX)),
        int(std::ceil(shadow.bottom() + kPaddingY)));
    m_row->setSpacing(kSpacing);
    // The layout keeps the widget at exactly its size hint, so the bar grows and shrinks with its
    // controls.
    m_row->setSizeConstraint(QLayout::SetFixedSize);
}

// Takes the cheapest of three ways: an unchanged list does nothing, the same kinds in the same
// order are updated in place, and anything else rebuilds the controls. Only the last replaces the
// widgets that control() hands out.
void AnnotationFloatingToolbar::setItems(const QList<AnnotationToolbarItem> &items)
{
    if (items == m_items && !m_controls.isEmpty())
        return;
    bool sameKinds = items.size() == m_items.size() && !m_controls.isEmpty();
    // Sizes were compared first, so the same index is valid in both lists; the first differing
    // kind ends the loop.
    for (qsizetype i = 0; sameKinds && i < items.size(); ++i)
        sameKinds = items.at(i).kind == m_items.at(i).kind;
    // Replaced before any button is refreshed, because the buttons read their values from here.
    m_items = items;
    if (sameKinds) {
        // The same controls with new values: the buttons stay, so an open popover keeps its anchor.
        for (qsizetype i = 0; i < m_controls.size(); ++i) {
            // Dividers fail this cast and have nothing to update. The tooltip is the one value
            // handed over; the button looks up the rest by its index.
            if (auto *button = qobject_cast<PaintedButton *>(m_controls.at(i))) {
                button->setToolTip(m_items.at(i).help);
                button->refresh();
                button->update();
            }
        }
        adjustSize();
        return;
    }
    // deleteLater() keeps a control alive until control returns to the event loop, so a rebuild
    // started by its own click does not destroy the sender. Hiding it takes it off the bar right
    // away.
    for (QWidget *control : std::as_const(m_controls)) {
        m_row->removeWidget(control);
        control->hide();
        control->deleteLater();
    }
    m_controls.clear();
    m_byKind.clear();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        QWidget *control = makeControl(int(i));
        m_row->addWidget(control, 0, Qt::AlignVCenter);
        m_controls.append(control);
        // Dividers can occur many times and are not looked up. Other kinds should occur once,
        // since a second would replace the first in this map.
        if (m_items.at(i).kind != Kind::divider)
            m_byKind.insert(int(m_items.at(i).kind), control);
    }
    // Lays the row out now instead of on a later event, because the canvas calls centreOn()
    // straight afterwards and that reads the size.
    m_row->activate();
    adjustSize();
}

QWidget *AnnotationFloatingToolbar::control(AnnotationToolbarItem::Kind kind) const
{
    // Null when the bar has no such control; the canvas then shows no popover for it.
    return m_byKind.value(int(kind));
}

QWidget *AnnotationFloatingToolbar::makeControl(int index)
{
    const AnnotationToolbarItem &item = m_items.at(index);
    if (item.kind == Kind::divider)
        return new ToolbarDivider(this);
    // Captures the index and not the item, since a reference into m_items would not survive the
    // list being replaced.
    const auto size = [this, index] {
        const QSizeF s = chipSize(lookOf(m_items.at(index)));
        return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
    };
    auto *button = new PaintedButton(
        size,
        [this, index](QPainter &p, const QRectF &rect, bool) {
            const AnnotationToolbarItem &shown = m_items.at(index);
            paintChip(p, rect, lookOf(shown), shown);
        },
        this);
    button->setToolTip(item.help);
    // Clicking the bar leaves the keyboard focus where it was, so the canvas or its text editor
    // does not lose it.
    button->setFocusPolicy(Qt::NoFocus);
    // Settled once, when the button is made. An update in place does not come back here, so a kind
    // must not gain or lose its action while its control stays.
    if (item.click.op == CanvasAction::Op::none) {
        button->setAttribute(Qt::WA_TransparentForMouseEvents);
    } else {
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QAbstractButton::clicked, this, [this, index, button] {
            // A button replaced by a rebuild exists until its deletion runs, and its index may lie
            // beyond a shorter new list.
            if (index < m_items.size())
                emit actionRequested(m_items.at(index).click, button);
        });
    }
    return button;
}

// Centres the visible card, not the widget with its shadow, on a point in the parent's
// coordinates. With a card 200 wide in bounds of 600, a point at x 40 gives a left edge of -60,
// held at 0, and one at 580 gives 480, held at 400. Only the horizontal position is limited.
void AnnotationFloatingToolbar::centreOn(QPointF point, qreal boundsWidth)
{
    const QMarginsF shadow = Painting::shadowMargins(kShadow);
    const QSizeF card
        = QSizeF(size()) - QSizeF(shadow.left() + shadow.right(), shadow.top() + shadow.bottom());
    qreal left = point.x() - card.width() / 2;
    // A bar wider than the room the position keeps for it is pulled back inside the canvas.
    if (card.width() <= boundsWidth)
        left = std::clamp(left, 0.0, boundsWidth - card.width());
    // The widget begins one shadow margin before the card, so a card at the left edge puts the
    // widget at a negative x.
    move(int(std::round(left - shadow.left())),
        int(std::round(point.y() - card.height() / 2 - shadow.top())));
}

void AnnotationFloatingToolbar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A widget cannot paint outside itself, so the card is drawn smaller than the widget and the
    // shadow falls into the margin around it.
    const QRectF card = QRectF(rect()).marginsRemoved(Painting::shadowMargins(kShadow));
    Painting::paintRoundedRect(
        p, card, kRadius, QColor::fromRgbF(0, 0, 0, 0.88f), QColor(), 0, kShadow);
}
