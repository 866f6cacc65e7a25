#include "features/requirements/IssueGroupingMode.h"

#include "core/EnumText.h"

namespace {

constexpr EnumTextRow<IssueGroupingMode> kGroupingModes[] = {
    { IssueGroupingMode::category, u"category" },
    { IssueGroupingMode::status, u"status" },
    { IssueGroupingMode::priority, u"priority" },
    { IssueGroupingMode::flat, u"flat" },
};

} // namespace

QString rawValue(IssueGroupingMode mode)
{
    return EnumText::text(kGroupingModes, mode);
}

std::optional<IssueGroupingMode> issueGroupingModeFromRaw(const QString &raw)
{
    return EnumText::value(kGroupingModes, raw);
}

const QList<IssueGroupingMode> &allIssueGroupingModes()
{
    static const QList<IssueGroupingMode> modes = EnumText::values(kGroupingModes);
    return modes;
}
