#pragma once

class QWidget;

// While a popup, menu or sheet is open, the widgets of the window beneath it hear nothing of the
// pointer: one that was hovered when it opened would stay highlighted after it closed, although
// the pointer is elsewhere by then. Once installed, every time such a window closes, the widgets
// of the other windows that still count as under the pointer, but are not, get the Leave (and
// HoverLeave) they missed.
namespace HoverReset {

// Watches the application for closing popups, menus and dialogs; once per application.
void install();

// Sends the missed Leave events to the widgets of window (a top-level widget) now.
void sweep(QWidget *window);

} // namespace HoverReset
