#pragma once

#include "features/settings/SettingsTab.h"

#include "core/ui/HoverButton.h"

// One tab of the settings page's tab bar: the tab's symbol and title on a rounded fill, the
// accent when selected, the hover colour while the pointer is over another tab.
class SettingsTabButton final : public HoverButton
{
    Q_OBJECT

public:
    SettingsTabButton(SettingsTab tab, bool isSelected, QWidget *parent);

    SettingsTab tab() const { return m_tab; }
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);

    QColor fillColor() const;
    QColor foregroundColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont titleFont() const;

    SettingsTab m_tab;
    bool m_isSelected = false;
};
