#include "app/PlaceholderPage.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

namespace {

EmptyStateView::Look placeholderLook(NavSection section)
{
    EmptyStateView::Look look;
    look.symbol = EnumText::icon(section);
    look.symbolSize = 40;
    look.symbolColor = Theme::textTertiary();
    look.title = EnumText::label(section);
    look.titleFont = Painting::font(16, QFont::Bold);
    look.titleColor = Theme::textPrimary();
    look.subtitle = NavSections::description(section);
    look.subtitleFont = Painting::font(13);
    look.subtitleColor = Theme::textSecondary();
    return look;
}

} // namespace

PlaceholderPage::PlaceholderPage(NavSection section, QWidget *parent)
    : EmptyStateView([section] { return placeholderLook(section); }, parent)
    , m_section(section)
{
    setObjectName(QStringLiteral("placeholderPage"));
    setBackground([] { return Theme::panelBackground(); });
}
