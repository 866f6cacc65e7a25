/*
 * Holds the selected settings tab and moves it as the laboratory is opened or closed. Tab clicks,
 * page visibility and flag signals all change it through select(), which ignores the tab already
 * selected and otherwise emits selectedTabChanged before changed.
 */
#include "features/settings/SettingsPageModel.h"

SettingsPageModel::SettingsPageModel(Preferences &preferences, QObject *parent)
    : QObject(parent)
    , m_flag(preferences)
{
    connect(&m_flag, &LaboratoryFlag::changed, this, &SettingsPageModel::flagChanged);
}

QList<SettingsTab> SettingsPageModel::visibleTabs() const
{
    QList<SettingsTab> tabs;
    for (SettingsTab tab : EnumText::values<SettingsTab>()) {
        if (tab != SettingsTab::laboratory || m_flag.isEnabled())
            tabs.append(tab);
    }
    return tabs;
}

void SettingsPageModel::selectTab(SettingsTab tab)
{
    select(tab, selectAnimationMs);
}

void SettingsPageModel::unlockLaboratory()
{
    // The flag goes first, so visibleTabs() already lists the laboratory when listeners hear that
    // it is selected.
    m_flag.setEnabled(true);
    select(SettingsTab::laboratory, laboratoryAnimationMs);
    if (onShowToast)
        onShowToast(QStringLiteral("🧪 实验室功能已动态开启"));
    emit changed();
}

void SettingsPageModel::closeLaboratory()
{
    // The selection moves first, so the flag's own rule finds about selected and does nothing.
    select(SettingsTab::about, laboratoryAnimationMs);
    m_flag.setEnabled(false);
    if (onShowToast)
        onShowToast(QStringLiteral("已退出并关闭实验室"));
    emit changed();
}

void SettingsPageModel::appear()
{
    m_isShown = true;
    m_flag.reload();
    // Covers a flag that went off while the page was hidden, when flagChanged() leaves the
    // selection alone; nobody saw the old tab, so nothing is animated.
    if (!m_flag.isEnabled() && m_selectedTab == SettingsTab::laboratory)
        select(SettingsTab::about, 0);
}

void SettingsPageModel::disappear()
{
    m_isShown = false;
}

void SettingsPageModel::select(SettingsTab tab, int animationMs)
{
    if (tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    emit selectedTabChanged(tab, animationMs);
    emit changed();
}

void SettingsPageModel::flagChanged(bool enabled)
{
    if (!enabled && m_isShown && m_selectedTab == SettingsTab::laboratory)
        select(SettingsTab::about, selectAnimationMs);
    emit changed();
}
