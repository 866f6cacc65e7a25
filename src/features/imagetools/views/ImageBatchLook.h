#pragma once

#include "features/imagetools/ImageBatchStudio.h"

#include <QColor>
#include <QFont>

#include <functional>

class PaintedButton;
class QLabel;
class QWidget;

namespace Painting {
struct Capsule;
}

// The pieces the batch studio's parts share: the colour of a role, the monospaced font at a
// fractional size, a capsule button that dims while disabled and a label in a theme colour.
namespace ImageBatchLook {

QColor color(ImageBatchStudio::ColorRole role);
QFont monospaced(qreal size, QFont::Weight weight = QFont::Normal);
// How much a disabled control keeps of its colours.
constexpr qreal kDisabledOpacity = 0.45;
PaintedButton *capsuleButton(std::function<Painting::Capsule()> look, QWidget *parent);
QLabel *label(
    const QString &text, const QFont &font, std::function<QColor()> color, QWidget *parent);

} // namespace ImageBatchLook
