#include "features/imagetools/views/ImageBatchLook.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QLabel>
#include <QPainter>

#include <cmath>

namespace ImageBatchLook {

QColor color(ImageBatchStudio::ColorRole role)
{
    using ImageBatchStudio::ColorRole;
    switch (role) {
    case ColorRole::accent:
        return Theme::accent();
    case ColorRole::textPrimary:
        return Theme::textPrimary();
    case ColorRole::textSecondary:
        return Theme::textSecondary();
    case ColorRole::textTertiary:
        return Theme::textTertiary();
    case ColorRole::success:
        return Theme::success();
    case ColorRole::warning:
        return Theme::warning();
    case ColorRole::danger:
        return Theme::danger();
    }
    return Theme::textPrimary();
}

QFont monospaced(qreal size, QFont::Weight weight)
{
    QFont font = Fonts::monospaced(int(std::round(size)), weight);
    if (std::abs(size - std::round(size)) >= 0.01)
        font.setPointSizeF(Painting::font(size, weight).pointSizeF());
    return font;
}

namespace {

// A capsule button painted at reduced opacity while disabled.
class CapsuleButton final : public PaintedButton
{
public:
    CapsuleButton(std::function<Painting::Capsule()> look, QWidget *parent)
        : PaintedButton(
            [look] {
                const QSizeF size = Painting::capsuleSize(look());
                return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
            },
            [this, look](QPainter &painter, const QRectF &rect, bool) {
                if (!isEnabled())
                    painter.setOpacity(kDisabledOpacity);
                Painting::paintCapsule(painter, rect, look());
            },
            parent)
    { }
};

} // namespace

PaintedButton *capsuleButton(std::function<Painting::Capsule()> look, QWidget *parent)
{
    return new CapsuleButton(std::move(look), parent);
}

QLabel *label(
    const QString &text, const QFont &font, std::function<QColor()> color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    Painting::followThemeColor(label, std::move(color));
    return label;
}

} // namespace ImageBatchLook
