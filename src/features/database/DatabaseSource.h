#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// One SQLite file the user registered for browsing: a name, the path as typed or chosen (it may
// begin with "~", expanded only when the file is read) and a colour tag. Dates are seconds since
// 1970, kept exactly as stored.
struct DatabaseSource
{
    QString id; // a fresh upper-case UUID, or defaultSourceId
    QString name;
    QString filePath;
    QString colorHex = QStringLiteral("1976D2"); // six upper-case hex digits without "#"
    int sortOrder = 0; // 1-based position in the tab bar after any reorder
    double createdAt = 0;
    double updatedAt = 0;

    static inline const QString defaultSourceId = QStringLiteral("src-kelo-default");
    static inline const QString defaultColorHex = QStringLiteral("1976D2");

    // The source that browses the application's own database.
    static DatabaseSource makeDefault(double now);

    bool operator==(const DatabaseSource &) const = default;

    // The keyed form, with the field names as keys (the store keeps columns, not this form).
    nlohmann::ordered_json toJson() const;
};
