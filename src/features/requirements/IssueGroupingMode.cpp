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

EnumTextTable<IssueGroupingMode> enumTextTable(IssueGroupingMode)
{
    return kGroupingModes;
}
