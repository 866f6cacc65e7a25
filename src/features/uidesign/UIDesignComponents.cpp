#include "features/uidesign/UIDesignComponents.h"

namespace UIDesignComponents {

namespace {

// The values every component element starts from (the element defaults, which they match).
UIDesignElement base(const QString &name, UIElementType type, double x, double y, double width,
    double height)
{
    UIDesignElement element;
    element.id = newUIDesignId();
    element.name = name;
    element.type = type;
    element.x = x;
    element.y = y;
    element.width = width;
    element.height = height;
    return element;
}

void stroke(UIDesignElement &element, const QString &color, double width)
{
    element.hasStroke = true;
    element.strokeColor = color;
    element.strokeOpacity = 1;
    element.strokeWidth = width;
}

void shadow(UIDesignElement &element, double opacity, double y, double blur)
{
    element.hasShadow = true;
    element.shadowColor = QStringLiteral("#000000");
    element.shadowOpacity = opacity;
    element.shadowX = 0;
    element.shadowY = y;
    element.shadowBlur = blur;
    element.shadowSpread = 0;
}

} // namespace

QList<Kind> allKinds()
{
    return { Kind::button, Kind::input, Kind::card, Kind::avatar };
}

QString rawValue(Kind kind)
{
    switch (kind) {
    case Kind::button:
        return QStringLiteral("button");
    case Kind::input:
        return QStringLiteral("input");
    case Kind::card:
        return QStringLiteral("card");
    case Kind::avatar:
        return QStringLiteral("avatar");
    }
    return {};
}

std::optional<Kind> kindFromRaw(const QString &raw)
{
    for (const Kind kind : allKinds()) {
        if (rawValue(kind) == raw)
            return kind;
    }
    return std::nullopt;
}

QString title(Kind kind)
{
    switch (kind) {
    case Kind::button:
        return QStringLiteral("圆角主操作按钮");
    case Kind::input:
        return QStringLiteral("表单输入框");
    case Kind::card:
        return QStringLiteral("卡片容器");
    case Kind::avatar:
        return QStringLiteral("圆形头像");
    }
    return {};
}

QString symbol(Kind kind)
{
    switch (kind) {
    case Kind::button:
        return QStringLiteral("capsule.fill");
    case Kind::input:
        return QStringLiteral("text.cursor");
    case Kind::card:
        return QStringLiteral("square.fill");
    case Kind::avatar:
        return QStringLiteral("person.crop.circle.fill");
    }
    return {};
}

QString toast(Kind kind)
{
    switch (kind) {
    case Kind::button:
        return QStringLiteral("已插入按钮组件");
    case Kind::input:
        return QStringLiteral("已插入输入框组件");
    case Kind::card:
        return QStringLiteral("已插入卡片容器");
    case Kind::avatar:
        return QStringLiteral("已插入圆形头像组件");
    }
    return {};
}

QList<UIDesignElement> recipe(Kind kind, QPointF panOffset)
{
    const double x0 = 100 - panOffset.x();
    const double y0 = 100 - panOffset.y();
    switch (kind) {
    case Kind::button: {
        UIDesignElement body
            = base(QStringLiteral("主要操作按钮"), UIElementType::rectangle, x0, y0, 180, 44);
        body.cornerRadius = 10;
        body.fillColor = QStringLiteral("#0D99FF");
        shadow(body, 0.15, 4, 10);
        UIDesignElement label
            = base(QStringLiteral("按钮文本"), UIElementType::text, x0 + 40, y0 + 12, 100, 20);
        label.fillColor = QStringLiteral("#FFFFFF");
        label.text = QStringLiteral("立即提交");
        label.fontSize = 15;
        label.fontWeight = QStringLiteral("Semibold");
        label.textAlign = TextAlignmentType::center;
        return { body, label };
    }
    case Kind::input: {
        UIDesignElement field
            = base(QStringLiteral("输入框背景"), UIElementType::rectangle, x0, y0, 240, 42);
        field.cornerRadius = 8;
        field.fillColor = QStringLiteral("#FFFFFF");
        stroke(field, QStringLiteral("#E2E8F0"), 1.5);
        UIDesignElement placeholder
            = base(QStringLiteral("占位文字"), UIElementType::text, x0 + 12, y0 + 12, 200, 18);
        placeholder.fillColor = QStringLiteral("#94A3B8");
        placeholder.text = QStringLiteral("请输入用户名或邮箱...");
        placeholder.fontSize = 13;
        placeholder.fontWeight = QStringLiteral("Regular");
        placeholder.textAlign = TextAlignmentType::left;
        return { field, placeholder };
    }
    case Kind::card: {
        UIDesignElement card
            = base(QStringLiteral("信息卡片"), UIElementType::rectangle, x0, y0, 300, 180);
        card.cornerRadius = 16;
        card.fillColor = QStringLiteral("#FFFFFF");
        stroke(card, QStringLiteral("#F1F5F9"), 1);
        shadow(card, 0.08, 8, 20);
        return { card };
    }
    case Kind::avatar: {
        UIDesignElement avatar
            = base(QStringLiteral("用户头像"), UIElementType::ellipse, x0, y0, 56, 56);
        avatar.fillColor = QStringLiteral("#E0E7FF");
        stroke(avatar, QStringLiteral("#6366F1"), 2);
        return { avatar };
    }
    }
    return {};
}

} // namespace UIDesignComponents
