/*
 * Turns one annotation and the display scale into the row of controls its floating toolbar shows.
 * items() starts with the tool's label, lets one of three private helpers append the controls for
 * shapes, censor bars or text, and ends with a divider and delete; other tools get only label and
 * delete. The values that clicks ask for are worked out in advance from the element as it is now,
 * so a row goes stale once the element changes and has to be built again. No state is kept between
 * calls.
 */
#include "features/imagetools/AnnotationToolbarModel.h"

#include "core/EnumText.h"
#include "core/ShortcutText.h"
#include "core/Theme.h"

#include <cmath>

namespace {

using Item = AnnotationToolbarItem;
using Kind = AnnotationToolbarItem::Kind;
using Tint = AnnotationToolbarItem::Tint;
using Op = CanvasAction::Op;

// An invalid QColor reports opaque black through rgba(), so without the validity checks an unset
// colour would pass for black. Alpha takes part in the comparison.
bool sameToolbarColor(const QColor &a, const QColor &b)
{
    return a.isValid() && b.isValid() && a.rgba() == b.rgba();
}

// The three strings share one type, so swapping them still compiles: the order is text, icon,
// help. Swatch fields keep their defaults here, and buttons with a swatch set them afterwards.
Item make(Kind kind, const QString &text, const QString &icon, const QString &help,
    CanvasAction click, Tint tint = Tint::white90)
{
    Item item;
    item.kind = kind;
    item.text = text;
    item.icon = icon;
    item.help = help;
    item.click = click;
    item.tint = tint;
    return item;
}

Item divider()
{
    return make(Kind::divider, QString(), QString(), QString(), {});
}

// Fills only the operation and its number; callers whose operation needs flag or option set those
// on the result.
CanvasAction action(Op op, double value = 0)
{
    CanvasAction a;
    a.op = op;
    a.value = value;
    return a;
}

// Appends border toggle and fill for both shapes, width and line style only while the border is
// on, and the corner control only for rectangles.
void addShapeControls(QList<Item> &row, const AnnotationElement &e)
{
    CanvasAction border = action(Op::setShapeHasBorder);
    // The flag carries the wanted state, not the present one: an element with a border sends
    // false.
    border.flag = !e.hasBorder;
    row.append(e.hasBorder
            ? make(Kind::borderToggle, QStringLiteral("边框"), QStringLiteral("square"),
                QStringLiteral("当前已开启边框，点击隐藏边框"), border, Tint::white90)
            : make(Kind::borderToggle, QStringLiteral("无边框"), QStringLiteral("square.dashed"),
                QStringLiteral("当前已隐藏边框，点击开启边框"), border, Tint::accent));
    row.append(divider());
    // An opacity of exactly 0.01 still counts as hollow. Anything above it rounds to at least 1,
    // so the button never reads "0%".
    const bool filled = e.fillOpacity > 0.01;
    Item fill = make(Kind::borderFill,
        filled ? AnnotationToolbarModel::percentText(e.fillOpacity) : QStringLiteral("空心"),
        QStringLiteral("chevron.down"),
        QStringLiteral("形状边框与填充 (设置填充颜色、透明度滑块、是否要边框、线宽线型与预置)"),
        action(Op::toggleBorderPopover));
    fill.swatchColor = e.fillColor;
    fill.swatchOpacity = filled ? e.fillOpacity : 0;
    fill.swatchSlashed = !filled;
    row.append(fill);
    if (e.hasBorder) {
        row.append(divider());
        // Widths are sent as absolute values already held to the limits, so 1.2 asks for 1.0, not
        // 0.7. At the limit the button stays in the row and asks for the width it already has.
        row.append(
            make(Kind::widthDecrease, QStringLiteral("-"), QString(), QStringLiteral("减小线宽"),
                action(Op::setStrokeWidth, std::max(e.strokeWidth - 0.5, 1.0)), Tint::white85));
        row.append(make(Kind::widthValue, QString::number(e.strokeWidth, 'f', 1), QString(),
            QString(), {}, Tint::accent));
        row.append(
            make(Kind::widthIncrease, QStringLiteral("+"), QString(), QStringLiteral("增大线宽"),
                action(Op::setStrokeWidth, std::min(e.strokeWidth + 0.5, 30.0)), Tint::white85));
        row.append(divider());
        CanvasAction next = action(Op::setBorderLineStyle);
        // Steps through the three line styles by number and wraps: (2 + 1) % 3 = 0. A fourth style
        // would need a larger divisor to be reached.
        next.option = (int(e.borderLineStyle) + 1) % 3;
        row.append(make(Kind::lineStyle, EnumText::label(e.borderLineStyle),
            EnumText::icon(e.borderLineStyle), QStringLiteral("切换边框线型 (实线/虚线/点线)"),
            next));
    }
    // The label names the present radius while the action carries the next one: radius 8 shows the
    // small style and asks for 16.
    if (e.tool == EditorToolType::rectangle)
        row.append(make(Kind::cornerRadius,
            EnumText::label(AnnotationToolbarModel::cornerStyleShown(e.borderCornerRadius)),
            QStringLiteral("square.dashed"), QStringLiteral("切换边框圆角风格"),
            action(Op::setBorderCornerRadius,
                AnnotationToolbarModel::nextCornerRadius(e.borderCornerRadius))));
}

void addCensorControls(QList<Item> &row, const AnnotationElement &e)
{
    Item colour = make(Kind::censorColor, AnnotationToolbarModel::censorColorName(e.strokeColor),
        QStringLiteral("chevron.down"),
        QStringLiteral("自定义遮条颜色 (支持纯黑、白底无痕涂改、深灰、警示红等与吸管吸色)"),
        action(Op::toggleCensorPopover));
    colour.swatchColor = e.strokeColor;
    row.append(colour);
    row.append(divider());
    // Uses the same limit of 1 as cornerStyleShown. The click switches between 0 and 4, so a bar
    // of radius 12 goes to 0 and then to 4, not back to 12.
    const bool rounded = e.borderCornerRadius > 1;
    row.append(make(Kind::censorCorner, rounded ? QStringLiteral("圆角") : QStringLiteral("直角"),
        rounded ? QStringLiteral("square.dashed") : QStringLiteral("square"),
        QStringLiteral("切换遮条边缘圆角"), action(Op::setBorderCornerRadius, rounded ? 0 : 4)));
}

void addTextControls(QList<Item> &row, const AnnotationElement &e, qreal s)
{
    row.append(make(Kind::editText, QStringLiteral("编辑"), QStringLiteral("pencil"),
        QStringLiteral("修改文本内容"), action(Op::beginTextEditing), Tint::white));
    row.append(divider());
    const QString n = QString::number(AnnotationToolbarModel::displayFontSize(e.fontSize, s));
    // Two screen points expressed in image points: at scale 0.5 the step is 4, which shows as 2.
    // The lower bound on the scale prevents a division by zero. Unlike the widths above, the
    // action carries a difference, and no size limit is applied to it here.
    const qreal step = 2 / std::max(s, 0.001);
    row.append(make(Kind::fontDecrease, QStringLiteral("A-"), QString(),
        QStringLiteral("减小字号 (当前 ") + n + QStringLiteral("pt)"),
        action(Op::adjustFontSize, -step), Tint::white85));
    row.append(make(Kind::fontSize, n + QStringLiteral("pt"), QStringLiteral("chevron.down"),
        QStringLiteral("字体与排版预置 (自由拖动调整字号大小、字体家族、字重与精选预置)"),
        action(Op::toggleFontPopover), Tint::accent));
    row.append(make(Kind::fontIncrease, QStringLiteral("A+"), QString(),
        QStringLiteral("增大字号 (当前 ") + n + QStringLiteral("pt)"),
        action(Op::adjustFontSize, step), Tint::white85));
    row.append(divider());
    // Opens the same popover as the size chip.
    row.append(make(Kind::fontFamily, AnnotationTexts::shortName(e.fontFamily), QString(),
        QStringLiteral("当前字体：") + EnumText::label(e.fontFamily)
            + QStringLiteral("，点击可切换"),
        action(Op::toggleFontPopover), Tint::white85));
    row.append(divider());
    const bool plate = e.textBackgroundOpacity > 0.01;
    Item background = make(Kind::textBackground,
        plate ? AnnotationToolbarModel::percentText(e.textBackgroundOpacity)
              : QStringLiteral("无底衬"),
        QStringLiteral("chevron.down"), QStringLiteral("自定义文字背景底衬颜色与透明度"),
        action(Op::toggleBackgroundPopover));
    background.swatchColor = e.textBackgroundColor;
    background.swatchOpacity = plate ? e.textBackgroundOpacity : 0;
    background.swatchSlashed = !plate;
    row.append(background);
}

} // namespace

