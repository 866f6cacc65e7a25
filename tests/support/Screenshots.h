#pragma once

#include <QString>

class QWidget;

namespace TestSupport {

// Saves widget->grab() as build/screenshots/<name>.png so a person can look at it; returns the path.
QString saveScreenshot(QWidget *widget, const QString &name);

// The folder of test fixtures (tests/fixtures).
QString fixturePath(const QString &relative);

} // namespace TestSupport
