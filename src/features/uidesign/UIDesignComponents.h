#pragma once

#include "core/EnumText.h"
#include "features/uidesign/UIDesignDocument.h"

#include <QList>
#include <QPointF>
#include <QString>

// The quick components of the layers panel: ready-made pieces of interface, each one or two
// plain elements (not grouped) with fresh ids, the first placed at (100 − pan x, 100 − pan y).
namespace UIDesignComponents {

enum class Kind { button, input, card, avatar };

// Its stored text ("button", "input", "card", "avatar"), the card's title ("圆角主操作按钮", ...)
// and symbol name, and the toast of its insertion (the column toast reads: "已插入按钮组件", ...).
EnumTextTable<Kind, 4> enumTextTable(Kind);
inline constexpr EnumText::Column toast { 3 };

// The elements of the component, in insertion order (the first lies lowest).
QList<UIDesignElement> recipe(Kind kind, QPointF panOffset);

} // namespace UIDesignComponents
