/*
 * Builds the small controls of the image editor, most of them as PaintedButtons drawn by functions
 * passed in. The controls keep no value of their own: they ask those functions for colour, text or
 * selection when they draw, and report clicks through callbacks. After a change of state the owner
 * therefore calls refreshControls() on a parent widget to bring them up to date. Sliders are the
 * exception, with their own position that showSliderValue() sets from outside.
 */
#include "features/imagetools/views/ImageEditorControls.h"

#include "core/Fonts.h"
#include "core/Theme.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace ImageEditorControls {

// The monospaced font is first made with a whole size and then given the point size that
// Painting::font() has for the exact one: 11.5 starts as 12 and is corrected afterwards.
QFont editorFont(qreal size, QFont::Weight weight, bool monospaced)
{
    if (!monospaced)
        return Painting::font(size, weight);
    QFont mono = Fonts::monospaced(int(std::round(size)), weight);
    const QFont sized = Painting::font(size, weight);
    // A font set in pixels reports a point size of -1; the rounded size then stays.
    if (sized.pointSizeF() > 0)
        mono.setPointSizeF(sized.pointSizeF()); // a fractional size
    return mono;
}

Painting::Capsule chipCapsule(const ChipLook &look, bool selected)
{
    Painting::Capsule capsule;
    capsule.text = look.text;
    // Selection overrides the chip's weight only if the look asks for bold; the symbol below
    // follows the same condition.
    capsule.font = editorFont(look.fontSize,
        selected && look.boldWhenSelected ? QFont::Bold : look.weight, look.monospaced);
    capsule.padding = look.padding;
    capsule.symbol = look.symbol;
    capsule.symbolSize = look.symbolSize;
    capsule.symbolWeight = selected && look.boldWhenSelected ? QFont::Bold : QFont::Normal;
    // The gap counts only between a symbol and a text; with one of them missing it would push the
    // other off centre.
    capsule.spacing = look.symbol.isEmpty() || look.text.isEmpty() ? 0 : look.spacing;
    capsule.radius = look.radius;
    capsule.textColor = selected ? QColor(Qt::white) : Theme::textPrimary();
    capsule.fill = selected ? Theme::accent() : Theme::mutedSurface();
    return capsule;
}

Painting::Capsule iconCapsule(const QString &symbol, qreal size, const QColor &color)
{
    Painting::Capsule capsule = Painting::symbolCapsule(symbol, size, color);
    capsule.font = Painting::font(1);
    return capsule;
}

// An empty action is allowed and leaves the button without a click handler. The button is both
// sender and context, so the handler goes away with it.
PaintedButton *button(std::function<Painting::Capsule()> look, std::function<void()> action,
    QWidget *parent, const QString &toolTip)
{
    PaintedButton *b = PaintedButton::forCapsule(std::move(look), parent);
    if (action)
        QObject::connect(b, &QAbstractButton::clicked, b, [action] { action(); });
    if (!toolTip.isEmpty())
        b->setToolTip(toolTip);
    return b;
}

// The selection is asked for at each paint, so moving it means repainting both the old and the new
// swatch. The action must be set, as the click handler calls it without the check that button()
// makes.
PaintedButton *swatch(QColor color, std::function<bool()> isSelected, const SwatchLook &look,
    std::function<void()> action, QWidget *parent, const QString &toolTip)
{
    // Reserves room for the enlarged state so that selecting does not change the layout: diameter
    // 16 and scale 1.25 give 20, plus 2 for the ring, hence 22. The maximum with 1.0 keeps the
    // idle circle inside when the selected scale is smaller.
    const int side = int(std::ceil(look.diameter * std::max(look.selectedScale, 1.0) + 2));
    auto *b = new PaintedButton(
        QSize(side, side),
        [color, isSelected, look](QPainter &painter, const QRectF &rect, bool) {
            const bool selected = isSelected();
            const qreal d = look.diameter * (selected ? look.selectedScale : 1.0);
            const QRectF circle(rect.center().x() - d / 2, rect.center().y() - d / 2, d, d);
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(circle);
            const qreal ring = selected ? look.selectedRing : look.idleRing;
            painter.setPen(QPen(selected ? Theme::accent() : Theme::border(), ring));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(circle);
        },
        parent);
    QObject::connect(b, &QAbstractButton::clicked, b, [action] { action(); });
    b->setToolTip(toolTip);
    return b;
}

