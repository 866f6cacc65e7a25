#include "state/NavConfigRules.h"

namespace NavConfigRules {

bool isSearching(const QString &searchText)
{
    return !searchText.trimmed().isEmpty();
}

QList<NavSection> filteredSections(const QList<NavSection> &order, const QString &searchText)
{
    const QString query = searchText.trimmed();
    if (query.isEmpty())
        return order;
    QList<NavSection> found;
    for (NavSection section : order) {
        if (EnumText::label(section).contains(query, Qt::CaseInsensitive)
            || NavSections::description(section).contains(query, Qt::CaseInsensitive))
            found.append(section);
    }
    return found;
}

bool insertsAfter(qreal y)
{
    return y > kInsertAfterBelow;
}

QString enabledBadge(qsizetype visible, qsizetype total)
{
    return QStringLiteral("%1 / %2 已启用").arg(visible).arg(total);
}

} // namespace NavConfigRules
