#pragma once

#include "core/EnumText.h"

#include <QList>
#include <QString>

#include <optional>

// The four groupings of the requirements board; the raw value is the case name.
enum class IssueGroupingMode { category, status, priority, flat };

// Its case name, the title its menu entry and chip show, and their symbol.
EnumTextTable<IssueGroupingMode, 3> enumTextTable(IssueGroupingMode);
