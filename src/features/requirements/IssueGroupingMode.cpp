/*
 * Gives each board grouping its raw text, title and symbol from one constant table, which
 * enumTextTable returns whatever value it is passed, as the unnamed argument only selects the
 * overload.
 */
#include "features/requirements/IssueGroupingMode.h"

#include "core/EnumText.h"

namespace {

constexpr EnumTextRow<IssueGroupingMode, 3> kGroupingModes[] = {
    { IssueGroupingMode::category, u"category", u"按分类层级", u"folder.badge.gearshape" },
    { IssueGroupingMode::status, u"status", u"按状态分组", u"square.grid.2x2" },
    { IssueGroupingMode::priority, u"priority", u"按优先级", u"flag.2.crossed" },
    { IssueGroupingMode::flat, u"flat", u"平铺列表", u"line.3.horizontal" },
};

} // namespace

EnumTextTable<IssueGroupingMode, 3> enumTextTable(IssueGroupingMode)
{
    return kGroupingModes;
}
