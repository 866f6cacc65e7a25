#include "features/database/DatabaseColumnWidths.h"

#include <algorithm>

namespace DatabaseColumnWidths {

double defaultColumnWidth(const QString &columnName)
{
    const QString name = columnName.toLower();
    if (name == QLatin1String("id"))
        return 110;
    struct Rule
    {
        std::initializer_list<const char *> words;
        double width;
    };
    static const Rule rules[] = {
        { { "title", "name" }, 180 },
        { { "desc", "content", "sql" }, 280 },
        { { "path", "url" }, 260 },
        { { "created", "updated", "date", "time" }, 160 },
        { { "status", "priority", "color" }, 110 },
    };
    for (const Rule &rule : rules) {
        for (const char *word : rule.words) {
            if (name.contains(QLatin1String(word)))
                return rule.width;
        }
    }
    return 140;
}

double tableContentWidth(const QStringList &columns, const QHash<QString, double> &dragged)
{
    double width = indexColumnWidth;
    for (const QString &column : columns)
        width += dragged.value(column, defaultColumnWidth(column));
    return std::max(minimumContentWidth, width);
}

} // namespace DatabaseColumnWidths
