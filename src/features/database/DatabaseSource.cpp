#include "features/database/DatabaseSource.h"

DatabaseSource DatabaseSource::makeDefault(double now)
{
    DatabaseSource source;
    source.id = defaultSourceId;
    source.name = QStringLiteral("Kelo 核心库");
    source.filePath = QStringLiteral("~/Kelo/kelo.sqlite");
    source.colorHex = defaultColorHex;
    source.sortOrder = 1;
    source.createdAt = now;
    source.updatedAt = now;
    return source;
}

nlohmann::ordered_json DatabaseSource::toJson() const
{
    return {
        { "id", id.toStdString() },
        { "name", name.toStdString() },
        { "filePath", filePath.toStdString() },
        { "colorHex", colorHex.toStdString() },
        { "sortOrder", sortOrder },
        { "createdAt", createdAt },
        { "updatedAt", updatedAt },
    };
}
