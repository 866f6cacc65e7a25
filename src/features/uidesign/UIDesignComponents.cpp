#include "features/uidesign/UIDesignComponents.h"

#include "features/uidesign/UIDesignRecipe.h"

namespace UIDesignComponents {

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
    using namespace UIDesignRecipe;
    const double x0 = 100 - panOffset.x();
    const double y0 = 100 - panOffset.y();
    switch (kind) {
    case Kind::button: {
        UIDesignElement body
            = element(UIElementType::rectangle, QStringLiteral("主要操作按钮"), x0, y0, 180, 44);
        body.cornerRadius = 10;
        fill(body, QStringLiteral("#0D99FF"));
        shadow(body, QStringLiteral("#000000"), 0.15, 4, 10);
        UIDesignElement label = text(QStringLiteral("按钮文本"), x0 + 40, y0 + 12, 100, 20,
            QStringLiteral("#FFFFFF"), QStringLiteral("立即提交"), 15, QStringLiteral("Semibold"));
        label.textAlign = TextAlignmentType::center;
        return { body, label };
    }
    case Kind::input: {
        UIDesignElement field
            = element(UIElementType::rectangle, QStringLiteral("输入框背景"), x0, y0, 240, 42);
        field.cornerRadius = 8;
        fill(field, QStringLiteral("#FFFFFF"));
        stroke(field, QStringLiteral("#E2E8F0"), 1.5);
        UIDesignElement placeholder
            = text(QStringLiteral("占位文字"), x0 + 12, y0 + 12, 200, 18, QStringLiteral("#94A3B8"),
                QStringLiteral("请输入用户名或邮箱..."), 13, QStringLiteral("Regular"));
        placeholder.textAlign = TextAlignmentType::left;
        return { field, placeholder };
    }
    case Kind::card: {
        UIDesignElement card
            = element(UIElementType::rectangle, QStringLiteral("信息卡片"), x0, y0, 300, 180);
        card.cornerRadius = 16;
        fill(card, QStringLiteral("#FFFFFF"));
        stroke(card, QStringLiteral("#F1F5F9"), 1);
        shadow(card, QStringLiteral("#000000"), 0.08, 8, 20);
        return { card };
    }
    case Kind::avatar: {
        UIDesignElement avatar
            = element(UIElementType::ellipse, QStringLiteral("用户头像"), x0, y0, 56, 56);
        fill(avatar, QStringLiteral("#E0E7FF"));
        stroke(avatar, QStringLiteral("#6366F1"), 2);
        return { avatar };
    }
    }
    return {};
}

} // namespace UIDesignComponents
