#pragma once

#include "core/ui/Painting.h"

#include <QString>

class PaintedButton;
class QWidget;

// The stitching studio's two button labels and its small text pieces, read at paint time so they
// follow the theme.
namespace ImageStitchLook {

// A symbol and a text on the accent, in white (primary), or on the card background with a
// 1-point border, in the primary text colour (secondary); radius 6.
Painting::Capsule primaryLabel(const QString &symbol, qreal symbolSize, const QString &text,
    const QFont &font, qreal horizontal, qreal vertical);
Painting::Capsule secondaryLabel(const QString &symbol, qreal symbolSize, const QString &text,
    const QFont &font, qreal horizontal, qreal vertical);

// A plain button showing the capsule that look gives at each paint.
PaintedButton *button(std::function<Painting::Capsule()> look, QWidget *parent);

// The monospaced face at a size in points (fractional sizes kept).
QFont monospaced(qreal size, QFont::Weight weight = QFont::Normal);

} // namespace ImageStitchLook
