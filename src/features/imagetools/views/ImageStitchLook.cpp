/*
 * Builds the capsules for the studio's buttons and the monospaced font for its small texts. Both
 * label kinds get their shape from label() and then add colours read from Theme at that moment, so
 * a stored capsule would keep old colours. button() therefore takes a function that makes the
 * capsule, not a finished one.
 */
#include "features/imagetools/views/ImageStitchLook.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"

#include <cmath>

namespace ImageStitchLook {

namespace {

Painting::Capsule label(const QString &symbol, qreal symbolSize, const QString &text,
    const QFont &font, qreal horizontal, qreal vertical)
{
    Painting::Capsule capsule;
    capsule.symbol = symbol;
    capsule.symbolSize = symbolSize;
    capsule.text = text;
    capsule.font = font;
    capsule.spacing = 6;
    capsule.padding = QMarginsF(horizontal, vertical, horizontal, vertical);
    capsule.radius = 6;
    return capsule;
}

} // namespace

Painting::Capsule primaryLabel(const QString &symbol, qreal symbolSize, const QString &text,
    const QFont &font, qreal horizontal, qreal vertical)
{
    Painting::Capsule capsule = label(symbol, symbolSize, text, font, horizontal, vertical);
    capsule.textColor = Qt::white;
    capsule.fill = Theme::accent();
    return capsule;
}

Painting::Capsule secondaryLabel(const QString &symbol, qreal symbolSize, const QString &text,
    const QFont &font, qreal horizontal, qreal vertical)
{
    Painting::Capsule capsule = label(symbol, symbolSize, text, font, horizontal, vertical);
    capsule.textColor = Theme::textPrimary();
    capsule.fill = Theme::cardBackground();
    capsule.border = Theme::border();
    capsule.borderWidth = 1;
    return capsule;
}

PaintedButton *button(std::function<Painting::Capsule()> look, QWidget *parent)
{
    PaintedButton *button = PaintedButton::forCapsule(std::move(look), parent);
    button->setCursor(Qt::ArrowCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QFont monospaced(qreal size, QFont::Weight weight)
{
    QFont font = Fonts::monospaced(int(std::round(size)), weight);
    // Fonts::monospaced() gets a whole number, so 9.5 is passed as 10 and the exact point size is
    // then copied from the font that Painting::font() makes. A font sized in pixels reports -1
    // here, and the rounded size stays.
    const QFont sized = Painting::font(size, weight);
    if (sized.pointSizeF() > 0)
        font.setPointSizeF(sized.pointSizeF());
    return font;
}

} // namespace ImageStitchLook
