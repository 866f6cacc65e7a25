#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A card of the settings laboratory: one feature's stored data, filled with demonstration records
// or emptied. key names the card (the title without its bracketed English part) and is the
// moduleKey of the features' laboratory parts (FeatureModel::LaboratoryPart); partCount is how
// many parts the card needs before it is listed.
struct LaboratoryModule
{
    QString key;
    QString title;
    QString icon; // a symbol name of core/ui/Symbols
    QString description;
    // The statistics line: "当前：", then each count followed by its suffix.
    QStringList countSuffixes;
    QString seededToast;
    QString clearedToast;
    int partCount = 1;
};

// The twelve cards, in the order the laboratory shows them and seeds or clears them all.
const QList<LaboratoryModule> &laboratoryModules();

// The module of that key, or nullptr.
const LaboratoryModule *laboratoryModule(const QString &key);

// "当前：" and each count with its suffix; a missing count reads 0.
QString laboratoryStatistics(const LaboratoryModule &module, const QList<qsizetype> &counts);
