#pragma once

#include <QStringList>

class QWidget;

// The developer tools' states the screenshot mode pictures beside the page itself: each tool
// with something to show, both modes of the two-mode tools and an error.
namespace DevToolsScenes {

QStringList names();
// Selects the tool of the scene on the page (a DevToolsMainView) and fills it in.
void setUp(QWidget *page, const QString &name);
// Back to the timestamp tab.
void leave(QWidget *page);

} // namespace DevToolsScenes
