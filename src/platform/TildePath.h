#pragma once

#include <QString>

// Paths as people type them: a leading "~" names a home folder, as the shells read it.
namespace TildePath {

// "~" and "~/…" become the home folder ($HOME, else the password database's entry of the
// user); "~name" and "~name/…" the home folder of that user (getpwnam). Anything else, and a
// "~name" of no known user, comes back unchanged.
QString expand(const QString &path);

} // namespace TildePath
