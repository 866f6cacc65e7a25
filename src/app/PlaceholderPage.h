#pragma once

#include "core/ui/EmptyStateView.h"
#include "state/NavSection.h"

// The page of a section that has none of its own: the section's icon, title and description,
// centred on the panel background. It has no actions.
class PlaceholderPage final : public EmptyStateView
{
    Q_OBJECT

public:
    explicit PlaceholderPage(NavSection section, QWidget *parent = nullptr);

    NavSection section() const { return m_section; }

private:
    NavSection m_section;
};
