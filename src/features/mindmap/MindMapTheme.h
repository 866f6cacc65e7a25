#pragma once

#include "core/EnumText.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// The five colour themes of a mind map. The stored text is the case name, stored as a document's
// themeId; reading one is exact and case-sensitive, and every reader of a stored id falls back to
// warmOrange.
enum class MindMapThemeType { warmOrange, classicBlue, freshMint, purpleDream, minimalist };

// Its case name and label ("经典暖阳 (Warm)", ...).
EnumTextTable<MindMapThemeType, 2> enumTextTable(MindMapThemeType);

namespace MindMapTheme {

QString rootColorHex(MindMapThemeType theme); // six digits, no "#"
QStringList branchColors(MindMapThemeType theme); // the six branch colours, in order
// Two-tone colours: the dark or the light half, for the appearance being drawn.
QColor canvasBackgroundColor(MindMapThemeType theme);
QColor canvasDotColor(MindMapThemeType theme);

} // namespace MindMapTheme
