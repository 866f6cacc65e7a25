#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The five colour themes of a mind map. The raw value is the case name, stored as a document's
// themeId; reading one is exact and case-sensitive, and every reader of a stored id falls back to
// warmOrange.
enum class MindMapThemeType { warmOrange, classicBlue, freshMint, purpleDream, minimalist };

QList<MindMapThemeType> allMindMapThemeTypes();
QString rawValue(MindMapThemeType theme);
std::optional<MindMapThemeType> mindMapThemeTypeFromRaw(const QString &raw);
MindMapThemeType mindMapThemeOrDefault(const QString &raw);

namespace MindMapTheme {

QString displayName(MindMapThemeType theme); // "经典暖阳 (Warm)", ...
QString rootColorHex(MindMapThemeType theme); // six digits, no "#"
QStringList branchColors(MindMapThemeType theme); // the six branch colours, in order
// Two-tone colours: the dark or the light half, for the appearance being drawn.
QColor canvasBackgroundColor(MindMapThemeType theme);
QColor canvasDotColor(MindMapThemeType theme);

} // namespace MindMapTheme
