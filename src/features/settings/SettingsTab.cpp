/*
 * Gives each settings tab its raw name, title and symbol name from one table with a row per enum
 * case.
 */
#include "features/settings/SettingsTab.h"

#include "core/EnumText.h"

namespace {

constexpr EnumTextRow<SettingsTab, 3> kTabs[] = {
    { SettingsTab::appearance, u"appearance", u"外观与主题", u"paintpalette.fill" },
    { SettingsTab::navConfig, u"navConfig", u"功能入口", u"square.grid.2x2" },
    { SettingsTab::storage, u"storage", u"存储与数据", u"internaldrive" },
    { SettingsTab::browserExtension, u"browserExtension", u"浏览器助手",
        u"puzzlepiece.extension.fill" },
    { SettingsTab::about, u"about", u"关于 Kelo", u"info.circle" },
    { SettingsTab::laboratory, u"laboratory", u"实验室", u"flask.fill" },
};

} // namespace

// The parameter has no name because its type alone picks this overload; the value passed is not
// read.
EnumTextTable<SettingsTab, 3> enumTextTable(SettingsTab)
{
    return kTabs;
}
