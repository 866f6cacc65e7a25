#pragma once

#include "core/EnumText.h"

#include <QString>

#include <optional>

// What the to-do page lists: a smart filter, one user list or one tag. Two values are equal when
// the kind and, for a list or a tag, the text are equal.
struct TodoSmartFilter
{
    enum class Kind { all, today, next7Days, inbox, customList, tag, completed };
    // A kind's case name ("all", ..., "customList", "tag", "completed").
    friend EnumTextTable<Kind> enumTextTable(Kind);

    Kind kind = Kind::today;
    QString value; // the list id or the tag text; empty for the other kinds

    static TodoSmartFilter all() { return { Kind::all, {} }; }
    static TodoSmartFilter today() { return { Kind::today, {} }; }
    static TodoSmartFilter next7Days() { return { Kind::next7Days, {} }; }
    static TodoSmartFilter inbox() { return { Kind::inbox, {} }; }
    static TodoSmartFilter completed() { return { Kind::completed, {} }; }
    static TodoSmartFilter customList(const QString &id) { return { Kind::customList, id }; }
    static TodoSmartFilter tag(const QString &name) { return { Kind::tag, name }; }

    bool isCustomList(const QString &id) const { return kind == Kind::customList && value == id; }
    bool isTag(const QString &name) const { return kind == Kind::tag && value == name; }

    // "all", "today", ..., "list_<id>", "tag_<name>": the identity of sidebar rows; never parsed.
    QString id() const;

    // The plain kinds by case name ("today", "next7Days", "inbox", "completed", "all").
    static std::optional<TodoSmartFilter> fromCaseName(const QString &name);

    bool operator==(const TodoSmartFilter &) const = default;
};

size_t qHash(const TodoSmartFilter &filter, size_t seed = 0);
