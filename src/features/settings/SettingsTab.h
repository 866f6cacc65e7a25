#pragma once

#include <QList>
#include <QString>

#include <optional>

// The tabs of the settings page, in the order the tab bar lists them. The raw value is the case
// name.
enum class SettingsTab { appearance, navConfig, storage, browserExtension, about, laboratory };

QString rawValue(SettingsTab tab);
// Exact match of a raw value; any other string gives nothing.
std::optional<SettingsTab> settingsTabFromRaw(const QString &raw);
QString title(SettingsTab tab);
QString iconName(SettingsTab tab); // symbol name
const QList<SettingsTab> &allSettingsTabs();
