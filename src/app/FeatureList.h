#pragma once

#include "state/Feature.h"

#include <QList>

// The features of the window, in one explicit list.
namespace FeatureList {

// Every feature, in construction order: the window's state makes their view models, loads their
// data and seeds their demonstration data in this order, and attaches their sheets in it.
const QList<Feature> &all();
// What the window's state is made from: each feature's model, in the same order.
QList<FeatureModel> models();
// The feature whose page a section shows, or nullptr while the section has none.
const Feature *find(NavSection section);
// The settings sections of every feature, in feature order: the window hands them to its state.
QList<Feature::SettingsSection> settingsSections();

} // namespace FeatureList
