#pragma once

#include "core/EnumText.h"

#include <QList>
#include <QString>

#include <optional>

// The feature pages of the window, in the default order of the sidebar. The raw value (the case
// name) is what the preferences store.
enum class NavSection {
    memos,
    todos,
    mindMap,
    flowchart,
    uiDesign,
    whiteboard,
    timeTracker,
    requirements,
    calendar,
    database,
    quickView,
    devTools,
    imageTools,
    pdfTools,
    downloads,
    services,
    systemInfo,
    allApps,
    apis,
    deploy,
    settings,
};

// Its case name (exact and case-sensitive when read back), title, symbol and description, all
// 21 in declaration order.
EnumTextTable<NavSection, 4> enumTextTable(NavSection);

namespace NavSections {

// The description column of a section's table: NavSections::description(section).
inline constexpr EnumText::Column description { 3 };

} // namespace NavSections

// The 18 sections the sidebar can list (memos through allApps): the default order and the
// default visible set. apis, deploy and settings are never part of it.
const QList<NavSection> &defaultNavSections();
