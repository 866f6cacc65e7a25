#pragma once

#include <functional>

class QWidget;

// Work that need not hold up a window's first frame: it runs once that frame is painted (and
// after whatever the painting itself queued), on the window's thread. Nothing runs when the
// window goes first.
namespace FirstFrame {

void then(QWidget *window, std::function<void()> work);

} // namespace FirstFrame
