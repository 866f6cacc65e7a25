#pragma once

#include <QString>

#include <optional>

// One cell chosen for inspection in the cell detail sheet. rowIndex is the row number as the
// table that built the record counts it (the data table view puts in the 1-based position
// among all its rows, before any search filter).
struct UniversalCellDetailInfo
{
    QString tableName;
    QString columnName;
    std::optional<QString> value;
    qint64 rowIndex = 0;
    std::optional<QString> columnType;

    // "table_column_row"; presenting a sheet relies only on this identity.
    QString id() const
    {
        return tableName + QLatin1Char('_') + columnName + QLatin1Char('_')
            + QString::number(rowIndex);
    }
};
