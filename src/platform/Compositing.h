#pragma once

// Whether the display composites windows: a translucent window then shows what lies under it.
// Without a compositor (a bare X server, Xvfb, some remote desktops) its transparent pixels show
// black, so a window that floats (menus, popovers) is drawn opaque to its edges there.
namespace Compositing {

// X11: whether a compositing manager holds the screen's _NET_WM_CM_S<n> selection, asked now (a
// compositor may come and go). Wayland composites always; the offscreen platform (tests,
// screenshots) draws as a composited desktop would. Call once the application object exists.
bool isAvailable();

} // namespace Compositing
