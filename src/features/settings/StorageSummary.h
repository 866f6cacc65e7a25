#pragma once

#include <QList>
#include <QString>

// What the storage section says about the data folder.
namespace StorageSummary {

// The size as the section writes it: bytes below 1000, then KB, MB and GB (never larger).
QString sizeText(qint64 bytes);
// The share of the usage bar: the size over one gibibyte, kept within 0.04 and 1.
double fill(qint64 bytes);

struct Statement
{
    QString symbol;
    QString colorHex; // the icon's colour
    QString title;
    QString text;
};
// The three statements of the storage policy, in order.
QList<Statement> statements();

} // namespace StorageSummary
