#pragma once

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

// What the report sheet's parts share of their look: the fixed blue and green, the fonts, and the
// badge beside a value.
namespace SystemReportLook {

inline QColor blue()
{
    return colorFromHex(QStringLiteral("1976D2"));
}

inline QColor green()
{
    return colorFromHex(QStringLiteral("2E7D32"));
}

// The interface font, or its monospaced design, at a size in points (fractions kept).
inline QFont font(qreal size, QFont::Weight weight = QFont::Normal, bool monospaced = false)
{
    QFont font = Painting::font(size, weight);
    if (monospaced) {
        font.setFamily(Fonts::monospaced(12).family());
        font.setStyleHint(QFont::Monospace);
    }
    return font;
}

// The badge text in its colour (the accent without one) on the same colour at 12 %.
inline Painting::Capsule badge(
    const QString &text, const std::optional<QColor> &color, qreal paddingH)
{
    const QColor tint = color.value_or(Theme::accent());
    Painting::Capsule capsule;
    capsule.text = text;
    capsule.font = Painting::font(10, QFont::DemiBold);
    capsule.padding = QMarginsF(paddingH, 1.5, paddingH, 1.5);
    capsule.radius = 4;
    capsule.textColor = tint;
    capsule.fill = Painting::withOpacity(tint, 0.12);
    return capsule;
}

} // namespace SystemReportLook
