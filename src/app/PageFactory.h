#pragma once

#include "state/NavSection.h"

class KeloState;
class QWidget;

// Where the window asks the feature list for a section's page. A section without a page of its
// own gets the placeholder page (its icon, title and description).
namespace PageFactory {

QWidget *createPage(NavSection section, KeloState &state, QWidget *parent);
bool hasPage(NavSection section);

} // namespace PageFactory
