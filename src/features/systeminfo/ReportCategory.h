#pragma once

#include "core/EnumText.h"

#include <QColor>

// The eight groups in which the detailed system report is shown, navigated and exported, in
// their order. The raw value ("hardware", ...) is the category's identity.
enum class ReportCategory {
    hardware,
    cpu,
    memoryStorage,
    graphicsDisplays,
    powerBattery,
    network,
    audioPeripherals,
    softwareDev,
};

// Its stored text (exactly, case-sensitive, the only text that reads back as the category), its
// title, its icon (a symbol name of platform/Symbols), its subtitle and its colour ("RRGGBB").
EnumTextTable<ReportCategory, 5> enumTextTable(ReportCategory);

namespace ReportCategories {

inline constexpr EnumText::Column subtitle { 3 };
inline constexpr EnumText::Column colorHex { 4 };

} // namespace ReportCategories

QColor color(ReportCategory category);
