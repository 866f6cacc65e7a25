#include "features/database/DatabaseSource.h"

#include "core/JsonRecordList.h"

namespace {

constexpr JsonField<DatabaseSource> kSourceFields[] = {
    JsonFields::text<&DatabaseSource::id>("id"),
    JsonFields::text<&DatabaseSource::name>("name"),
    JsonFields::text<&DatabaseSource::filePath>("filePath"),
    JsonFields::text<&DatabaseSource::colorHex>("colorHex"),
    JsonFields::integer<&DatabaseSource::sortOrder>("sortOrder"),
    JsonFields::number<&DatabaseSource::createdAt>("createdAt"),
    JsonFields::number<&DatabaseSource::updatedAt>("updatedAt"),
};

} // namespace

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
    return writeJsonRecord<DatabaseSource>(*this, kSourceFields);
}