namespace {

// Each kind has one row here; a new kind needs its own.
constexpr EnumTextRow<Kind> kToolbarKinds[] = {
    { Kind::label, u"label" },
    { Kind::divider, u"divider" },
    { Kind::borderToggle, u"borderToggle" },
    { Kind::borderFill, u"borderFill" },
    { Kind::widthDecrease, u"widthDecrease" },
    { Kind::widthValue, u"widthValue" },
    { Kind::widthIncrease, u"widthIncrease" },
    { Kind::lineStyle, u"lineStyle" },
    { Kind::cornerRadius, u"cornerRadius" },
    { Kind::censorColor, u"censorColor" },
    { Kind::censorCorner, u"censorCorner" },
    { Kind::editText, u"editText" },
    { Kind::fontDecrease, u"fontDecrease" },
    { Kind::fontSize, u"fontSize" },
    { Kind::fontIncrease, u"fontIncrease" },
    { Kind::fontFamily, u"fontFamily" },
    { Kind::textBackground, u"textBackground" },
    { Kind::deleteButton, u"deleteButton" },
};

} // namespace

// Only the argument's type matters, to pick the overload; its value is ignored.
EnumTextTable<Kind> enumTextTable(Kind)
{
    return kToolbarKinds;
}

namespace AnnotationToolbarModel {

// The scale affects only the two text tools.
QList<AnnotationToolbarItem> items(const AnnotationElement &element, qreal displayScale)
{
    QList<Item> row;
    row.append(make(Kind::label, EnumText::label(element.tool), EnumText::icon(element.tool),
        QString(), {}, Tint::white85));
    switch (element.tool) {
    case EditorToolType::rectangle:
    case EditorToolType::circle:
        row.append(divider());
        addShapeControls(row, element);
        break;
    case EditorToolType::censorBar:
        row.append(divider());
        addCensorControls(row, element);
        break;
    case EditorToolType::text:
    case EditorToolType::textBox:
        row.append(divider());
        addTextControls(row, element, displayScale);
        break;
    default:
        break;
    }
    // Shared by all tools, so the helpers must not end with a divider of their own.
    row.append(divider());
    row.append(make(Kind::deleteButton, QStringLiteral("删除"), QStringLiteral("trash"),
        withShortcut(QStringLiteral("删除该标注"), QKeySequence(Qt::Key_Delete)),
        action(Op::deleteSelected), Tint::danger));
    return row;
}

// 25 at scale 0.5 gives 12.5 and shows 13; 12 at the same scale gives 6 but shows 8, so a small
// text's label can exceed its real screen size.
int displayFontSize(qreal fontSize, qreal displayScale)
{
    return std::max(int(std::round(fontSize * displayScale)), 8);
}

// Rounding matters because a product such as 0.29 × 100 lands just below 29 and would be cut to
// 28. Nothing is clamped: 1.2 gives "120%".
QString percentText(double opacity)
{
    return QString::number(qint64(std::round(opacity * 100))) + QLatin1Char('%');
}

// The bands are wide enough to name any radius, and each value returned by radius() in the
// vocabulary (0, 6, 12, 20, 999) falls into the band of its own style.
BorderCornerStyle cornerStyleShown(qreal r)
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

// From 0 the clicks go 8, 16, 999 and back to 0. Other radii join the cycle at the next step: 6
// goes to 16, while 12 and 20 go to 999. These limits differ from those of cornerStyleShown, so 16
// is labelled large and the cycle never shows medium.
qreal nextCornerRadius(qreal r)
{
    if (r <= 1)
        return 8;
    if (r <= 10)
        return 16;
    if (r <= 25)
        return 999;
    return 0;
}

// Matches exact colours only, alpha included: a half-transparent black or an invalid colour gets
// the general name at the end. Some names cover two colours.
QString censorColorName(const QColor &color)
{
    auto is = [&](const char *hex) {
        return sameToolbarColor(color, colorFromHex(QLatin1String(hex)));
    };
    if (sameToolbarColor(color, QColor(Qt::black)) || is("1F2328"))
        return QStringLiteral("纯黑");
    if (sameToolbarColor(color, QColor(Qt::white)))
        return QStringLiteral("纯白");
    if (is("262626"))
        return QStringLiteral("深灰");
    if (is("757575") || is("E0E0E0"))
        return QStringLiteral("浅灰");
    if (is("D32F2F"))
        return QStringLiteral("红色");
    if (is("1976D2"))
        return QStringLiteral("蓝色");
    if (is("2E7D32"))
        return QStringLiteral("绿色");
    if (is("F57C00") || is("D97B29"))
        return QStringLiteral("橙色");
    return QStringLiteral("遮条颜色");
}

} // namespace AnnotationToolbarModel
