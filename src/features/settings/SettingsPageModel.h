#pragma once

#include "features/settings/LaboratoryFlag.h"
#include "features/settings/SettingsTab.h"

#include "core/ToastKind.h"

#include <QList>
#include <QObject>

class Preferences;

// The settings page without its widgets: the tabs it lists, the selected one, and the laboratory
// flag with the rules that move the selection when the flag changes. Every page (and kelo-probe)
// makes its own: the selection is not stored and starts at the appearance tab.
class SettingsPageModel final : public QObject
{
    Q_OBJECT

public:
    // How long the page animates a change of the selected tab.
    static constexpr int selectAnimationMs = 180;
    static constexpr int laboratoryAnimationMs = 200;

    explicit SettingsPageModel(Preferences &preferences, QObject *parent = nullptr);

    ToastCallback onShowToast; // the window's toast

    QList<SettingsTab> visibleTabs() const;
    SettingsTab selectedTab() const { return m_selectedTab; }
    bool isLaboratoryEnabled() const { return m_flag.isEnabled(); }
    LaboratoryFlag &laboratoryFlag() { return m_flag; }

    // A click on a tab button.
    void selectTab(SettingsTab tab);
    // The about section's ten taps: stores the flag, selects the laboratory, toasts (also when
    // the flag was already on).
    void unlockLaboratory();
    // The laboratory's close button: clears the flag, selects about, toasts.
    void closeLaboratory();

    // The page comes on screen / leaves it. Coming on screen with the flag off while the
    // laboratory is selected selects about at once.
    void appear();
    void disappear();
    bool isShown() const { return m_isShown; }

signals:
    void changed();
    // The selected tab changed; animationMs is 0 for a change without animation.
    void selectedTabChanged(SettingsTab tab, int animationMs);

private:
    void select(SettingsTab tab, int animationMs);
    void flagChanged(bool enabled);

    LaboratoryFlag m_flag;
    SettingsTab m_selectedTab = SettingsTab::appearance;
    bool m_isShown = false;
};
