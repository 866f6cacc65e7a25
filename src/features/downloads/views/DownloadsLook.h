#pragma once

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QColor>

// The system colours the downloads page draws with beyond the theme's roles, and the look of
// its selection-mode switches.
namespace DownloadsLook {

inline QColor systemRed()
{
    return Theme::dynamicColor(QStringLiteral("FF453A"), QStringLiteral("FF3B30"));
}

inline QColor systemPurple()
{
    return Theme::dynamicColor(QStringLiteral("BF5AF2"), QStringLiteral("AF52DE"));
}

// A switch into and out of selection mode: offText on a quiet fill while off, "退出多选" on the
// accent while on.
inline Painting::Capsule selectionModeCapsule(
    bool on, const QString &offText, qreal paddingV, const QColor &offFill)
{
    Painting::Capsule capsule;
    capsule.text = on ? QStringLiteral("退出多选") : offText;
    capsule.font = Painting::font(11, on ? QFont::DemiBold : QFont::Medium);
    capsule.symbol
        = on ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("checkmark.circle");
    capsule.symbolSize = 11;
    capsule.spacing = 4;
    capsule.padding = QMarginsF(8, paddingV, 8, paddingV);
    capsule.radius = 6;
    capsule.textColor = on ? QColor(Qt::white) : Theme::textSecondary();
    capsule.fill = on ? Theme::accent() : offFill;
    return capsule;
}

} // namespace DownloadsLook
