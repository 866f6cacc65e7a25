#pragma once

#include "state/NavSection.h"

#include <QWidget>

// The page of a section that has none of its own: the section's icon, title and description,
// centred on the panel background. It has no actions.
class PlaceholderPage final : public QWidget
{
    Q_OBJECT

public:
    explicit PlaceholderPage(NavSection section, QWidget *parent = nullptr);

    NavSection section() const { return m_section; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    NavSection m_section;
};
