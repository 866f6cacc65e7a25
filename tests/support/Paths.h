#pragma once

#include <QString>

namespace TestSupport {

// Paths in this checkout and its build folder. They are compiled into the support library alone,
// so that test files stay the same in every clone and their compiler results can be shared.
QString sourcePath(const QString &relative);
QString buildPath(const QString &relative);

// The folder of test fixtures (tests/fixtures).
QString fixturePath(const QString &relative);

} // namespace TestSupport
