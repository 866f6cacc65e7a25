#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// A user list of to-dos. The sample lists have the fixed ids "list-work", "list-life" and
// "list-study"; lists made by the user have UUIDs. Times are seconds since 1970.
struct TodoList
{
    QString id;
    QString name;
    QString colorHex = QStringLiteral("D97B29"); // six hex digits without "#"
    QString iconName = QStringLiteral("folder.fill");
    int sortOrder = 0;
    bool isSystemInbox = false;
    double createdAt = 0;
    double updatedAt = 0;

    bool operator==(const TodoList &) const = default;

    // Keys are the field names.
    nlohmann::ordered_json toJson() const;
};
