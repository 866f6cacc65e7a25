/*
 * Maps the theme's colours onto the roles of a QPalette and installs the result on the
 * application. The palette is a snapshot: it holds plain colours, so it has to be built and set
 * again for a theme change to reach stock widgets. Text on the accent is picked by the accent's
 * luminance.
 */
#include "core/ui/ThemePalette.h"

#include "core/Theme.h"
#include "core/ui/ThemeStyle.h"

#include <QApplication>
#include <QPalette>

#include <cmath>

namespace {

// Text drawn on the accent: dark on the light accents (monochromeInk's near-white in the dark
// appearance), white otherwise.
QColor textOn(const QColor &background)
{
    // Undoes the sRGB gamma, because the weights below hold for linear light and add up to 1. A
    // mid grey of 128 gives about 0.216 and so white text; pure yellow gives 0.2126 + 0.7152 =
    // 0.9278 and so dark text.
    auto linear
        = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const double luminance = 0.2126 * linear(background.redF())
        + 0.7152 * linear(background.greenF()) + 0.0722 * linear(background.blueF());
    return luminance > 0.5 ? QColor(0x11, 0x18, 0x27) : QColor(Qt::white);
}

} // namespace

QPalette themePalette()
{
    QPalette palette;
    const QColor accent = Theme::accent();
    const QColor text = Theme::textPrimary();

    // Without a colour group, setColor fills the active, inactive and disabled groups alike, so
    // the disabled colours further down must come after these calls or they would be overwritten.
    palette.setColor(QPalette::Window, Theme::contentBackground());
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Theme::cardBackground());
    palette.setColor(QPalette::AlternateBase, Theme::panelBackground());
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::PlaceholderText, Theme::textTertiary());
    palette.setColor(QPalette::Button, Theme::mutedSurface());
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Theme::danger());
    palette.setColor(QPalette::ToolTipBase, Theme::cardBackground());
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, textOn(accent));
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::LinkVisited, accent);

    // The bevel shades that styles draw frames, scroll bar grooves and separators with.
    palette.setColor(QPalette::Light, Theme::hoverBackground());
    palette.setColor(QPalette::Midlight, Theme::border());
    palette.setColor(QPalette::Mid, Theme::strongBorder());
    palette.setColor(QPalette::Dark, Theme::textTertiary());
    palette.setColor(
        QPalette::Shadow, Theme::isDark() ? QColor(Qt::black) : Theme::textSecondary());

    const QColor disabledText = Theme::textTertiary();
    for (const auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, Theme::selectedBackground());
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, disabledText);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, accent);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, textOn(accent));
    return palette;
}

// Can be called repeatedly: with a ThemeStyle in place only the palette is replaced. QApplication
// takes ownership of the style it is given.
void applyThemePalette()
{
    // The style first: installing a style resets the application palette.
    if (!qobject_cast<ThemeStyle *>(QApplication::style()))
        QApplication::setStyle(new ThemeStyle);
    QApplication::setPalette(themePalette());
}
