/*
 * Derives labels, selected marks and slider positions from an element's values and pairs each
 * option with the CanvasAction that a click asks for. The build functions read the element and
 * leave it unchanged; a choice takes effect when its action has been carried out and a model is
 * built from the changed element. Colours are matched through sameAnnotationColor, stored widths
 * and opacities within a tolerance, enumerations and whole font sizes exactly. The palettes are
 * plain lists whose order is the order of the swatches.
 */
#include "features/imagetools/AnnotationPopoverModels.h"

#include "features/imagetools/AnnotationToolbarModel.h"

#include "core/Theme.h"

#include <cmath>

namespace {

using Op = CanvasAction::Op;

// Fills the number alone; the other payload members keep their defaults, so the op has to be one
// that takes a value.
CanvasAction valueAction(Op op, double value)
{
    CanvasAction a;
    a.op = op;
    a.value = value;
    return a;
}

CanvasAction colourAction(Op op, const QColor &color)
{
    CanvasAction a;
    a.op = op;
    a.color = color;
    return a;
}

// Carries an enumerator as its number, so the receiver has to cast it back to the enumeration that
// belongs to the op.
CanvasAction optionAction(Op op, int option)
{
    CanvasAction a;
    a.op = op;
    a.option = option;
    return a;
}

QColor hex(const char *text)
{
    return colorFromHex(QLatin1String(text));
}

// The name points at a string literal and owns nothing. It holds UTF-8 bytes, so it has to be read
// with QString::fromUtf8; fromLatin1 would garble the Chinese names.
struct NamedColour
{
    QColor color;
    const char *name;
};

QList<NamedColour> borderColorPalette()
{
    return { { hex("D32F2F"), "红色" }, { hex("D97B29"), "暖橙" }, { hex("F57C00"), "金黄" },
        { hex("2E7D32"), "绿色" }, { hex("1976D2"), "科技蓝" }, { hex("1F2328"), "深黑" },
        { hex("FFFFFF"), "纯白" } };
}

QList<NamedColour> fillColorPalette()
{
    return { { QColor(Qt::white), "纯白" }, { QColor(Qt::black), "纯黑" },
        { hex("262626"), "深灰" }, { hex("E0E0E0"), "浅灰" }, { hex("D32F2F"), "红色" },
        { hex("1976D2"), "科技蓝" }, { hex("2E7D32"), "绿色" }, { hex("F57C00"), "橙黄" },
        { hex("7B1FA2"), "紫色" } };
}

QList<NamedColour> censorColorPalette()
{
    return { { QColor(Qt::black), "纯黑遮罩 (经典机密遮蔽)" },
        { QColor(Qt::white), "纯白遮条 (白底无痕涂改)" }, { hex("262626"), "深炭灰" },
        { hex("757575"), "中灰" }, { hex("E0E0E0"), "浅灰底色" }, { hex("D32F2F"), "警示红" },
        { hex("1976D2"), "科技蓝" }, { hex("F57C00"), "橙黄遮条" } };
}

QList<NamedColour> textBackgroundPalette()
{
    return { { QColor(Qt::black), "纯黑" }, { hex("262626"), "深炭灰" },
        { QColor(Qt::white), "纯白" }, { hex("FBC02D"), "警示黄" }, { hex("D32F2F"), "红色" },
        { hex("1976D2"), "科技蓝" }, { hex("2E7D32"), "绿色" } };
}

} // namespace

// An invalid colour matches nothing, not even another invalid one. Comparing rgba() rather than
// the QColors themselves ignores how a colour was specified (RGB or HSV, say), but alpha still
// counts: a half-transparent red does not select the opaque red swatch.
bool sameAnnotationColor(const QColor &a, const QColor &b)
{
    return a.isValid() && b.isValid() && a.rgba() == b.rgba();
}

// Maps any radius to a tier, each limit belonging to the tier below it: 8 is small, 8.5 medium, 40
// large and 41 capsule. Negative radii come out as sharp.
BorderCornerStyle BorderSettingsModel::cornerStyle(qreal r)
{
    if (r <= 1)
        return BorderCornerStyle::sharp;
    if (r <= 8)
        return BorderCornerStyle::small;
    if (r <= 15)
        return BorderCornerStyle::medium;
    if (r <= 40)
        return BorderCornerStyle::large;
    return BorderCornerStyle::capsule;
}

