#pragma once

#include <QString>

// The folder the sample services serve: "service-demo" in Kelo's data folder, holding an index
// page. Never the home folder itself, where a file server would hand out ~/.ssh and the rest.
namespace ServiceDemoFolder {

QString path();
// Makes the folder and, when it has none, its index page (one the user changed stays); false
// when either cannot be made.
bool ensure();

} // namespace ServiceDemoFolder
