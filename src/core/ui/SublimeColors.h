#pragma once

#include <QColor>

// The text viewer's own colours: they follow the light or dark appearance, not the palette.
struct SublimeColors
{
    QColor text;
    QColor gutterNumbers;
    QColor gutterSeparator;
    QColor gutterBackground;

    static SublimeColors forAppearance(bool dark)
    {
        if (dark)
            return { QColor(0xEC, 0xEF, 0xF4), QColor(0x79, 0x82, 0x8D), QColor(0x34, 0x38, 0x41),
                QColor(0x1F, 0x23, 0x29) };
        return { QColor(0x23, 0x28, 0x2E), QColor(0x9F, 0xA6, 0xB2), QColor(0xE1, 0xE4, 0xEA),
            QColor(0xF3, 0xF5, 0xF7) };
    }
};
