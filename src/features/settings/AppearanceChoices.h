#pragma once

#include "core/Theme.h"

#include <QColor>
#include <QList>
#include <QString>

// What the appearance section offers, shared by its cards and kelo-probe: each mode's line of
// description and the sample colours each palette shows beside its name.
namespace AppearanceChoices {

// The line under the mode card's title while mode is chosen.
QString modeDescription(AppearanceMode mode);

struct PaletteSample
{
    QString name; // the dot's tooltip
    QColor color;
};

// The five samples of theme's palette in the appearance now in effect: canvas, card, accent,
// primary text and the success colour.
QList<PaletteSample> paletteSamples(AppThemeType theme);

} // namespace AppearanceChoices
