#pragma once

#include "state/NavSection.h"

#include <QList>
#include <QString>

// The rules of the sidebar configuration tab, without widgets: the search over the saved order,
// where a dragged row lands, and the count badge.
namespace NavConfigRules {

// The height from a row's top edge down to which a drop lands before the row; below it, after.
inline constexpr qreal kInsertAfterBelow = 24;

// Whether the search text holds more than white space and line breaks.
bool isSearching(const QString &searchText);
// The rows shown: the saved order unchanged while not searching, else the sections whose title
// (or, failing that, description) holds the trimmed text, ignoring case, in the saved order.
// Ids are never searched and visibility plays no part.
QList<NavSection> filteredSections(const QList<NavSection> &order, const QString &searchText);
// Whether a drop at y (0 at the row's top edge) lands after the row: y > 24; 24 itself is before.
bool insertsAfter(qreal y);
// "3 / 18 已启用".
QString enabledBadge(qsizetype visible, qsizetype total);

} // namespace NavConfigRules
