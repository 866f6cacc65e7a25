#pragma once

#include "features/uidesign/UIDesignDocument.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

// The quick components of the layers panel: ready-made pieces of interface, each one or two
// plain elements (not grouped) with fresh ids, the first placed at (100 − pan x, 100 − pan y).
namespace UIDesignComponents {

enum class Kind { button, input, card, avatar };

QList<Kind> allKinds();
QString rawValue(Kind kind); // "button", "input", "card", "avatar"
std::optional<Kind> kindFromRaw(const QString &raw);
QString title(Kind kind); // the card's title, "圆角主操作按钮", ...
QString symbol(Kind kind); // the card's symbol name
QString toast(Kind kind); // "已插入按钮组件", ...

// The elements of the component, in insertion order (the first lies lowest).
QList<UIDesignElement> recipe(Kind kind, QPointF panOffset);

} // namespace UIDesignComponents
