/*
 * Ties filter kinds to their case names through one table, which serves both the row identity and
 * the lookup by name.
 */
#include "features/todos/TodoSmartFilter.h"

#include <QHashFunctions>

namespace {

using SmartFilterKind = TodoSmartFilter::Kind;

constexpr EnumTextRow<SmartFilterKind> kSmartFilterKinds[] = {
    { SmartFilterKind::all, u"all" },
    { SmartFilterKind::today, u"today" },
    { SmartFilterKind::next7Days, u"next7Days" },
    { SmartFilterKind::inbox, u"inbox" },
    { SmartFilterKind::customList, u"customList" },
    { SmartFilterKind::tag, u"tag" },
    { SmartFilterKind::completed, u"completed" },
};

} // namespace

EnumTextTable<TodoSmartFilter::Kind> enumTextTable(TodoSmartFilter::Kind)
{
    return kSmartFilterKinds;
}

QString TodoSmartFilter::id() const
{
    // A list and a tag that both carry the text "work" give "list_work" and "tag_work", so the
    // prefix keeps their rows apart.
    switch (kind) {
    case Kind::customList:
        return QStringLiteral("list_") + value;
    case Kind::tag:
        return QStringLiteral("tag_") + value;
    default:
        return EnumText::text(kind);
    }
}

std::optional<TodoSmartFilter> TodoSmartFilter::fromCaseName(const QString &name)
{
    const std::optional<Kind> found = EnumText::value<Kind>(name);
    // A list or a tag is named by its value too, never by the case name alone.
    if (!found || *found == Kind::customList || *found == Kind::tag)
        return std::nullopt;
    return TodoSmartFilter { *found, {} };
}

size_t qHash(const TodoSmartFilter &filter, size_t seed)
{
    // Hashes the two fields that the defaulted operator== compares, so equal filters get equal
    // hashes, as QHash and QSet require.
    return qHashMulti(seed, int(filter.kind), filter.value);
}