// Paints the current colour and opens a colour dialog on click. The choose function runs for every
// colour tried while the dialog is open, not just for the one finally accepted.
PaintedButton *colorWell(std::function<QColor()> shown, std::function<void(const QColor &)> choose,
    qreal scale, QWidget *parent, const QString &toolTip)
{
    const int side = int(std::ceil(22 * scale));
    auto *b = new PaintedButton(
        QSize(side, side),
        [shown](QPainter &painter, const QRectF &rect, bool hovered) {
            const QRectF box = rect.adjusted(1, 1, -1, -1);
            Painting::paintRoundedRect(painter, box, 4, Theme::cardBackground(),
                hovered ? Theme::accent() : Theme::border(), 1);
            const QRectF inner = box.adjusted(3, 3, -3, -3);
            // A checkerboard under a translucent colour.
            painter.save();
            QPainterPath clip;
            clip.addRoundedRect(inner, 2, 2);
            painter.setClipPath(clip);
            painter.fillRect(inner, QColor(255, 255, 255));
            // At scale 1 the button is 22 wide, the box 20 and the inner area 14, so a cell is
            // 3.5. The width serves for both directions because the well is square.
            const qreal cell = inner.width() / 4;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    if ((i + j) % 2)
                        painter.fillRect(
                            QRectF(inner.left() + i * cell, inner.top() + j * cell, cell, cell),
                            QColor(0xcc, 0xcc, 0xcc));
            // Drawn last, over the checkerboard: an opaque colour hides the pattern, a translucent
            // one lets it show through.
            painter.fillRect(inner, shown());
            painter.restore();
        },
        parent);
    b->setToolTip(toolTip);
    QObject::connect(b, &QAbstractButton::clicked, b, [b, shown, choose] {
        // Allocated on the heap because open() returns at once while the dialog stays up;
        // WA_DeleteOnClose frees it afterwards. The well is the context of the connection, so no
        // colour is reported once it is gone.
        auto *dialog = new QColorDialog(shown(), b->window());
        dialog->setOption(QColorDialog::ShowAlphaChannel);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QColorDialog::currentColorChanged, b,
            [choose](const QColor &color) { choose(color); });
        dialog->open();
    });
    return b;
}

// QSlider holds whole numbers, so positions count steps: 0.5 to 3 with step 0.1 becomes 5 to 30,
// and position 12 reports about 1.2. The step must not be zero, since both limits are divided by
// it.
QSlider *slider(double minimum, double maximum, double step, std::function<void(double)> changed,
    QWidget *parent)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setRange(int(std::lround(minimum / step)), int(std::lround(maximum / step)));
    s->setFocusPolicy(Qt::NoFocus);
    s->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QObject::connect(
        s, &QSlider::valueChanged, s, [changed, step](int value) { changed(value * step); });
    return s;
}

// Moves the knob to a value from the model. The step must be the one given to slider(), or the
// position means another value.
void showSliderValue(QSlider *slider, double value, double step)
{
    if (slider->isSliderDown())
        return; // the drag owns the knob
    // Rounds to the nearest step and stays in range: with positions 5 to 30 and step 0.1, a value
    // of 9 gives 90 and is held at 30.
    const int position
        = std::clamp(int(std::lround(value / step)), slider->minimum(), slider->maximum());
    if (slider->value() != position) {
        // Without the blocker, setValue() would emit valueChanged and send the rounded value back
        // through the callback: 1.234 would return to the model as 1.2.
        const QSignalBlocker blocker(slider);
        slider->setValue(position);
    }
}

QWidget *symbolLabel(const QString &symbol, qreal size, std::function<QColor()> color,
    QWidget *parent, QFont::Weight weight)
{
    const int side = int(std::ceil(size));
    auto *w = new PaintedButton(
        QSize(side, side),
        [symbol, size, color, weight](QPainter &painter, const QRectF &rect, bool) {
            // A single character is drawn as text, anything longer is taken as a symbol name. The
            // size counts UTF-16 units, so a character stored as a surrogate pair has size 2 and
            // goes the symbol way.
            if (symbol.size() == 1) {
                painter.setFont(Painting::font(size, weight));
                painter.setPen(color());
                painter.drawText(rect, Qt::AlignCenter, symbol);
                return;
            }
            Painting::paintSymbol(painter, rect, symbol, color(), weight);
        },
        parent);
    // Lets the mouse through to the widget beneath, so this button serves purely as a picture.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setCursor(Qt::ArrowCursor);
    return w;
}

QLabel *textLabel(
    const QString &text, const QFont &font, std::function<QColor()> color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    Painting::followThemeColor(label, std::move(color));
    return label;
}

