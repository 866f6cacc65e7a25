#pragma once

#include "core/EnumText.h"

// The reader's colour theme and font family: a stable string value, a display name for the
// settings and the CSS values the chapter view injects into the page.
enum class EpubReaderTheme { light, sepia, dark, night };

// Its id ("light", "sepia", ..., exact and case-sensitive when read back), its name and its
// background, text and link colours ("#RRGGBB"; the background is also the page colour of native
// views), in the picker's order.
EnumTextTable<EpubReaderTheme, 5> enumTextTable(EpubReaderTheme);

namespace EpubReaderThemes {

inline constexpr EnumText::Column cssBackground { 2 };
inline constexpr EnumText::Column cssForeground { 3 };
inline constexpr EnumText::Column cssLink { 4 };

} // namespace EpubReaderThemes

enum class EpubFontFamily { system, serif, kaiti };

// Its id ("system", "serif", "kaiti"), its name and its CSS font-family stack, with the Linux
// families of its kind before its generic family.
EnumTextTable<EpubFontFamily, 3> enumTextTable(EpubFontFamily);

namespace EpubFontFamilies {

inline constexpr EnumText::Column cssFontStack { 2 };

} // namespace EpubFontFamilies
