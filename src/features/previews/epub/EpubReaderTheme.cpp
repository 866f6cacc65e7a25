/*
 * Holds the fixed texts behind the reader's themes and fonts, one row per enum value, and hands
 * them out through two overloads of one function. The column constants in the header index these
 * rows from 0, so moving a text within a row changes what callers read as a colour or font stack.
 */
#include "features/previews/epub/EpubReaderTheme.h"

namespace {

// The id, name, background, text and link colours of each theme.
constexpr EnumTextRow<EpubReaderTheme, 5> kThemes[] = {
    { EpubReaderTheme::light, u"light", u"纯净白", u"#FFFFFF", u"#212121", u"#0969DA" },
    { EpubReaderTheme::sepia, u"sepia", u"羊皮纸", u"#F7F1E5", u"#433422", u"#795548" },
    { EpubReaderTheme::dark, u"dark", u"深灰雅致", u"#2B2D30", u"#DFE1E5", u"#58A6FF" },
    { EpubReaderTheme::night, u"night", u"极简纯黑", u"#121212", u"#B0B0B0", u"#64B5F6" },
};

// The id, name and CSS font stack of each family.
constexpr EnumTextRow<EpubFontFamily, 3> kFonts[] = {
    { EpubFontFamily::system, u"system", u"系统默认 (无衬线)",
        u"-apple-system, BlinkMacSystemFont, 'Segoe UI', 'PingFang SC', 'Hiragino Sans GB', "
        "'Microsoft YaHei', 'Noto Sans CJK SC', sans-serif" },
    { EpubFontFamily::serif, u"serif", u"宋体 / 衬线体",
        u"'Songti SC', 'STSong', 'Noto Serif SC', 'Source Han Serif SC', 'Times New Roman', "
        "Georgia, 'Noto Serif CJK SC', serif" },
    { EpubFontFamily::kaiti, u"kaiti", u"楷体 / 典雅",
        u"'Kaiti SC', 'STKaiti', 'KaiTi', 'BiauKai', 'AR PL UKai CN', serif" },
};

} // namespace

// The unnamed parameter only selects the overload by its type; its value is ignored and the whole
// table is returned.
EnumTextTable<EpubReaderTheme, 5> enumTextTable(EpubReaderTheme)
{
    return kThemes;
}

EnumTextTable<EpubFontFamily, 3> enumTextTable(EpubFontFamily)
{
    return kFonts;
}
