#pragma once

#include <QColor>
#include <QPoint>
#include <QString>

class QWidget;

namespace TestSupport {

// Saves widget->grab() as build/screenshots/<name>.png so a person can look at it; returns the
// path.
QString saveScreenshot(QWidget *widget, const QString &name);

// The colour widget->grab() shows at point (in the widget's coordinates).
QColor pixel(QWidget *widget, QPoint point);

} // namespace TestSupport
