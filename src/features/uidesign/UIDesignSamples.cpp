// The fixed content of the board: the default element of each kind, the frame presets and the
// demonstration design.
#include "features/uidesign/UIDesignDocument.h"
#include "features/uidesign/UIDesignRecipe.h"

namespace {

// The paint part of a default element, filled by position in the rows below. It only points at
// string literals; the style lambda copies them into QStrings.
struct Style
{
    bool hasFill;
    const char *fillColor;
    bool hasStroke;
    const char *strokeColor;
    double strokeWidth;
};

} // namespace

// Builds the element a kind starts with, at the given position and under a new id. Each case sends
// name, size and paint through one lambda, then sets the members special to its kind; what neither
// touches keeps the default of UIDesignElement. The switch has no default branch, so a kind added
// to the enum without a case here comes out with no name, size or paint chosen for it.
UIDesignElement UIDesignElement::defaultElement(UIElementType type, double x, double y)
{
    UIDesignElement e;
    e.id = newUIDesignId();
    e.type = type;
    e.x = x;
    e.y = y;
    // Writes straight into e, which it holds by reference. The names contain Chinese text and need
    // fromUtf8; the colours are plain ASCII, for which Latin-1 is enough.
    const auto style = [&e](const char *name, double width, double height, const Style &s) {
        e.name = QString::fromUtf8(name);
        e.width = width;
        e.height = height;
        e.hasFill = s.hasFill;
        e.fillColor = QString::fromLatin1(s.fillColor);
        e.hasStroke = s.hasStroke;
        e.strokeColor = QString::fromLatin1(s.strokeColor);
        e.strokeWidth = s.strokeWidth;
    };
    switch (type) {
    case UIElementType::frame:
        style("画框 Frame", 375, 667, { true, "#FFFFFF", true, "#E2E8F0", 1 });
        e.cornerRadius = 16;
        e.clipsContent = true;
        e.hasShadow = true;
        e.shadowOpacity = 0.08;
        e.shadowY = 8;
        e.shadowBlur = 24;
        break;
    case UIElementType::group:
        // A fill or stroke that is switched off still carries its colour, and the stroke its
        // width. Those are the values in place if the flag is later turned on without choosing
        // others.
        style("编组 Group", 200, 150, { false, "#3B82F6", false, "#000000", 1 });
        break;
    case UIElementType::rectangle:
        style("矩形", 140, 90, { true, "#0D99FF", false, "#000000", 1 });
        e.cornerRadius = 8;
        break;
    case UIElementType::ellipse:
        style("圆形", 100, 100, { true, "#10B981", false, "#000000", 1 });
        break;
    case UIElementType::line:
        // Lines and arrows reverse the rectangle and ellipse above: the fill is off and the stroke
        // carries the colour.
        style("直线", 160, 2, { false, "#3B82F6", true, "#2D261E", 2 });
        e.lineCap = LineCapType::round;
        break;
    case UIElementType::arrow:
        style("箭头", 160, 2, { false, "#3B82F6", true, "#D97B29", 2.5 });
        e.lineCap = LineCapType::arrow;
        break;
    case UIElementType::polygon:
        style("三角形", 100, 90, { true, "#F59E0B", false, "#000000", 1 });
        e.cornerRadius = 4;
        break;
    case UIElementType::star:
        style("星形", 100, 100, { true, "#EC4899", false, "#000000", 1 });
        e.pointCount = 5;
        e.innerRadiusRatio = 0.4;
        break;
    case UIElementType::text:
        style("文本", 180, 40, { true, "#1E293B", false, "#000000", 1 });
        e.text = QStringLiteral("Kelo UI 设计");
        e.fontSize = 18;
        e.fontWeight = QStringLiteral("Semibold");
        break;
    case UIElementType::image:
        style("图片", 180, 120, { true, "#E2E8F0", true, "#CBD5E1", 1 });
        e.cornerRadius = 8;
        break;
    }
    return e;
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. The ids are random: they are stable within one run but differ in the next, so a
// stored preset id would not be found again.
const QList<FramePreset> &FramePreset::all()
{
    static const QList<FramePreset> presets = [] {
        const auto preset = [](const char *category, const char *name, double width, double height,
                                const char *icon) {
            return FramePreset { QUuid::createUuid(), QString::fromUtf8(category),
                QString::fromUtf8(name), width, height, QString::fromLatin1(icon) };
        };
        return QList<FramePreset> {
            preset("手机", "iPhone 16 Pro", 393, 852, "iphone"),
            preset("手机", "iPhone 16 Pro Max", 440, 956, "iphone"),
            preset("平板", "iPad Pro 11寸", 834, 1194, "ipad"),
            preset("桌面", "MacBook Air 13寸", 1280, 832, "laptopcomputer"),
            preset("桌面", "Desktop 1080p", 1920, 1080, "display"),
            preset("手表", "Apple Watch 45mm", 198, 242, "applewatch"),
            preset("社交", "卡片封面 (16:9)", 800, 450, "photo"),
        };
    }();
    return presets;
}

UIDesignDocument makeDemoUIDesignDocument()
{
    UIDesignDocument document;
    document.id = newUIDesignId();
    document.title = QStringLiteral("移动端设计原型 Demo");
    document.createdAt = Date::now();
    // Copied rather than read from the clock again, so that a new design has exactly equal times.
    document.updatedAt = document.createdAt;
    document.canvasConfig.panX = 40;
    document.canvasConfig.panY = 30;

    // The demo's elements start unfilled; each row below adds what it names.
    using UIDesignRecipe::fill, UIDesignRecipe::stroke, UIDesignRecipe::shadow,
        UIDesignRecipe::text;
    const auto make = [](UIElementType type, const QString &name, double x, double y, double width,
                          double height) {
        UIDesignElement e = UIDesignRecipe::element(type, name, x, y, width, height);
        // Cleared after element() has run, so the arrow and the divider, which only call stroke(),
        // end up without a fill. The text() rows do not pass through this lambda.
        e.hasFill = false;
        e.fillColor = QStringLiteral("#3B82F6");
        return e;
    };

    // A reference into the document: a row appended here is already in the design. The order of
    // appending fixes the indices that the loop at the end relies on.
    QList<UIDesignElement> &list = document.elements;

    UIDesignElement phone
        = make(UIElementType::frame, "移动端原型 (iPhone 16 Pro)", 100, 100, 393, 720);
    fill(phone, "#FFFFFF");
    stroke(phone, "#E2E8F0", 2);
    phone.cornerRadius = 44;
    phone.clipsContent = true;
    shadow(phone, "#000000", 0.12, 16, 36);
    // The list takes a copy, so a change to phone after this line would not reach the design. The
    // local is still needed for its id.
    list << phone;

    // Positions are given on the board, not relative to the phone. The island's centre, 236 + 120
    // / 2 = 296, falls on the phone's, 100 + 393 / 2 = 296.5.
    UIDesignElement island
        = make(UIElementType::rectangle, "灵动岛 Dynamic Island", 236, 114, 120, 32);
    fill(island, "#000000");
    // Half the height of 32, which makes the short ends full half circles.
    island.cornerRadius = 16;
    list << island;

    list << text("页面标题", 130, 175, 260, 38, "#0F172A", "探索设计系统", 26, "Bold");
    list << text("页面副标题", 130, 215, 330, 24, "#64748B",
        "基于 AppKit 原生渲染的极速设计稿，所见即所得", 13, "Regular");

    UIDesignElement card
        = make(UIElementType::rectangle, "主推渐变卡片 (旋转 6°)", 132, 265, 328, 170);
    fill(card, "#0D99FF");
    stroke(card, "#38BDF8", 2);
    card.rotation = 6;
    card.cornerRadius = 20;
    shadow(card, "#0284C7", 0.28, 12, 24);
    list << card;

    UIDesignElement ball = make(UIElementType::ellipse, "卡片装饰圆球", 370, 290, 70, 70);
    fill(ball, "#FFFFFF", 0.25);
    stroke(ball, "#FFFFFF", 1.5, 0.5);
    list << ball;

    UIDesignElement sparkle = make(UIElementType::star, "卡片高光星形", 155, 285, 34, 34);
    fill(sparkle, "#FDE047");
    sparkle.rotation = 15;
    sparkle.pointCount = 5;
    sparkle.innerRadiusRatio = 0.4;
    list << sparkle;

    UIDesignElement cardTitle
        = text("卡片主标题", 155, 330, 240, 30, "#FFFFFF", "Kelo 极速工作流", 20, "Bold");
    // The card's texts are separate elements whose parent is the phone, not the card, so the
    // card's 6 degrees have to be repeated on each of them.
    cardTitle.rotation = 6;
    list << cardTitle;
    UIDesignElement cardSubtitle = text("卡片副标题", 155, 365, 250, 22, "#E0F2FE",
        "支持矢量图元、线条箭头、旋转与实时排版", 12, "Medium");
    cardSubtitle.rotation = 6;
    list << cardSubtitle;

    UIDesignElement arrow = make(UIElementType::arrow, "流程指示箭头", 140, 470, 220, 2);
    stroke(arrow, "#D97B29", 2.5);
    arrow.lineCap = LineCapType::arrow;
    list << arrow;
    list << text("箭头说明", 375, 458, 80, 24, "#D97B29", "下一步", 12, "Semibold");

    UIDesignElement settings = make(UIElementType::rectangle, "设置项卡片", 130, 505, 333, 72);
    fill(settings, "#F8FAFC");
    stroke(settings, "#E2E8F0", 1);
    settings.cornerRadius = 14;
    list << settings;

    UIDesignElement triangle = make(UIElementType::polygon, "图标三角指示", 150, 523, 34, 34);
    fill(triangle, "#8B5CF6");
    triangle.rotation = 90;
    list << triangle;
    list << text("选项标题", 196, 520, 180, 22, "#1E293B", "高帧率矢量画板", 15, "Semibold");
    list << text(
        "选项描述", 196, 544, 220, 18, "#94A3B8", "AppKit 原生矩阵运算与脏区渲染", 11, "Regular");

    UIDesignElement button = make(UIElementType::rectangle, "CTA 主操作按钮", 130, 620, 333, 52);
    fill(button, "#10B981");
    // Half the height of 52, for fully round ends as on the island.
    button.cornerRadius = 26;
    shadow(button, "#059669", 0.35, 8, 18);
    list << button;
    list << text("按钮文字", 235, 635, 125, 24, "#FFFFFF", "开始创建设计", 16, "Bold");

    // From here on the elements lie beside the phone, whose right edge is at 100 + 393 = 493. This
    // one gets index 17, the first that the loop below leaves out.
    UIDesignElement desktop
        = make(UIElementType::rectangle, "外层卡片 (桌面端设计)", 540, 100, 380, 260);
    fill(desktop, "#FFFFFF");
    stroke(desktop, "#E2E8F0", 1.5);
    desktop.cornerRadius = 16;
    shadow(desktop, "#000000", 0.08, 10, 24);
    list << desktop;

    UIDesignElement divider = make(UIElementType::line, "虚线分割线", 565, 200, 330, 2);
    stroke(divider, "#94A3B8", 2);
    divider.strokeStyle = StrokeStyleType::dashed;
    list << divider;
    list << text("组件规范示例", 565, 130, 280, 32, "#0F172A", "矢量组件与描边样式", 20, "Bold");

    UIDesignElement badge = make(UIElementType::star, "45° 旋转金色徽章", 820, 120, 50, 50);
    fill(badge, "#F59E0B");
    badge.rotation = 45;
    badge.pointCount = 6;
    badge.innerRadiusRatio = 0.5;
    list << badge;

    // Index 0 is the phone itself, 1 the island and 16 the button's label, the last element on the
    // phone. The bounds are fixed numbers: a row added or removed before the desktop card shifts
    // the indices, and the 16 has to move with it.
    for (int i = 1; i <= 16; ++i)
        list[i].parentId = phone.id;
    return document;
}
