#include "features/settings/SettingsTab.h"

#include <iterator>

namespace {

struct TabInfo
{
    SettingsTab tab;
    const char *raw;
    const char *title;
    const char *icon;
};

constexpr TabInfo kTabs[] = {
    { SettingsTab::appearance, "appearance", "外观与主题", "paintpalette.fill" },
    { SettingsTab::navConfig, "navConfig", "功能入口", "square.grid.2x2" },
    { SettingsTab::storage, "storage", "存储与数据", "internaldrive" },
    { SettingsTab::browserExtension, "browserExtension", "浏览器助手",
        "puzzlepiece.extension.fill" },
    { SettingsTab::about, "about", "关于 Kelo", "info.circle" },
    { SettingsTab::laboratory, "laboratory", "实验室", "flask.fill" },
};

const TabInfo &info(SettingsTab tab)
{
    return kTabs[int(tab)];
}

} // namespace

QString rawValue(SettingsTab tab)
{
    return QString::fromLatin1(info(tab).raw);
}

std::optional<SettingsTab> settingsTabFromRaw(const QString &raw)
{
    for (const TabInfo &entry : kTabs) {
        if (raw == QLatin1String(entry.raw))
            return entry.tab;
    }
    return std::nullopt;
}

QString title(SettingsTab tab)
{
    return QString::fromUtf8(info(tab).title);
}

QString iconName(SettingsTab tab)
{
    return QString::fromLatin1(info(tab).icon);
}

const QList<SettingsTab> &allSettingsTabs()
{
    static const QList<SettingsTab> tabs = [] {
        QList<SettingsTab> list;
        for (const TabInfo &entry : kTabs)
            list.append(entry.tab);
        return list;
    }();
    return tabs;
}