BorderSettingsModel BorderSettingsModel::build(const AnnotationElement &e)
{
    BorderSettingsModel m;
    m.hasBorder = e.hasBorder;
    m.headerIcon = e.hasBorder ? QStringLiteral("square") : QStringLiteral("square.dashed");
    m.borderValue = e.hasBorder ? QString::asprintf("%.1f", e.strokeWidth) + QStringLiteral(" pt")
                                : QStringLiteral("隐藏");
    m.borderToggle.op = Op::setShapeHasBorder;
    // The action carries the state wanted after the click, not a request to flip, so sending the
    // same action twice has the effect of sending it once.
    m.borderToggle.flag = !e.hasBorder;
    m.borderColor = e.strokeColor;
    for (const NamedColour &c : borderColorPalette())
        m.borderSwatches.append(
            { QString::fromUtf8(c.name), c.color, sameAnnotationColor(e.strokeColor, c.color),
                colourAction(Op::setSelectedColor, c.color) });
    // Snaps to the nearest half before clamping: 3.3 becomes 6.6, rounds to 7 and gives 3.5; 0.4
    // snaps to 0.5 and is raised to 1. The header text above still shows the stored width.
    m.widthSlider = std::clamp(std::round(e.strokeWidth * 2) / 2, 1.0, 24.0);
    static const struct
    {
        double width;
        const char *label;
    } widths[] = { { 1.5, "1.5" }, { 2.5, "2.5" }, { 3.5, "3.5" }, { 5, "5.0" }, { 8, "8.0" },
        { 12, "12" }, { 16, "16" } };
    // The widths lie at least 1 apart, so a tolerance of 0.3 can select one chip at most. A width
    // of 3.3 selects 3.5, while 3 selects none.
    for (const auto &w : widths)
        m.widthChips.append({ QString::fromLatin1(w.label), std::abs(e.strokeWidth - w.width) < 0.3,
            valueAction(Op::setStrokeWidth, w.width), QString(), QString() });
    for (BorderLineStyle style : EnumText::values<BorderLineStyle>())
        m.lineStyleChips.append({ EnumText::label(style), e.borderLineStyle == style,
            optionAction(Op::setBorderLineStyle, int(style)), QString(), EnumText::icon(style) });
    m.showsCorners = e.tool == EditorToolType::rectangle;
    // The radius is reduced to its tier first, so a corner chip is selected for any radius in its
    // range and not just for the exact one it sets.
    const BorderCornerStyle shown = cornerStyle(e.borderCornerRadius);
    for (BorderCornerStyle style : EnumText::values<BorderCornerStyle>())
        m.cornerChips.append({ EnumText::label(style), style == shown,
            valueAction(Op::setBorderCornerRadius, radius(style)), QString(), QString() });

    // An element without a visible fill still has a fill colour. This flag keeps that colour's
    // swatch from being marked as selected while the fill is hollow.
    m.fillShown = e.fillOpacity > 0.01;
    // The label cuts off the fraction while the slider below rounds: an opacity of 0.356 reads 35%
    // and puts the slider at 36.
    m.fillValue = m.fillShown
        ? QString::number(qint64(std::trunc(e.fillOpacity * 100))) + QLatin1Char('%')
        : QStringLiteral("空心 (0%)");
    m.fillColor = e.fillColor;
    for (const NamedColour &c : fillColorPalette())
        m.fillSwatches.append({ QString::fromUtf8(c.name), c.color,
            m.fillShown && sameAnnotationColor(e.fillColor, c.color),
            colourAction(Op::setShapeFillColor, c.color) });
    m.opacitySlider = int(std::clamp(std::round(e.fillOpacity * 100), 0.0, 100.0));
    for (BorderFillPreset preset : EnumText::values<BorderFillPreset>())
        m.opacityChips.append(
            { EnumText::label(preset), std::abs(e.fillOpacity - fillPresetOpacity(preset)) < 0.03,
                valueAction(Op::setShapeFillOpacity, fillPresetOpacity(preset)), QString(),
                QString() });
    for (BorderPresetStyle preset : EnumText::values<BorderPresetStyle>()) {
        const BorderStyleValues values = styleValues(preset);
        m.presets.append({ EnumText::label(preset), strokeColor(preset), values.fillOpacity,
            values.hasBorder ? 1.0 : 0.0, optionAction(Op::applyBorderPreset, int(preset)) });
    }
    return m;
}