// A cell with a swatch, painted by the caller's function in the square it is handed, and a name
// beside it. The action must be set.
PaintedButton *presetCell(const QString &name, qreal side,
    std::function<void(QPainter &, const QRectF &)> paintSwatch, std::function<void()> action,
    QWidget *parent)
{
    const QFont nameFont = editorFont(10);
    auto *b = new PaintedButton(
        [nameFont, name, side] {
            // Example: side 14 and a name 20 by 12 give a width of 6 + 14 + 5 + 20 + 6 = 51 and a
            // height of 14 + 8 = 22.
            const QSizeF text = Painting::textSize(name, nameFont);
            return QSize(int(std::ceil(6 + side + 5 + text.width() + 6)),
                int(std::ceil(std::max(text.height(), side) + 8)));
        },
        [nameFont, name, side, paintSwatch](QPainter &painter, const QRectF &rect, bool hovered) {
            Painting::paintRoundedRect(
                painter, rect, 4, hovered ? Theme::hoverBackground() : Theme::mutedSurface());
            const QRectF swatchRect(rect.left() + 6, rect.center().y() - side / 2, side, side);
            paintSwatch(painter, swatchRect);
            painter.setFont(nameFont);
            painter.setPen(Theme::textPrimary());
            // The 11 taken off is the gap of 5 plus the right margin of 6: in a cell 51 wide the
            // swatch ends at 20, and the name runs from 25 to 45.
            painter.drawText(QRectF(swatchRect.right() + 5, rect.top(),
                                 rect.right() - swatchRect.right() - 11, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, name);
        },
        parent);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QObject::connect(b, &QAbstractButton::clicked, b, [action] { action(); });
    return b;
}

// Holds no state: a click passes on the opposite of what isOn() says at that moment, and the knob
// moves only once the owner has stored it and the switch is repainted.
PaintedButton *miniSwitch(
    std::function<bool()> isOn, std::function<void(bool)> toggled, QWidget *parent)
{
    auto *b = new PaintedButton(
        QSize(26, 15),
        [isOn](QPainter &painter, const QRectF &rect, bool) {
            const bool on = isOn();
            painter.setPen(Qt::NoPen);
            painter.setBrush(on ? Theme::accent() : Theme::strongBorder());
            painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
            // At 26 by 15 the knob is 12 wide with 1.5 around it; its left edge is at 1.5 when off
            // and 12.5 when on.
            const qreal knob = rect.height() - 3;
            const qreal x = on ? rect.right() - 1.5 - knob : rect.left() + 1.5;
            painter.setBrush(QColor(Qt::white));
            painter.drawEllipse(QRectF(x, rect.top() + 1.5, knob, knob));
        },
        parent);
    QObject::connect(b, &QAbstractButton::clicked, b, [isOn, toggled] { toggled(!isOn()); });
    return b;
}

// A text that follows its look function, built as a button so that refreshControls() finds it, but
// deaf to the mouse and with the plain arrow cursor.
PaintedButton *dynamicText(std::function<Painting::Capsule()> look, QWidget *parent)
{
    PaintedButton *b = PaintedButton::forCapsule(std::move(look), parent);
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
    b->setCursor(Qt::ArrowCursor);
    return b;
}

QWidget *verticalDivider(qreal height, qreal padding, QWidget *parent)
{
    const int h = int(std::ceil(height));
    // The padding is part of the widget's width: padding 4 gives a widget 9 wide, with the line
    // drawn from 4 to 5.
    const int w = int(std::ceil(1 + 2 * padding));
    auto *divider = new PaintedButton(
        QSize(w, h),
        [](QPainter &painter, const QRectF &rect, bool) {
            painter.fillRect(
                QRectF(rect.center().x() - 0.5, rect.top(), 1, rect.height()), Theme::border());
        },
        parent);
    divider->setAttribute(Qt::WA_TransparentForMouseEvents);
    divider->setCursor(Qt::ArrowCursor);
    return divider;
}

// Returned without a parent; the caller must add it to a layout or set it on a widget, which then
// owns it.
QHBoxLayout *tightRow(int spacing)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The vertical counterpart of tightRow(), with the same duty on the caller to give it an owner.
QVBoxLayout *tightColumn(int spacing)
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// Reaches PaintedButtons at any depth below root, since findChildren() searches recursively; root
// itself is not among them. The final update() repaints what root draws on its own.
void refreshControls(QWidget *root)
{
    for (PaintedButton *b : root->findChildren<PaintedButton *>())
        b->refresh();
    root->update();
}

} // namespace ImageEditorControls
