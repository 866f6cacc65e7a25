#pragma once

#include <QList>
#include <QString>

#include <functional>

class MainWindow;
class QWidget;

// States the screenshot mode pictures beside every page: what a person only reaches by acting
// on a page (the to-do drawer at the window's minimum size, all to-dos, the sort menu, to-dos
// without tags, the gallery's selection mode, the statistics, a growing memo draft, the edit
// sheet with a long tag, a warning toast, the palette picker, the new-issue and new-event sheets
// before any project or category, the calendar at the smallest window).
namespace ScreenshotScenes {

struct Scene
{
    QString name; // the picture's name before "-light" / "-dark"
    // Set the state up, one after the other; the page settles after each.
    QList<std::function<void()>> steps;
    // What to picture once settled: the window, or a sheet or popup of its own.
    std::function<QWidget *()> subject;
    // Puts everything back as the pages' pictures expect it.
    std::function<void()> leave;
};

QList<Scene> all(MainWindow &window);

} // namespace ScreenshotScenes
