#include "app/SidebarBadges.h"

#include "app/KeloState.h"
#include "app/PageFactory.h"

namespace SidebarBadges {

std::optional<SidebarBadge> badge(NavSection section, const KeloState &state)
{
    Q_UNUSED(state);
    switch (section) {
    case NavSection::devTools:
        if (PageFactory::hasPage(section))
            return SidebarBadge::unit(QStringLiteral("6 款"));
        return std::nullopt;
    case NavSection::pdfTools:
        if (PageFactory::hasPage(section))
            return SidebarBadge::unit(QStringLiteral("5 项"));
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace SidebarBadges
