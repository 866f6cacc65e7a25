#include "features/previews/epub/EpubReaderTheme.h"

namespace {

struct ThemeRow
{
    EpubReaderTheme theme;
    const char *id;
    const char *name;
    const char *background;
    const char *foreground;
    const char *link;
};

constexpr ThemeRow kThemes[] = {
    { EpubReaderTheme::light, "light", "纯净白", "#FFFFFF", "#212121", "#0969DA" },
    { EpubReaderTheme::sepia, "sepia", "羊皮纸", "#F7F1E5", "#433422", "#795548" },
    { EpubReaderTheme::dark, "dark", "深灰雅致", "#2B2D30", "#DFE1E5", "#58A6FF" },
    { EpubReaderTheme::night, "night", "极简纯黑", "#121212", "#B0B0B0", "#64B5F6" },
};

const ThemeRow &row(EpubReaderTheme theme)
{
    return kThemes[static_cast<int>(theme)];
}

struct FontRow
{
    EpubFontFamily family;
    const char *id;
    const char *name;
    const char *stack;
};

constexpr FontRow kFonts[] = {
    { EpubFontFamily::system, "system", "系统默认 (无衬线)",
        "-apple-system, BlinkMacSystemFont, 'Segoe UI', 'PingFang SC', 'Hiragino Sans GB', "
        "'Microsoft YaHei', 'Noto Sans CJK SC', sans-serif" },
    { EpubFontFamily::serif, "serif", "宋体 / 衬线体",
        "'Songti SC', 'STSong', 'Noto Serif SC', 'Source Han Serif SC', 'Times New Roman', "
        "Georgia, 'Noto Serif CJK SC', serif" },
    { EpubFontFamily::kaiti, "kaiti", "楷体 / 典雅",
        "'Kaiti SC', 'STKaiti', 'KaiTi', 'BiauKai', 'AR PL UKai CN', serif" },
};

const FontRow &row(EpubFontFamily family)
{
    return kFonts[static_cast<int>(family)];
}

} // namespace

namespace EpubReaderThemes {

const QList<EpubReaderTheme> &all()
{
    static const QList<EpubReaderTheme> themes { EpubReaderTheme::light, EpubReaderTheme::sepia,
        EpubReaderTheme::dark, EpubReaderTheme::night };
    return themes;
}

std::optional<EpubReaderTheme> fromId(const QString &id)
{
    for (const ThemeRow &theme : kThemes) {
        if (id == QLatin1String(theme.id))
            return theme.theme;
    }
    return std::nullopt;
}

QString id(EpubReaderTheme theme)
{
    return QString::fromLatin1(row(theme).id);
}
QString displayName(EpubReaderTheme theme)
{
    return QString::fromUtf8(row(theme).name);
}
QString cssBackground(EpubReaderTheme theme)
{
    return QString::fromLatin1(row(theme).background);
}
QString cssForeground(EpubReaderTheme theme)
{
    return QString::fromLatin1(row(theme).foreground);
}
QString cssLink(EpubReaderTheme theme)
{
    return QString::fromLatin1(row(theme).link);
}

} // namespace EpubReaderThemes

namespace EpubFontFamilies {

const QList<EpubFontFamily> &all()
{
    static const QList<EpubFontFamily> families { EpubFontFamily::system, EpubFontFamily::serif,
        EpubFontFamily::kaiti };
    return families;
}

std::optional<EpubFontFamily> fromId(const QString &id)
{
    for (const FontRow &font : kFonts) {
        if (id == QLatin1String(font.id))
            return font.family;
    }
    return std::nullopt;
}

QString id(EpubFontFamily family)
{
    return QString::fromLatin1(row(family).id);
}
QString displayName(EpubFontFamily family)
{
    return QString::fromUtf8(row(family).name);
}
QString cssFontStack(EpubFontFamily family)
{
    return QString::fromLatin1(row(family).stack);
}

} // namespace EpubFontFamilies
