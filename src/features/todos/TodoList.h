#pragma once

#include "platform/Date.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

// A user list of to-dos. The sample lists have the fixed ids "list-work", "list-life" and
// "list-study"; lists made by the user have UUIDs.
struct TodoList
{
    QString id;
    QString name;
    QString colorHex = QStringLiteral("D97B29"); // six hex digits without "#"
    QString iconName = QStringLiteral("folder.fill");
    int sortOrder = 0;
    bool isSystemInbox = false;
    Date createdAt;
    Date updatedAt;

    bool operator==(const TodoList &) const = default;

    // Keys are the field names.
    nlohmann::ordered_json toJson() const;
};
