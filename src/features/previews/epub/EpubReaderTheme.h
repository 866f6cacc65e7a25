#pragma once

#include <QList>
#include <QString>

#include <optional>

// The reader's colour theme and font family: a stable string value, a display name for the
// settings and the CSS values the chapter view injects into the page.
enum class EpubReaderTheme { light, sepia, dark, night };

namespace EpubReaderThemes {

const QList<EpubReaderTheme> &all();
std::optional<EpubReaderTheme> fromId(const QString &id); // exact, case-sensitive
QString id(EpubReaderTheme theme);
QString displayName(EpubReaderTheme theme);
QString cssBackground(EpubReaderTheme theme); // "#RRGGBB", also the page colour of native views
QString cssForeground(EpubReaderTheme theme);
QString cssLink(EpubReaderTheme theme);

} // namespace EpubReaderThemes

enum class EpubFontFamily { system, serif, kaiti };

namespace EpubFontFamilies {

const QList<EpubFontFamily> &all();
std::optional<EpubFontFamily> fromId(const QString &id);
QString id(EpubFontFamily family);
QString displayName(EpubFontFamily family);
// The font-family stack, with the Linux families of its kind before its generic family.
QString cssFontStack(EpubFontFamily family);

} // namespace EpubFontFamilies
