/*
 * Builds a LIKE pattern in one pass over the text.
 */
#include "core/SqlLike.h"

QString SqlLike::containing(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size() + 8);
    pattern.append(QLatin1Char('%'));
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            pattern.append(QLatin1Char('\\'));
        pattern.append(c);
    }
    // An empty text gives "%%", which matches every text that is not NULL.
    pattern.append(QLatin1Char('%'));
    return pattern;
}
