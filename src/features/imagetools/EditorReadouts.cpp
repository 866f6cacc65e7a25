/*
 * Works out the values and texts the editor's controls show, reading the view model and changing
 * nothing. effectiveStyle is the centre: it merges the selected annotation with the settings for
 * new ones, and the launchers are built from its result. The remaining functions are mostly pure
 * mappings from a number or colour to a chip, swatch or label. Fill and plate opacities of 0.01 or
 * less read as absent in the swatch and text functions, so those thresholds must change together.
 */
#include "features/imagetools/EditorReadouts.h"

#include "features/imagetools/ImageToolsViewModel.h"

#include "core/Theme.h"

#include <cmath>

namespace EditorReadouts {

namespace {

QColor hex(const char *text)
{
    return colorFromHex(QString::fromLatin1(text));
}

// Decodes as UTF-8 because the names are Chinese; the colour codes in hex are plain ASCII, for
// which Latin-1 is enough.
NamedColor named(const char *name, const QColor &color)
{
    return { QString::fromUtf8(name), color };
}

} // namespace

bool sameColor(const QColor &a, const QColor &b)
{
    // Compares 8-bit channels, so colours that differ only in colour model or finer precision
    // still match, which QColor's own == would not grant. Validity is checked separately because
    // an invalid colour reports the RGBA of opaque black.
    return a.isValid() == b.isValid() && a.rgba() == b.rgba();
}

qint64 roundedPercent(double opacity)
{
    // Rounds before converting, since the product can fall just short: 0.29 × 100 is slightly
    // below 29 in floating point and would convert to 28.
    return qint64(std::round(opacity * 100));
}

QList<EditorToolType> toolbarTools()
{
    // Built from the enumeration's table, so a new tool joins the toolbar in table order without a
    // change here.
    QList<EditorToolType> tools = EnumText::values<EditorToolType>();
    tools.removeAll(EditorToolType::crop);
    return tools;
}

QList<NamedColor> toolbarPalette()
{
    return { named("红色", hex("D32F2F")), named("暖橙", hex("D97B29")),
        named("金黄", hex("F57C00")), named("绿色", hex("2E7D32")), named("科技蓝", hex("1976D2")),
        named("深黑", hex("1F2328")), named("纯白", hex("FFFFFF")) };
}

QColor defaultRed()
{
    // The same value as the red in toolbarPalette and fillSwatches, so sameColor finds a swatch
    // for it; change them together.
    return hex("D32F2F");
}

EffectiveStyle effectiveStyle(const ImageToolsViewModel &vm)
{
    EffectiveStyle style;
    // A selection supplies these values whatever its tool is, so selecting a shape also brings its
    // font fields.
    const std::optional<AnnotationElement> selected = vm.selectedAnnotation();
    if (selected) {
        style.strokeWidth = selected->strokeWidth;
        style.lineStyle = selected->borderLineStyle;
        style.cornerRadius = selected->borderCornerRadius;
        style.hasBorder = selected->hasBorder;
        style.fillColor = selected->fillColor;
        style.fillOpacity = selected->fillOpacity;
        style.fontFamily = selected->fontFamily;
        style.fontWeight = selected->fontWeight;
        style.pickerColor = selected->strokeColor;
    } else {
        style.strokeWidth = vm.strokeWidth();
        style.lineStyle = vm.borderLineStyle();
        style.cornerRadius = vm.borderCornerRadius();
        style.hasBorder = vm.shapeHasBorder();
        style.fillColor = vm.shapeFillColor();
        style.fillOpacity = vm.shapeFillOpacity();
        style.fontFamily = vm.fontFamily();
        style.fontWeight = vm.fontWeight();
        style.pickerColor = vm.selectedColor();
    }
    // The plate values are stricter: they come from the selection only when it is text. With a
    // rectangle selected they remain the settings for new text.
    const bool selectedText = selected && isTextTool(selected->tool);
    style.textBgColor = selectedText ? selected->textBackgroundColor : vm.textBgColor();
    style.textBgOpacity = selectedText ? selected->textBackgroundOpacity : vm.textBgOpacity();
    // The active tool or the selection is enough for a context, so both can be true at once: the
    // rectangle tool with a text annotation selected sets shapeContext and textContext.
    style.shapeContext = isShapeTool(vm.activeTool()) || (selected && isShapeTool(selected->tool));
    style.textContext = isTextTool(vm.activeTool()) || selectedText;
    return style;
}

bool isToolSelected(const ImageToolsViewModel &vm, EditorToolType tool)
{
    // Crop mode leaves no tool highlighted, even though activeTool still names one.
    return vm.activeTool() == tool && !vm.isCropModeActive();
}

bool isPaletteSwatchSelected(const ImageToolsViewModel &vm, const QColor &color)
{
    // Compares with the view model's current colour, not with pickerColor from effectiveStyle,
    // which follows the selected annotation.
    return sameColor(vm.selectedColor(), color);
}

BorderLauncher borderLauncher(const ImageToolsViewModel &vm)
{
    const EffectiveStyle style = effectiveStyle(vm);
    BorderLauncher launcher;
    // The swatch needs a shape context as well as a visible fill: with the pencil active and no
    // shape selected, a fill of 0.35 still gives the line symbol.
    if (style.shapeContext && style.fillOpacity > 0.01) {
        launcher.showsSwatch = true;
        launcher.swatchColor = style.fillColor;
        launcher.swatchOpacity = style.fillOpacity;
    } else {
        launcher.symbol
            = style.hasBorder ? EnumText::icon(style.lineStyle) : QStringLiteral("square.dashed");
    }
    // The text depends on the border alone, so a filled shape with a 3.5 outline shows its swatch
    // beside "边框 3.5pt". Only the text without a number drops the monospaced face.
    if (style.hasBorder) {
        launcher.text = QStringLiteral("边框 ") + QString::number(style.strokeWidth, 'f', 1)
            + QStringLiteral("pt");
    } else {
        launcher.text = QStringLiteral("无边框色块");
        launcher.monospaced = false;
    }
    return launcher;
}

bool showsTextBackgroundLauncher(const ImageToolsViewModel &vm)
{
    return effectiveStyle(vm).textContext;
}

bool showsDeleteButton(const ImageToolsViewModel &vm)
{
    return vm.selectedAnnotationId().has_value();
}

QList<WidthChip> widthChips()
{
    return { { 1.5, QStringLiteral("1.5") }, { 2.5, QStringLiteral("2.5") },
        { 3.5, QStringLiteral("3.5") }, { 5, QStringLiteral("5.0") }, { 8, QStringLiteral("8.0") },
        { 12, QStringLiteral("12") }, { 16, QStringLiteral("16") } };
}

bool isWidthChipHighlighted(qreal chip, qreal width)
{
    // Neighbouring chips are at least 1 apart, so a tolerance of 0.3 lights one at most: 2.7
    // lights 2.5, while 3.0 lights none.
    return std::abs(width - chip) < 0.3;
}

BorderCornerStyle cornerChipFor(qreal radius)
{
    // The limits fall between the radii of the corner styles (0, 6, 12, 20, 999), so a radius in
    // between still gets a chip: 8 is small, 10 is medium, 41 is capsule. The tests must stay in
    // rising order.
    if (radius <= 1)
        return BorderCornerStyle::sharp;
    if (radius <= 8)
        return BorderCornerStyle::small;
    if (radius <= 15)
        return BorderCornerStyle::medium;
    if (radius <= 40)
        return BorderCornerStyle::large;
    return BorderCornerStyle::capsule;
}

bool isFillChipHighlighted(BorderFillPreset preset, double opacity)
{
    // None takes whatever is below 0.03, negative values included; the other strengths match
    // within 0.03 on either side. This is looser than fillPresetForOpacity, which needs an exact
    // match.
    if (preset == BorderFillPreset::none)
        return opacity < 0.03;
    return std::abs(opacity - fillPresetOpacity(preset)) < 0.03;
}

std::optional<BorderFillPreset> fillChipFor(double opacity)
{
    // The first match in table order wins, so an opacity within reach of two strengths gives the
    // earlier one. An opacity near no strength gives no chip.
    for (BorderFillPreset preset : EnumText::values<BorderFillPreset>()) {
        if (isFillChipHighlighted(preset, opacity))
            return preset;
    }
    return std::nullopt;
}

QList<NamedColor> fillSwatches()
{
    return { named("纯白", QColor(255, 255, 255)), named("纯黑", QColor(0, 0, 0)),
        named("深灰", hex("262626")), named("浅灰", hex("E0E0E0")), named("红色", hex("D32F2F")),
        named("科技蓝", hex("1976D2")), named("绿色", hex("2E7D32")), named("橙黄", hex("F57C00")),
        named("紫色", hex("7B1FA2")) };
}

bool isFillSwatchSelected(const QColor &swatch, const QColor &fill, double opacity)
{
    // A fill too faint to show selects no swatch, even when its stored colour equals one.
    return opacity > 0.01 && sameColor(swatch, fill);
}

std::optional<QString> fillSwatchNameFor(const QColor &fill, double opacity)
{
    for (const NamedColor &swatch : fillSwatches()) {
        if (isFillSwatchSelected(swatch.color, fill, opacity))
            return swatch.name;
    }
    // Reached for a custom colour as well as for an absent fill; callers can't tell the two apart
    // from the result.
    return std::nullopt;
}

QString borderValueText(bool hasBorder, qreal width)
{
    if (!hasBorder)
        return QStringLiteral("隐藏");
    return QString::number(width, 'f', 1) + QStringLiteral(" pt");
}

QString fillValueText(double opacity)
{
    if (opacity > 0.01)
        return QString::number(roundedPercent(opacity)) + QStringLiteral("%");
    return QStringLiteral("空心 (0%)");
}

QList<int> fontSizePresets()
{
    return { 12, 14, 16, 18, 20, 24, 28, 32, 36, 48, 64 };
}

qreal displayScale(const ImageToolsViewModel &vm)
{
    // A scale that is zero, negative or tiny counts as 1, so a selected text's size is not
    // multiplied down to nothing.
    return vm.currentDisplayScale() > 0.001 ? vm.currentDisplayScale() : 1.0;
}

int displayedFontSize(const ImageToolsViewModel &vm)
{
    const std::optional<AnnotationElement> selected = vm.selectedAnnotation();
    if (selected && isTextTool(selected->tool))
        return std::max(8, int(std::round(selected->fontSize * displayScale(vm))));
    return int(std::trunc(vm.fontSize()));
}

QString fontLauncherText(AnnotationFontFamily family, int size)
{
    return AnnotationTexts::shortName(family) + QLatin1Char(' ') + QString::number(size)
        + QStringLiteral("pt");
}

QString fontHeaderText(int size)
{
    return QString::number(size) + QStringLiteral(" pt");
}

QList<OpacityEntry> textBackgroundOpacityPresets()
{
    // The percentages in the labels are written by hand, so a changed opacity needs its label
    // changed too.
    return { { QStringLiteral("0% (完全透明/无底衬)"), 0 },
        { QStringLiteral("25% (极微透)"), 0.25 }, { QStringLiteral("50% (半透明)"), 0.5 },
        { QStringLiteral("65% (标准保护)"), 0.65 }, { QStringLiteral("85% (深色加浓)"), 0.85 },
        { QStringLiteral("100% (完全实体)"), 1.0 } };
}

QList<NamedColor> textBackgroundColorPresets()
{
    return { named("纯黑", QColor(0, 0, 0)), named("深炭灰", hex("262626")),
        named("纯白", QColor(255, 255, 255)), named("警示黄", hex("FBC02D")),
        named("红色", hex("D32F2F")), named("科技蓝", hex("1976D2")),
        named("绿色", hex("2E7D32")) };
}

bool isTextBackgroundAbsent(double opacity)
{
    // The shared test for textBackgroundLabel and textBackgroundTitleValue, which keeps the two
    // from disagreeing about whether there is a plate.
    return opacity <= 0.01;
}

QString textBackgroundLabel(double opacity)
{
    if (isTextBackgroundAbsent(opacity))
        return QStringLiteral("无底衬");
    return QStringLiteral("底衬 ") + QString::number(roundedPercent(opacity)) + QStringLiteral("%");
}

QString textBackgroundTitleValue(double opacity)
{
    if (isTextBackgroundAbsent(opacity))
        return QStringLiteral("透明");
    return QString::number(roundedPercent(opacity)) + QStringLiteral("%");
}

QString imageSizeText(QSizeF size)
{
    // Drops fractions rather than rounding, so the text doesn't claim a pixel the size doesn't
    // fully reach: 1023.6 reads 1023.
    return QString::number(qint64(std::trunc(size.width()))) + QStringLiteral(" × ")
        + QString::number(qint64(std::trunc(size.height()))) + QStringLiteral(" px");
}

QString annotationCountText(qsizetype count)
{
    if (count <= 0)
        return QString();
    return QString::number(count) + QStringLiteral(" 项标注");
}

QString zoomText(qreal zoom)
{
    // Truncates, unlike the opacity texts, which go through roundedPercent: a zoom of 1.149 reads
    // 114%, and 100% appears only once the zoom has reached 1.
    return QString::number(qint64(std::trunc(zoom * 100))) + QStringLiteral("%");
}

} // namespace EditorReadouts
