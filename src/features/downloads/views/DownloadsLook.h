#pragma once

#include "core/Theme.h"

#include <QColor>

// The system colours the downloads page draws with beyond the theme's roles.
namespace DownloadsLook {

inline QColor systemRed()
{
    return Theme::dynamicColor(QStringLiteral("FF453A"), QStringLiteral("FF3B30"));
}

inline QColor systemPurple()
{
    return Theme::dynamicColor(QStringLiteral("BF5AF2"), QStringLiteral("AF52DE"));
}

} // namespace DownloadsLook
