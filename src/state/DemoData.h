#pragma once

#include "core/FeatureModel.h"

#include <QList>

// The demonstration data of the features, each feature's seeders in the order of the list: the
// screenshot mode seeds them into a scratch home before the window opens.
namespace DemoData {

// Runs every seeder, also after one failed (its failure is logged); true when all succeeded.
bool seedAll(const QList<FeatureModel> &features);

} // namespace DemoData
