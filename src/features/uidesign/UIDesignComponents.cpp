/*
 * Builds the ready-made pieces of interface and supplies the texts shown for them. A recipe starts
 * from a corner shifted by the pan, lets the UIDesignRecipe helpers make and style the elements,
 * and hands back the list. No document is touched here: inserting the result is the caller's part.
 */
#include "features/uidesign/UIDesignComponents.h"

#include "features/uidesign/UIDesignRecipe.h"

#include "core/EnumText.h"

namespace UIDesignComponents {

namespace {

// The stored text, the title, the symbol and the toast of each component.
constexpr EnumTextRow<Kind, 4> kKinds[] = {
    { Kind::button, u"button", u"圆角主操作按钮", u"capsule.fill", u"已插入按钮组件" },
    { Kind::input, u"input", u"表单输入框", u"text.cursor", u"已插入输入框组件" },
    { Kind::card, u"card", u"卡片容器", u"square.fill", u"已插入卡片容器" },
    { Kind::avatar, u"avatar", u"圆形头像", u"person.crop.circle.fill", u"已插入圆形头像组件" },
};

} // namespace

EnumTextTable<Kind, 4> enumTextTable(Kind)
{
    return kKinds;
}

QList<UIDesignElement> recipe(Kind kind, QPointF panOffset)
{
    using namespace UIDesignRecipe;
    // Subtracting the pan offsets the corner against the panned view: a pan of (30, -20) gives
    // (70, 120). Zoom does not enter.
    const double x0 = 100 - panOffset.x();
    const double y0 = 100 - panOffset.y();
    switch (kind) {
    case Kind::button: {
        UIDesignElement body
            = element(UIElementType::rectangle, QStringLiteral("主要操作按钮"), x0, y0, 180, 44);
        body.cornerRadius = 10;
        fill(body, QStringLiteral("#0D99FF"));
        shadow(body, QStringLiteral("#000000"), 0.15, 4, 10);
        // The label sits centred in the body: 40 + 100 + 40 makes the width of 180, and 12 + 20 +
        // 12 the height of 44. Resizing one means adjusting the other.
        UIDesignElement label = text(QStringLiteral("按钮文本"), x0 + 40, y0 + 12, 100, 20,
            QStringLiteral("#FFFFFF"), QStringLiteral("立即提交"), 15, QStringLiteral("Semibold"));
        label.textAlign = TextAlignmentType::center;
        // The body has to come before the label, or it would be drawn over it.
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
    // Reached only by a value outside the enumeration. Without a default case the compiler can
    // warn when a new kind has no recipe.
    return {};
}

} // namespace UIDesignComponents
