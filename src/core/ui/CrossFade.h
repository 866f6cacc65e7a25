#pragma once

#include <functional>

class QWidget;

// Animated state changes: what an area of a page showed before a change fades out over what it
// shows after (0.15 s, ease in-out), so a selection, a filter or a panel switching modes changes
// softly. A page marks itself (or a part of itself) as an area; a control anywhere inside runs its
// change through animate(), which finds the nearest marked area around it. Outside an area, or
// while the area is not on screen, the change simply happens.
namespace CrossFade {

inline constexpr int durationMs = 150;

void markArea(QWidget *area);
// Runs change; animated when `from` lies in a visible area.
void animate(QWidget *from, const std::function<void()> &change);
// Whether a fade runs over the area around `from` (tests).
bool isFading(const QWidget *from);
// Ends a running fade over the area around `from` at once.
void finish(QWidget *from);

} // namespace CrossFade
