#pragma once

#include <QStringView>

// User-perceived characters (extended grapheme clusters): "你好" is 2; a family emoji, a flag, a
// letter with its accents and "\r\n" are 1 each. Every count of characters shown to the user goes
// through here.
namespace Graphemes {

qsizetype count(QStringView text);
// The same by the full boundary rules alone (count() takes them only where characters may join).
qsizetype countByRules(QStringView text);

} // namespace Graphemes
