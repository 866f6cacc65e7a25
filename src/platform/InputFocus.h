#pragma once

class QWindow;

// Handing the keyboard from one window of the application to another at once, without waiting
// for the window manager. Under X11 a manager moves the input focus when it gets round to it: a
// window that unmaps leaves the focus with the manager (or nowhere) until then, and keys typed in
// that gap are lost. Elsewhere (Wayland, the offscreen platform) the compositor or Qt moves the
// focus itself and this does nothing.
namespace InputFocus {

// X11: gives the X input focus to window's native window now, when it is shown on the screen
// (mapped and exposed); nothing when it is not. Call once the application object exists.
void give(QWindow *window);

// X11: while a modal window is on the screen, a window it blocks never takes the keyboard from
// it. A manager that focuses the blocked window (for a click on it, or an activation) has the
// focus handed straight back to the modal window, and the keys the X server sends to the blocked
// window until then, which Qt would drop there, reach the modal window. Installs itself once;
// call once the application object exists.
void keepWithModalWindows();

} // namespace InputFocus
