#include "features/uidesign/UIDesignEnums.h"

namespace {

template<typename Enum> std::optional<Enum> findRaw(const QList<Enum> &cases, const QString &raw)
{
    for (Enum value : cases) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

template<typename Enum, size_t N> QString pick(Enum value, const char *const (&names)[N])
{
    const auto index = size_t(value);
    return index < N ? QString::fromUtf8(names[index]) : QString();
}

const char *const kElementTypes[] = { "frame", "group", "rectangle", "ellipse", "line", "arrow",
    "polygon", "star", "text", "image" };
const char *const kElementNames[]
    = { "画框", "编组", "矩形", "椭圆", "直线", "箭头", "多边形", "星形", "文本", "图片" };
const char *const kElementIcons[]
    = { "squareshape.dashed.squareshape", "square.stack.3d.up.fill", "rectangle", "circle",
          "line.diagonal", "arrow.up.right", "triangle", "star", "textformat", "photo" };
const char *const kLineCaps[] = { "butt", "round", "square", "arrow" };
const char *const kStrokeStyles[] = { "solid", "dashed" };
const char *const kStrokeAlignments[] = { "inside", "center", "outside" };
const char *const kTextAlignments[] = { "left", "center", "right" };
const char *const kTools[] = { "select", "hand", "frame", "rectangle", "ellipse", "line", "arrow",
    "polygon", "star", "text", "image" };
const char *const kTabs[] = { "layers", "assets", "documents" };
const char *const kFormats[] = { "PNG", "JPG", "PDF", "SVG" };
const char *const kAlignments[] = { "alignLeft", "alignCenterHorizontal", "alignRight", "alignTop",
    "alignCenterVertical", "alignBottom", "distributeHorizontal", "distributeVertical" };

template<typename Enum, size_t N> QList<Enum> casesOf(const char *const (&)[N])
{
    QList<Enum> cases;
    for (size_t i = 0; i < N; ++i)
        cases.append(Enum(i));
    return cases;
}

} // namespace

QList<UIElementType> allUIElementTypes()
{
    return casesOf<UIElementType>(kElementTypes);
}
QList<LineCapType> allLineCapTypes()
{
    return casesOf<LineCapType>(kLineCaps);
}
QList<StrokeStyleType> allStrokeStyleTypes()
{
    return casesOf<StrokeStyleType>(kStrokeStyles);
}
QList<StrokeAlignment> allStrokeAlignments()
{
    return casesOf<StrokeAlignment>(kStrokeAlignments);
}
QList<TextAlignmentType> allTextAlignmentTypes()
{
    return casesOf<TextAlignmentType>(kTextAlignments);
}
QList<UIDesignTool> allUIDesignTools()
{
    return casesOf<UIDesignTool>(kTools);
}
QList<UIDesignSidebarTab> allUIDesignSidebarTabs()
{
    return casesOf<UIDesignSidebarTab>(kTabs);
}
QList<UIDesignExportFormat> allUIDesignExportFormats()
{
    return casesOf<UIDesignExportFormat>(kFormats);
}
QList<UIDesignAlignment> allUIDesignAlignments()
{
    return casesOf<UIDesignAlignment>(kAlignments);
}

QString rawValue(UIElementType type)
{
    return pick(type, kElementTypes);
}
QString rawValue(LineCapType cap)
{
    return pick(cap, kLineCaps);
}
QString rawValue(StrokeStyleType style)
{
    return pick(style, kStrokeStyles);
}
QString rawValue(StrokeAlignment alignment)
{
    return pick(alignment, kStrokeAlignments);
}
QString rawValue(TextAlignmentType alignment)
{
    return pick(alignment, kTextAlignments);
}
QString rawValue(UIDesignTool tool)
{
    return pick(tool, kTools);
}
QString rawValue(UIDesignSidebarTab tab)
{
    return pick(tab, kTabs);
}
QString rawValue(UIDesignExportFormat format)
{
    return pick(format, kFormats);
}
QString rawValue(UIDesignAlignment alignment)
{
    return pick(alignment, kAlignments);
}

template<> std::optional<UIElementType> fromRawValue(const QString &raw)
{
    return findRaw(allUIElementTypes(), raw);
}
template<> std::optional<LineCapType> fromRawValue(const QString &raw)
{
    return findRaw(allLineCapTypes(), raw);
}
template<> std::optional<StrokeStyleType> fromRawValue(const QString &raw)
{
    return findRaw(allStrokeStyleTypes(), raw);
}
template<> std::optional<StrokeAlignment> fromRawValue(const QString &raw)
{
    return findRaw(allStrokeAlignments(), raw);
}
template<> std::optional<TextAlignmentType> fromRawValue(const QString &raw)
{
    return findRaw(allTextAlignmentTypes(), raw);
}
template<> std::optional<UIDesignTool> fromRawValue(const QString &raw)
{
    return findRaw(allUIDesignTools(), raw);
}
template<> std::optional<UIDesignSidebarTab> fromRawValue(const QString &raw)
{
    return findRaw(allUIDesignSidebarTabs(), raw);
}
template<> std::optional<UIDesignExportFormat> fromRawValue(const QString &raw)
{
    return findRaw(allUIDesignExportFormats(), raw);
}
template<> std::optional<UIDesignAlignment> fromRawValue(const QString &raw)
{
    return findRaw(allUIDesignAlignments(), raw);
}

QString displayName(UIElementType type)
{
    return pick(type, kElementNames);
}
QString iconName(UIElementType type)
{
    return pick(type, kElementIcons);
}
QString fileExtension(UIDesignExportFormat format)
{
    return rawValue(format).toLower();
}