// Divides by the scale because the element stores image units: 18 points on an image shown at half
// size become 36. The lower bound keeps a scale of zero from dividing by zero.
qreal FontSettingsModel::imageSize(int points, qreal displayScale)
{
    return points / std::max(displayScale, 0.001);
}

FontSettingsModel FontSettingsModel::build(const AnnotationElement &e, qreal s)
{
    FontSettingsModel m;
    m.displayScale = s;
    m.displaySize = AnnotationToolbarModel::displayFontSize(e.fontSize, s);
    m.header = QString::number(m.displaySize) + QStringLiteral(" pt");
    // Only the slider is limited to its range; the header and the size chips go by the unclamped
    // size, so 120 reads "120 pt" with the slider at 100.
    m.sliderValue = std::clamp(m.displaySize, 8, 100);
    for (int size : { 12, 14, 16, 18, 22, 28, 36, 48, 64 })
        m.sizeChips.append({ QString::number(size), m.displaySize == size,
            valueAction(Op::setFontSize, imageSize(size, s)), QString(), QString() });
    for (AnnotationFontFamily family : EnumText::values<AnnotationFontFamily>())
        m.familyChips.append({ AnnotationTexts::shortName(family), e.fontFamily == family,
            optionAction(Op::setFontFamily, int(family)), EnumText::label(family), QString() });
    for (AnnotationFontWeight weight : EnumText::values<AnnotationFontWeight>())
        m.weightChips.append({ EnumText::label(weight), e.fontWeight == weight,
            optionAction(Op::setFontWeight, int(weight)), QString(), QString() });
    for (TextPresetStyle preset : EnumText::values<TextPresetStyle>())
        m.presets.append({ EnumText::label(preset), styleValues(preset).plateColor, 1, 0.8,
            optionAction(Op::applyTextPreset, int(preset)) });
    return m;
}

CensorColorModel CensorColorModel::build(const AnnotationElement &e)
{
    CensorColorModel m;
    m.color = e.strokeColor;
    for (const NamedColour &c : censorColorPalette())
        m.rows.append(
            { QString::fromUtf8(c.name), c.color, sameAnnotationColor(e.strokeColor, c.color),
                colourAction(Op::setSelectedColor, c.color) });
    // The same limit as the sharp tier of cornerStyle. The title names the present state and the
    // click asks for the other one: a radius of 0 leads to 4, anything above 1 leads back to 0.
    const bool square = e.borderCornerRadius <= 1;
    m.edgeTitle = square ? QStringLiteral("直角") : QStringLiteral("微圆角 (4pt)");
    m.edgeClick = valueAction(Op::setBorderCornerRadius, square ? 4 : 0);
    return m;
}

TextBackgroundModel TextBackgroundModel::build(const AnnotationElement &e)
{
    TextBackgroundModel m;
    m.color = e.textBackgroundColor;
    m.opacity = e.textBackgroundOpacity;
    // The painter draws a text's plate above this same 0.01, so the slash and the missing plate
    // have to change together.
    m.slashed = e.textBackgroundOpacity <= 0.01;
    m.state = m.slashed ? QStringLiteral("完全透明")
                        : QString::number(qint64(std::round(e.textBackgroundOpacity * 100)))
            + QStringLiteral("% 不透明度");
    static const struct
    {
        double value;
        const char *label;
    } presets[] = { { 0, "0% 无底衬" }, { 0.35, "35% 微透" }, { 0.65, "65% 标准" },
        { 0.85, "85% 深色" }, { 1, "100% 实体" } };
    // Neighbouring presets are at least 0.15 apart, so no two can be selected at once: 0.62
    // selects 65%, 0.5 selects none.
    for (const auto &p : presets)
        m.opacityChips.append(
            { QString::fromUtf8(p.label), std::abs(e.textBackgroundOpacity - p.value) < 0.04,
                valueAction(Op::setTextBackgroundOpacity, p.value), QString(), QString() });
    // Twenty steps over the range make steps of 0.05: 0.67 becomes 13.4, rounds to 13 and gives
    // 0.65.
    m.slider = std::clamp(std::round(e.textBackgroundOpacity * 20) / 20, 0.0, 1.0);
    for (const NamedColour &c : textBackgroundPalette())
        m.swatches.append({ QString::fromUtf8(c.name), c.color,
            sameAnnotationColor(e.textBackgroundColor, c.color),
            colourAction(Op::setTextBackgroundColor, c.color) });
    return m;
}
